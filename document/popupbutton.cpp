/*
 * Keeps a list of items and one selected index, and reports changes to them through two signals.
 * The index is either -1 or a valid position, so operations that remove or insert items adjust it
 * before they emit. Checked states are separate from the selection: they are set in bulk by tag or
 * by index, each time after clearing the old marks, and read back in menu order.
 */
#include "document/popupbutton.h"

namespace qm {

void PopUpButton::removeAllItems()
{
    m_items.clear();
    m_selected = -1;
    emit itemsChanged();
    emit selectionChanged();
}

void PopUpButton::addItemWithTitle(const QString &title)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Removing an earlier item shifts the rest down, so the index follows its item: with item
        // 3 selected, removing item 1 leaves 2 selected. If the selected item itself goes, the
        // index drops to -1 and the first item is selected after the append.
        if (m_items.at(i).title == title) {
            m_items.removeAt(i);
            if (m_selected == i)
                m_selected = -1;
            else if (m_selected > i)
                --m_selected;
            break;
        }
    }
    m_items.append(Item{title, 0, Off});
    if (m_selected < 0)
        m_selected = 0; // a pop-up with items shows one
    emit itemsChanged();
    emit selectionChanged();
}

void PopUpButton::setTagOfItemAtIndex(qsizetype index, int tag)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index].tag = tag;
    emit itemsChanged();
}

std::optional<int> PopUpButton::selectedTag() const
{
    if (m_selected < 0)
        return std::nullopt;
    return m_items.at(m_selected).tag;
}

void PopUpButton::selectItemAtIndex(qsizetype index)
{
    // An index outside the menu becomes -1, which clears the selection; ppSelectItemWithTag relies
    // on this when no tag matches.
    const qsizetype selected = index >= 0 && index < m_items.size() ? index : -1;
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectionChanged();
}

void PopUpButton::ppSelectItemWithTag(int tag)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).tag == tag) {
            selectItemAtIndex(i);
            return;
        }
    }
    selectItemAtIndex(-1);
}

// The selection is not touched here: a menu filled only through this method stays at -1 until
// something is selected.
void PopUpButton::addItemWithTitleTag(const QString &title, int tag)
{
    m_items.append(Item{title, tag, Off});
    emit itemsChanged();
}

bool PopUpButton::menuIsChecked() const
{
    for (const Item &item : m_items) {
        if (item.state == On)
            return true;
    }
    return false;
}

void PopUpButton::setStateToAllItem(int state)
{
    for (Item &item : m_items) {
        if (item.tag < kFirstReservedTag)
            item.state = state;
    }
    emit itemsChanged();
}

// Each tag checks only the first item that carries it. Items tagged 100 or above keep their old
// state during the clearing, so one that was already on stays on even if its tag is not listed.
void PopUpButton::setStateWithTagArray(const QList<int> &tags)
{
    setStateToAllItem(Off);
    for (int tag : tags) {
        for (Item &item : m_items) {
            if (item.tag == tag) {
                item.state = On;
                break;
            }
        }
    }
    emit itemsChanged();
}

QList<int> PopUpButton::checkedItemTagArray() const
{
    QList<int> tags;
    for (const Item &item : m_items) {
        if (item.state == On)
            tags.append(item.tag);
    }
    return tags;
}

void PopUpButton::setStateWithIndexArray(const QList<qsizetype> &indices)
{
    setStateToAllItem(Off);
    for (qsizetype index : indices) {
        if (index >= 0 && index < m_items.size())
            m_items[index].state = On;
    }
    emit itemsChanged();
}

QList<qsizetype> PopUpButton::checkedItemIndexArray() const
{
    QList<qsizetype> indices;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).state == On)
            indices.append(i);
    }
    return indices;
}

} // namespace qm
