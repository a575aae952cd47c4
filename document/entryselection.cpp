/*
 * Turns the cell ranges of a Qt selection into rows and entries, and selects by whole rows. The
 * list of entries and the single steps build on selectedRowNumbers, and new selections go through
 * selectRows, which keeps them within the table. A reported change of the selection is passed on
 * as selectedEntriesChanged.
 */
#include "document/entryselection.h"

#include "document/entrytablemodel.h"

#include <QSet>

#include <algorithm>

namespace qm {

EntrySelection::EntrySelection(EntryTableModel &model)
    : QItemSelectionModel(&model)
    , m_entries(model)
{
    connect(this, &QItemSelectionModel::selectionChanged, this, &EntrySelection::selectedEntriesChanged);
}

QList<int> EntrySelection::selectedRowNumbers() const
{
    QList<int> rows;
    const QItemSelection ranges = selection();
    for (const QItemSelectionRange &range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    // Ranges of single cells may share rows.
    if (ranges.size() > 1) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return rows;
}

QList<LocEntry *> EntrySelection::selectedEntries() const
{
    QList<LocEntry *> entries;
    for (int row : selectedRowNumbers())
        entries.append(m_entries.entryAt(row));
    return entries;
}

// Without listing the rows: selecting every row of a large table keeps this cheap.
LocEntry *EntrySelection::selectedEntry() const
{
    int row = -1;
    for (const QItemSelectionRange &range : selection()) {
        // A range over several rows, or a second one on another row, means several entries; ranges
        // that share one row still mean one.
        if (range.top() != range.bottom() || (row >= 0 && row != range.top()))
            return nullptr;
        row = range.top();
    }
    return m_entries.entryAt(row);
}

bool EntrySelection::selectRows(QList<int> rows)
{
    // Noted before the filter, to tell an empty request from an emptied one: in a table of ten
    // rows, {99} leaves the selection alone.
    const bool clearing = rows.isEmpty();
    const int count = m_entries.rowCount();
    rows.removeIf([count](int row) { return row < 0 || row >= count; });
    if (rows.isEmpty()) {
        if (clearing)
            clearSelection();
        return clearing;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Runs of rows become one range each, so that selecting everything stays one range.
    QItemSelection ranges;
    const int lastColumn = m_entries.columnCount() - 1;
    // Rows 2, 3, 4 and 7 become the ranges 2 to 4 and 7 to 7.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype last = i;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        ranges.select(m_entries.index(rows.at(i), 0), m_entries.index(rows.at(last), lastColumn));
        i = last + 1;
    }
    // NoUpdate moves the current row without touching the selection, which the next call replaces
    // in one go.
    setCurrentIndex(m_entries.index(rows.first(), 0), NoUpdate);
    select(ranges, ClearAndSelect);
    return true;
}

bool EntrySelection::selectNext()
{
    const QList<int> rows = selectedRowNumbers();
    // Without a selection the step lands on row 0; from several rows it goes on after the last.
    const int next = rows.isEmpty() ? 0 : rows.last() + 1;
    return next < m_entries.rowCount() && selectRow(next);
}

bool EntrySelection::selectPrevious()
{
    const QList<int> rows = selectedRowNumbers();
    return !rows.isEmpty() && rows.first() > 0 && selectRow(rows.first() - 1);
}

void EntrySelection::selectAgain(const QList<LocEntry *> &entries)
{
    QList<int> rows;
    if (!entries.isEmpty()) {
        const QSet<const LocEntry *> wanted(entries.cbegin(), entries.cend());
        // The set drops repeated entries, so its size is a true count and the search can stop once
        // all are found.
        for (int row = 0, count = m_entries.rowCount(); row < count && rows.size() < wanted.size(); ++row) {
            if (wanted.contains(m_entries.entryAt(row)))
                rows.append(row);
        }
    }
    // Selecting in an empty selection announces itself.
    if (rows.isEmpty())
        emit selectedEntriesChanged();
    else
        selectRows(rows);
}

} // namespace qm
