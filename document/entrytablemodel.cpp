/*
 * Shows the entries of one file as table rows and writes edits back, through the document when one
 * is set and otherwise straight into the entry. A new list from the file arrives in takeEntries,
 * which removes a single row or resets the table; a change inside an entry arrives in
 * entryChanged, which redraws its row. The model holds the entries as plain pointers it does not
 * own, and the lookup from entry to row must be dropped whenever that list changes.
 */
#include "document/entrytablemodel.h"

#include "document/mydocument.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// A missing word becomes an empty text, so the cell still has a valid value.
QVariant wordValue(const Word &word)
{
    return word ? QVariant(*word) : QVariant(QString());
}

} // namespace

EntryTableModel::EntryTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // No sender is named, so changes to entries of other files come in too; entryChanged finds no
    // row for them.
    m_entryObservation = NotificationCenter::defaultCenter().addObserver(
        LocEntry::hasModifiedNotification(), nullptr,
        [this](const Notification &notification) { entryChanged(dynamic_cast<const LocEntry *>(notification.object)); });
}

EntryTableModel::~EntryTableModel() = default;

void EntryTableModel::setFile(LocFile *file)
{
    // Setting no file a second time still goes on while rows are shown, so that they are cleared.
    if (file == m_file && (file || m_entries.isEmpty()))
        return;
    // The old file must be let go first: a later signal from it would make takeEntries read the
    // list of the new one.
    disconnect(m_entriesConnection);
    disconnect(m_destroyedConnection);
    m_file = file;
    // Comes before the reset, because views ask for the problems again as soon as the rows are
    // replaced.
    m_problems.reset(file);
    replaceEntries(file ? file->entries() : QList<LocEntry *>(), {});
    if (file) {
        m_entriesConnection = connect(file, &LocFile::entriesChanged, this, &EntryTableModel::takeEntries);
        m_destroyedConnection = connect(file, &QObject::destroyed, this, &EntryTableModel::fileGone);
    }
}

// Only pointers are compared here: entries that left the file may be gone already.
void EntryTableModel::takeEntries()
{
    const QList<LocEntry *> &next = m_file->entries();
    // The problems stay: the same file's entries are checked again only where their texts changed,
    // so a search does not recheck every entry of the file.
    if (next.size() == m_entries.size() - 1) {
        // Finds the one entry that is gone. With A B C D shown and A B D coming, the lists part at
        // 2, and the rest, D, equals what follows C, so row 2 is removed. If the last entry left,
        // the loop runs to the end and two empty rests compare equal. Any other difference falls
        // through to the reset.
        qsizetype at = 0;
        while (at < next.size() && next.at(at) == m_entries.at(at))
            ++at;
        if (std::equal(next.cbegin() + at, next.cend(), m_entries.cbegin() + at + 1)) {
            // Removing one row lets views and selection keep the other rows, which a reset would
            // not. The list may change only between the begin and end calls, and the lookup is
            // dropped before the end call, when views may ask for rows again.
            beginRemoveRows({}, int(at), int(at));
            m_entries = next;
            m_rowsValid = false;
            m_rows.clear();
            endRemoveRows();
            return;
        }
    }
    // The selected entries are read before the call, while the selection's rows still fit the old
    // list.
    replaceEntries(next, m_selection.selectedEntries());
}

// Runs from QObject's destroyed signal, when the LocFile part of the object is already gone, so
// nothing may be asked of the file here, and no entry is kept for selection.
void EntryTableModel::fileGone()
{
    m_problems.reset(nullptr);
    replaceEntries({}, {});
}

// The reset empties the selection (of this model and of every view) before the entries that stay
// are selected again.
void EntryTableModel::replaceEntries(const QList<LocEntry *> &entries, const QList<LocEntry *> &keepSelected)
{
    beginResetModel();
    m_entries = entries;
    m_rowsValid = false;
    m_rows.clear();
    endResetModel();
    m_selection.selectAgain(keepSelected);
}

LocEntry *EntryTableModel::entryAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row) : nullptr;
}

// Only the pointer is looked up, never what it points to. The table is built at the first question
// after a change of the list, so a run of entry changes costs one pass over the rows and not one
// each. An entry that is not shown gives -1.
int EntryTableModel::rowOfEntry(const LocEntry *entry) const
{
    if (!entry || m_entries.isEmpty())
        return -1;
    if (!m_rowsValid) {
        m_rows.clear();
        m_rows.reserve(m_entries.size());
        for (qsizetype row = 0; row < m_entries.size(); ++row)
            m_rows.insert(m_entries.at(row), int(row));
        m_rowsValid = true;
    }
    return m_rows.value(entry, -1);
}

