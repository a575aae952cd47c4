/*
 * Shows a source's pairs as two columns through a double lookup: a table row gives a list position
 * through m_rows, and that position gives the pair through m_entries. Both functions ask the
 * browser or the panel afresh, so the model keeps no copy and its source must stay alive while the
 * model is used. The source's arrangedRowsChanged signal resets the model, while setData()
 * announces just the edited cell.
 */
#include "dictionary/dictentrytablemodel.h"

#include "dictionary/dictcontroller.h"
#include "dictionary/dictwindowcontroller.h"
#include "engine/localizedstrings.h"

using namespace Qt::StringLiterals;

namespace qm {

DictEntryTableModel::DictEntryTableModel(DictWindowController *browser, QObject *parent)
    : QAbstractTableModel(parent)
    , m_entries([browser]() -> const DictEntryList & { return browser->entries(); })
    , m_rows([browser]() -> const std::vector<int> & { return browser->arrangedRows(); })
    , m_editable(true)
{
    connect(browser, &DictWindowController::arrangedRowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

DictEntryTableModel::DictEntryTableModel(DictController *panel, QObject *parent)
    : QAbstractTableModel(parent)
    , m_entries([panel]() -> const DictEntryList & { return panel->entries(); })
    , m_rows([panel]() -> const std::vector<int> & { return panel->arrangedRows(); })
{
    connect(panel, &DictController::arrangedRowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

DictEntryPointer DictEntryTableModel::entryAt(int row) const
{
    // With arranged rows {4, 9}, row 1 gives the pair at position 9 of the list. An invalid index
    // has row -1, so data() and setData() get none for it here.
    const std::vector<int> &rows = m_rows();
    if (row < 0 || row >= int(rows.size()))
        return nullptr;
    return m_entries().at(rows[row]);
}

int DictEntryTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_rows().size());
}

int DictEntryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DictEntryTableModel::data(const QModelIndex &index, int role) const
{
    const DictEntryPointer entry = entryAt(index.row());
    if (!entry || index.column() > ValueColumn)
        return {};
    // Answered for either column, since the position belongs to the whole pair.
    if (role == EntryIndexRole)
        return m_rows()[index.row()];
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Word &text = index.column() == KeyColumn ? entry->key() : entry->value();
    return text ? QVariant(*text) : QVariant();
}

bool DictEntryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Holding the shared pointer keeps the pair alive even if an observer of its notification
    // drops it from the list.
    const DictEntryPointer entry = entryAt(index.row());
    if (!m_editable || !entry || role != Qt::EditRole || index.column() > ValueColumn)
        return false;
    // Through the pair's own setter, so that its notification reaches the browser.
    const Word text = value.isNull() ? Word() : Word(value.toString());
    if (index.column() == KeyColumn)
        entry->setKey(text);
    else
        entry->setValue(text);
    // Sent after the setter has stored the text, so a view that reads the cell again gets the new
    // one.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags DictEntryTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return m_editable ? flags | Qt::ItemIsEditable : flags;
}

QVariant DictEntryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > ValueColumn)
        return {};
    return localizedString(section == KeyColumn ? u"Base text"_s : u"Translation"_s);
}

} // namespace qm
