#pragma once

#include <QItemSelectionModel>
#include <QList>

namespace qm {

class EntryTableModel;
class LocEntry;

// The selection of a document window's entry table: the table view shows it, and the window's
// actions and panels read and change it. A row is selected when any of its cells is. It belongs to
// the entry table model, which keeps the selected entries when it takes a new list.
class EntrySelection : public QItemSelectionModel {
    Q_OBJECT
public:
    explicit EntrySelection(EntryTableModel &model);

    // The selected rows in ascending order.
    QList<int> selectedRowNumbers() const;
    QList<LocEntry *> selectedEntries() const;
    // The single selected entry; none with none or several selected.
    LocEntry *selectedEntry() const;
    // Selects these rows, the first the current one. Rows outside the table are dropped; an empty
    // list clears the selection, a list of nothing but rows outside the table changes nothing and
    // answers false.
    bool selectRows(QList<int> rows);
    bool selectRow(int row) { return selectRows({row}); }
    // One step in the table, no wrapping: false at the end.
    bool selectNext();
    bool selectPrevious();
    // After the model replaced its rows, which empties the selection without a word: selects those
    // of the entries still shown, and announces the selected entries either way.
    void selectAgain(const QList<LocEntry *> &entries);

signals:
    // The selected entries may be others: the selection changed or the rows were replaced.
    void selectedEntriesChanged();

private:
    EntryTableModel &m_entries;
};

} // namespace qm
