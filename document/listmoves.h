#pragma once

#include <QList>

namespace qm {

// Moves the element at `from` to the drop position `to`: the index of the row above which it lands,
// counted before the move (the count for a drop after the last row). A destination at or past the
// last index, or below zero, appends. An index outside the list moves nothing and answers false.
template<typename T>
bool moveDataFromTo(QList<T> &list, qsizetype from, qsizetype to)
{
    const qsizetype count = list.size();
    if (from < 0 || from >= count || to < 0 || to > count)
        return false;
    const qsizetype destination = from < to ? to - 1 : to;
    T element = list.takeAt(from);
    if (size_t(destination) >= size_t(count - 1))
        list.append(std::move(element));
    else
        list.insert(destination, std::move(element));
    return true;
}

// The same move for an element found by value; an absent element moves nothing.
template<typename T>
bool moveDataTo(QList<T> &list, const T &element, qsizetype to)
{
    return moveDataFromTo(list, list.indexOf(element), to);
}

} // namespace qm
