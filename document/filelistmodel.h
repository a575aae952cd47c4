#pragma once

#include "document/celldecorations.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <memory>

namespace qm {

class ArrayController;
class LocFile;

// The file list of a document window (the drawer): the arranged files of the window's file list
// controller, each with its name and kind icon, its count of done entries (and the share done, for
// a bar), its colour, and while a search runs, how many of its entries match. A new arrangement
// resets the model; a file whose entries or colour change redraws its row.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        StatusColumn,
        HitsColumn, // empty unless searching
        ColumnCount
    };
    enum Role {
        FileRole = Qt::UserRole + 1, // the LocFile pointer
        PathRole,
        StatusRole,   // "done/all"
        ColorRole,    // "red" or "black"
        IconNameRole, // the resource of the kind's icon
        ProgressRole, // the percentage of entries done, 0 to 100
    };

    explicit FileListModel(ArrayController &controller, QObject *parent = nullptr);

    LocFile *fileAt(int row) const;
    // The resource of the icon of a path's kind, from its extension.
    static QString iconNameForPath(const QString &path);
    // Every row drawn again, as after "LocEntryHasModified".
    void reloadData();
    // While searching, the hits column counts each file's shown entries: those that match.
    void setSearching(bool searching);
    bool isSearching() const { return m_searching; }
    // The colours of the statuses and the kinds' icons, as the view draws them.
    void setDecorations(const CellDecorations &decorations);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void takeArrangedObjects();
    void fileChanged(LocFile *file);

    ArrayController &m_controller;
    QList<LocFile *> m_files;
    std::unique_ptr<QObject> m_fileConnections;
    bool m_searching = false;
    CellDecorations m_decorations;
};

} // namespace qm
