/*
 * Keeps three lists in step: the content, the arranged objects filtered and sorted from it, and
 * the selected indexes into the arranged list. Additions, removals and replaced content change
 * m_content, emit contentChanged and then go through arrange, which rebuilds the arranged list and
 * finds the selection again by object, as the indexes may have shifted. assignSelection is where
 * the selection is stored and its signal sent. Objects made or handed over for keeping sit in
 * m_owned, while the content holds plain pointers.
 */
#include "document/arraycontroller.h"

#include "document/listmoves.h"

#include <QSet>

#include <algorithm>

namespace qm {

ArrayController::ArrayController(QObject *parent)
    : QObject(parent)
{
}

ArrayController::~ArrayController() = default;

void ArrayController::setContent(const QList<Object *> &content)
{
    // Fetched before the content changes, because the selection is stored as indexes into the
    // present arranged list. arrange only compares these pointers, so objects released below are
    // not reached through them.
    const QList<Object *> selected = selectedObjects();
    m_content = content;
    releaseObjectsNotIn(m_content);
    emit contentChanged();
    arrange(selected);
}

void ArrayController::rearrangeObjects()
{
    arrange(selectedObjects());
}

void ArrayController::setFilterPredicate(FilterPredicate predicate)
{
    m_filter = std::move(predicate);
    rearrangeObjects();
}

void ArrayController::setSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    m_sortDescriptors = descriptors;
    rearrangeObjects();
}

bool ArrayController::setSelectionIndexes(QList<qsizetype> indexes)
{
    const bool clearing = indexes.isEmpty();
    // With three objects arranged, {1, 5} selects 1, while {5} is left with nothing and answers
    // false.
    indexes.removeIf([this](qsizetype index) { return index < 0 || index >= m_arranged.size(); });
    if (indexes.isEmpty() && !clearing)
        return false;
    assignSelection(std::move(indexes));
    return true;
}

bool ArrayController::setSelectedObjects(const QList<Object *> &objects)
{
    QList<qsizetype> indexes;
    for (Object *object : objects) {
        const qsizetype index = m_arranged.indexOf(object);
        if (index >= 0)
            indexes.append(index);
    }
    // When none of the objects is arranged the list is empty, which clears the selection and
    // answers true.
    return setSelectionIndexes(std::move(indexes));
}

QList<Object *> ArrayController::selectedObjects() const
{
    QList<Object *> objects;
    objects.reserve(m_selection.size());
    for (qsizetype index : m_selection)
        objects.append(m_arranged.at(index));
    return objects;
}

QVariant ArrayController::selectionValueForKey(QStringView key) const
{
    return m_selection.size() == 1 ? m_arranged.at(m_selection.first())->valueForKey(key) : QVariant();
}

bool ArrayController::selectNext()
{
    // Steps from the end of the selection, so {1, 4} moves to 5 alone; with no selection it starts
    // at 0.
    const qsizetype next = m_selection.isEmpty() ? 0 : m_selection.last() + 1;
    return next < m_arranged.size() && setSelectionIndex(next);
}

bool ArrayController::selectPrevious()
{
    return !m_selection.isEmpty() && m_selection.first() > 0 && setSelectionIndex(m_selection.first() - 1);
}

std::unique_ptr<Object> ArrayController::newObject() const
{
    return m_objectClass ? m_objectClass() : nullptr;
}

void ArrayController::add()
{
    if (std::unique_ptr<Object> object = newObject())
        addObject(std::move(object));
}

void ArrayController::insert()
{
    std::unique_ptr<Object> object = newObject();
    if (!object)
        return;
    // The selection index counts arranged objects, so it is turned into a content position through
    // the object found there. A sort order may still show the new object elsewhere.
    const qsizetype at = selectionIndex() >= 0 ? m_content.indexOf(m_arranged.at(selectionIndex())) : m_content.size();
    Object *inserted = object.get();
    m_owned.push_back(std::move(object));
    insertIntoContent(at, inserted);
}

void ArrayController::addObject(Object *object)
{
    if (object)
        insertIntoContent(m_content.size(), object);
}

Object *ArrayController::addObject(std::unique_ptr<Object> object)
{
    Object *added = object.get();
    if (added) {
        m_owned.push_back(std::move(object));
        insertIntoContent(m_content.size(), added);
    }
    return added;
}