void EntryTableModel::entryChanged(const LocEntry *entry)
{
    // Every entry of the program posts its changes: without a file nothing here depends on them.
    if (!m_file)
        return;
    // Done before the row is redrawn, and also for an entry without a row here.
    m_problems.noteChanged(entry);
    const int row = rowOfEntry(entry);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Hands the file a copy of the list without the entry and leaves the model's own list alone: the
// row goes when the file's entriesChanged reaches takeEntries. The selection step after it counts
// on that having happened.
void EntryTableModel::removeEntry(const LocEntry *entry)
{
    const auto found = std::find(m_entries.cbegin(), m_entries.cend(), entry);
    if (found == m_entries.cend() || !m_file)
        return;
    const qsizetype row = found - m_entries.cbegin();
    QList<LocEntry *> shown = m_entries;
    shown.removeAt(row);
    m_file->setEntries(shown);
    // The entry that moved up into the gap is selected, or the new last one: after row 4 of five
    // rows is removed, four are left and min(4, 3) selects row 3. A selection that survived is not
    // touched.
    if (!m_selection.hasSelection() && !m_entries.isEmpty())
        m_selection.selectRow(int(std::min(row, m_entries.size() - 1)));
}

int EntryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int EntryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EntryTableModel::data(const QModelIndex &index, int role) const
{
    const LocEntry *entry = entryAt(index.row());
    if (!entry || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    // A mark takes precedence in this column. Without one, or without an icon set for it, the role
    // goes on to the switch, where a tooltip shows the translation itself.
    if (index.column() == TranslationColumn && (role == Qt::DecorationRole || role == Qt::ToolTipRole)) {
        const QVariant found = problemData(entry, role);
        if (found.isValid())
            return found;
    }
    // The comment in front of the entry's pair is the translator's context: shown over the key and
    // the base text.
    if (role == Qt::ToolTipRole && (index.column() == KeyColumn || index.column() == BaseWordColumn)
        && !entry->comment().isEmpty()) {
        const Word word = index.column() == KeyColumn ? entry->keyWord() : entry->baseWord();
        return wordText(word) + u"\n\n"_s + entry->comment();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case KeyColumn:
            return wordValue(entry->keyWord());
        case BaseWordColumn:
            return wordValue(entry->baseWord());
        case TranslationColumn:
            return wordValue(entry->localizedWord());
        default:
            return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == DoneColumn)
            return entry->isDone() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        // Calling an empty std::function throws, and a model without decorations has none set.
        return m_decorations.statusColor ? m_decorations.statusColor(entry->color()) : QVariant();
    case EntryRole:
        // The value holds a non-const pointer, and a reader must ask the QVariant for exactly that
        // type.
        return QVariant::fromValue(const_cast<LocEntry *>(entry));
    case DoneRole:
        return entry->isDone();
    case ProblemRole:
        return int(problemLevel(entry));
    default:
        return {};
    }
}

// A translation left as the base text is only not made yet, never a slip to warn of: otherwise every
// untranslated row would carry the warning sign and the real warnings would drown among them.
EntryTableModel::ProblemLevel EntryTableModel::problemLevel(const LocEntry *entry) const
{
    const QList<TranslationProblem> &problems = problemsOf(entry);
    if (holdsError(problems))
        return ProblemLevel::Error;
    const bool untranslated = std::any_of(problems.cbegin(), problems.cend(),
                                          [](const TranslationProblem &one) { return one.kind == ProblemKind::Untranslated; });
    // The untranslated problem is not counted: alone it gives 1 > 1, no warning; with another
    // problem 2 > 1, and a different problem alone 1 > 0, both a warning.
    if (problems.size() > (untranslated ? 1 : 0))
        return ProblemLevel::Warning;
    // An entry marked done carries no untranslated mark, even if its text equals the base text;
    // errors and warnings were answered above and still show.
    if (entry->isDone())
        return ProblemLevel::None;
    const QString translation = wordText(entry->localizedWord());
    // The texts are compared here too, since the list of problems can be empty for a translation
    // equal to its base.
    return untranslated || translation.isEmpty() || translation == wordText(entry->baseWord()) ? ProblemLevel::Untranslated
                                                                                               : ProblemLevel::None;
}

void EntryTableModel::setDecorations(const CellDecorations &decorations)
{
    m_decorations = decorations;
    // An empty table has no last row to name in the signal. The roles are limited to the two that
    // the decorations feed.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::DecorationRole, Qt::ForegroundRole});
}

// Invalid for an entry without a mark: the cell shows its text as usual.
QVariant EntryTableModel::problemData(const LocEntry *entry, int role) const
{
    const ProblemLevel level = problemLevel(entry);
    if (level == ProblemLevel::None)
        return {};
    const QList<TranslationProblem> &problems = problemsOf(entry);
    // An entry can be untranslated with no problem listed, and then gets a general text.
    if (role == Qt::ToolTipRole)
        return problems.isEmpty() ? localizedString(u"Not translated yet"_s) : problemMessages(problems);
    return level == ProblemLevel::Error     ? m_decorations.errorIcon
           : level == ProblemLevel::Warning ? m_decorations.warningIcon
                                            : m_decorations.untranslatedIcon;
}

void EntryTableModel::setDocument(MyDocument *document)
{
    m_document = document;
}

bool EntryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    LocEntry *entry = entryAt(index.row());
    if (!entry)
        return false;
    // A partly checked value counts as not done.
    if (index.column() == DoneColumn && role == Qt::CheckStateRole) {
        // The entry's notification redraws the row.
        const bool done = value.toInt() == Qt::Checked;
        if (m_document)
            m_document->setEntriesDone({entry}, done);
        else
            entry->setCheck(done);
        return true;
    }
    if (index.column() == TranslationColumn && role == Qt::EditRole) {
        const QString translation = value.toString();
        // The function refers to the local translation, so editEntries has to run it before it
        // returns.
        if (m_document)
            m_document->editEntries(localizedString(u"Edit Translation"_s), {entry},
                                    [&](LocEntry &edited) { edited.setLocalizedWord(translation); });
        else
            entry->setLocalizedWord(translation);
        // Refreshes the cached problems and the row at once, without relying on the entry's
        // notification.
        entryChanged(entry);
        return true;
    }
    return false;
}

// The editable and checkable columns match the two cases that setData accepts; a change to one
// needs the other.
Qt::ItemFlags EntryTableModel::flags(const QModelIndex &index) const
{
    if (!entryAt(index.row()))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == DoneColumn)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == TranslationColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant EntryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers are left to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case KeyColumn:
        return localizedString(u"Key"_s);
    case BaseWordColumn:
        return localizedString(u"Base Word"_s);
    case TranslationColumn:
        return localizedString(u"Translation"_s);
    case DoneColumn:
        return localizedString(u"Done"_s);
    default:
        return {};
    }
}

} // namespace qm
