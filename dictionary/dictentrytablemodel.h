#pragma once

#include "dictionary/dictentry.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace qm {

class DictController;
class DictWindowController;

// The table of a dictionary browser or panel: the shown pairs, key and translation, in list order.
// data() reads the pair in place; a new list or filter resets the model, an edit changes one row.
class DictEntryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        KeyColumn,
        ValueColumn
    };
    enum Role {
        EntryIndexRole = Qt::UserRole + 1
    }; // the pair's position in the whole list

    // The browser's table: both columns editable.
    explicit DictEntryTableModel(DictWindowController *browser, QObject *parent = nullptr);
    // The panel's table: read-only.
    explicit DictEntryTableModel(DictController *panel, QObject *parent = nullptr);

    // The pair shown in a row, or none.
    DictEntryPointer entryAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::function<const DictEntryList &()> m_entries;
    std::function<const std::vector<int> &()> m_rows;
    bool m_editable = false;
};

} // namespace qm
