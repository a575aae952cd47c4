#include "document/filelistmodel.h"

#include "document/bundlecontents.h"
#include "document/pathnames.h"
#include "engine/localizedstrings.h"
#include "engine/locfile.h"
#include "document/arraycontroller.h"

using namespace Qt::StringLiterals;

namespace qm {

FileListModel::FileListModel(ArrayController &controller, QObject *parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
{
    connect(&m_controller, &ArrayController::arrangedObjectsChanged, this, &FileListModel::takeArrangedObjects);
    // The signal only tells of later changes, so the arrangement that exists now is taken by hand.
    takeArrangedObjects();
}

void FileListModel::takeArrangedObjects()
{
    beginResetModel();
    // Files of the old arrangement may be gone: their connections end with their context.
    m_fileConnections = std::make_unique<QObject>();
    m_files.clear();
    for (Object *object : m_controller.arrangedObjects()) {
        auto *file = dynamic_cast<LocFile *>(object);
        m_files.append(file);
        if (!file)
            continue;
        connect(file, &LocFile::colorChanged, m_fileConnections.get(), [this, file] { fileChanged(file); });
        connect(file, &LocFile::allEntriesChanged, m_fileConnections.get(), [this, file] { fileChanged(file); });
        connect(file, &LocFile::entriesChanged, m_fileConnections.get(), [this, file] {
            if (m_searching)
                fileChanged(file);
        });
    }
    endResetModel();
}

void FileListModel::fileChanged(LocFile *file)
{
    const auto row = m_files.indexOf(file);
    // indexOf() gives -1 for a file without a row, and nothing is repainted then.
    if (row >= 0)
        emit dataChanged(index(int(row), 0), index(int(row), ColumnCount - 1));
}

void FileListModel::reloadData()
{
    // With no rows the last index would be row -1, so an empty list sends nothing.
    if (!m_files.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_files.size()) - 1, ColumnCount - 1));
}

void FileListModel::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    if (!m_files.isEmpty())
        emit dataChanged(index(0, HitsColumn), index(int(m_files.size()) - 1, HitsColumn));
}

void FileListModel::setDecorations(const CellDecorations &decorations)
{
    m_decorations = decorations;
    reloadData();
}

LocFile *FileListModel::fileAt(int row) const
{
    return row >= 0 && row < m_files.size() ? m_files.at(row) : nullptr;
}

QString FileListModel::iconNameForPath(const QString &path)
{
    const QString extension = pathExtension(path);
    if (extension == u"strings" || extension == u"xcstrings" || extension == u"stringsdict")
        return u":/images/strings.png"_s;
    if (extension == u"plist")
        return u":/images/plist.png"_s;
    if (extension == u"nib" || extension == u"xib" || extension == u"storyboard")
        return u":/images/nib.png"_s;
    return u":/images/bundle.png"_s;
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_files.size());
}

int FileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    const LocFile *file = fileAt(index.row());
    if (!file || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == HitsColumn)
            return m_searching ? QVariant(qsizetype(file->entries().size())) : QVariant();
        if (index.column() != NameColumn)
            return file->status();
        // The files of a framework or plug-in inside the application are listed under its name.
        if (const QString bundle = innerBundleName(file->path()); !bundle.isEmpty())
            return bundle + u": "_s + file->fileName();
        return file->fileName();
    case Qt::ToolTipRole:
        return file->path();
    case Qt::DecorationRole:
        if (index.column() != NameColumn || !m_decorations.icon)
            return {};
        return m_decorations.icon(iconNameForPath(file->path()));
    case Qt::ForegroundRole:
        return m_decorations.statusColor ? m_decorations.statusColor(file->color()) : QVariant();
    case FileRole:
        return QVariant::fromValue(static_cast<QObject *>(const_cast<LocFile *>(file)));
    case PathRole:
        return file->path();
    case StatusRole:
        return file->status();
    case ColorRole:
        return statusColorName(file->color());
    case IconNameRole:
        return iconNameForPath(file->path());
    case ProgressRole: {
        const qsizetype all = file->allEntries().size();
        return all == 0 ? 100 : int(file->doneCount() * 100 / all);
    }
    default:
        return {};
    }
}

Qt::ItemFlags FileListModel::flags(const QModelIndex &index) const
{
    // The space outside the rows, an invalid index, takes drops while a row does not, so files
    // land between rows and never on one.
    if (!fileAt(index.row()))
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return localizedString(u"File"_s);
    case StatusColumn:
        return localizedString(u"Status"_s);
    default:
        return localizedString(u"Found"_s);
    }
}

} // namespace qm