void ArrayController::remove()
{
    removeFromContent(selectedObjects());
}

void ArrayController::removeObject(Object *object)
{
    removeFromContent({object});
}

bool ArrayController::moveDataFromTo(qsizetype from, qsizetype to)
{
    // The qualifier reaches the free function; the bare name would find this member.
    if (!qm::moveDataFromTo(m_content, from, to))
        return false;
    emit contentChanged();
    return true;
}

void ArrayController::insertIntoContent(qsizetype index, Object *object)
{
    m_content.insert(index, object);
    emit contentChanged();
    // A filter that turns the new object down leaves the selection empty.
    arrange({object});
}

void ArrayController::removeFromContent(const QList<Object *> &objects)
{
    if (objects.isEmpty())
        return;
    // Looked up before arrange rebuilds the list; -1 if the filter hides that object, and then no
    // replacement is selected.
    const qsizetype firstRemoved = m_arranged.indexOf(objects.first());
    const QSet<Object *> removed(objects.cbegin(), objects.cend());
    QList<Object *> keep = selectedObjects();
    keep.removeIf([&removed](Object *object) { return removed.contains(object); });
    const qsizetype before = m_content.size();
    m_content.removeIf([&removed](Object *object) { return removed.contains(object); });
    if (m_content.size() == before)
        return;
    // The objects go only after everyone has been told they left.
    std::vector<std::unique_ptr<Object>> leaving;
    for (auto it = m_owned.begin(); it != m_owned.end();) {
        if (removed.contains(it->get())) {
            leaving.push_back(std::move(*it));
            it = m_owned.erase(it);
        } else {
            ++it;
        }
    }
    emit contentChanged();
    arrange(keep);
    // After removing b from {a, b, c}, index 1 holds c; after removing c instead, index 2 is cut
    // to 1 and selects b.
    if (m_selection.isEmpty() && m_avoidsEmptySelection && !m_arranged.isEmpty() && firstRemoved >= 0)
        setSelectionIndex(std::min(firstRemoved, m_arranged.size() - 1));
}

void ArrayController::releaseObjectsNotIn(const QList<Object *> &content)
{
    if (m_owned.empty())
        return;
    const QSet<Object *> kept(content.cbegin(), content.cend());
    std::erase_if(m_owned, [&kept](const std::unique_ptr<Object> &object) { return !kept.contains(object.get()); });
}

void ArrayController::arrange(const QList<Object *> &keepSelected)
{
    QList<Object *> arranged;
    arranged.reserve(m_content.size());
    for (Object *object : std::as_const(m_content)) {
        if (!m_filter || m_filter(*object))
            arranged.append(object);
    }
    if (!m_sortDescriptors.isEmpty()) {
        // Keys are tried in order and the first that tells two objects apart decides. With
        // ascending false, 2 against 1 is Greater and answers true, putting 2 first. Ties answer
        // false, and the stable sort keeps them in content order.
        std::stable_sort(arranged.begin(), arranged.end(), [this](const Object *a, const Object *b) {
            for (const SortDescriptor &descriptor : std::as_const(m_sortDescriptors)) {
                const QPartialOrdering order =
                    QVariant::compare(a->valueForKey(descriptor.key), b->valueForKey(descriptor.key));
                if (order == QPartialOrdering::Less)
                    return descriptor.ascending;
                if (order == QPartialOrdering::Greater)
                    return !descriptor.ascending;
            }
            return false;
        });
    }
    m_arranged = std::move(arranged);
    emit arrangedObjectsChanged();
    QList<qsizetype> selection;
    for (Object *object : keepSelected) {
        const qsizetype index = m_arranged.indexOf(object);
        if (index >= 0)
            selection.append(index);
    }
    assignSelection(std::move(selection));
}

void ArrayController::assignSelection(QList<qsizetype> indexes)
{
    // Ascending and without duplicates, so {3, 1, 3} becomes {1, 3}; selectionIndex, selectNext
    // and selectPrevious rely on that when they take the first or last entry. The signal follows a
    // change of indexes, not of the objects behind them.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes == m_selection)
        return;
    m_selection = std::move(indexes);
    emit selectionChanged();
}

} // namespace qm
