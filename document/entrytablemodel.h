#pragma once

#include "document/celldecorations.h"
#include "document/entryproblemcache.h"
#include "document/entryselection.h"
#include "engine/locfile.h"
#include "platform/notificationcenter.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>

namespace qm {

class LocEntry;
class MyDocument;
class LocFile;

// The entry table of a document window: the shown entries of one file (key, base word, translation,
// done) and the selection among them, the one list and selection that the window's views, panels
// and actions share. It keeps the file's list as it was last announced, so that rows and the list
// always agree; a new list resets the model (the selected entries still shown stay selected), one
// entry leaving it removes one row, one changed entry one row. An entry whose translation would
// break the localized program (an error), looks like a slip (a warning) or is not made yet (not
// done, and empty or the base text itself) carries a symbol of its own and says why in the
// translation's tool tip.
class EntryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        KeyColumn,
        BaseWordColumn,
        TranslationColumn,
        DoneColumn,
        ColumnCount
    };
    enum Role {
        EntryRole = Qt::UserRole + 1, // the LocEntry pointer
        DoneRole,                     // the done mark as a boolean
        ProblemRole,                  // ProblemLevel as an int
    };
    enum class ProblemLevel {
        None,
        Untranslated,
        Warning,
        Error
    };

    explicit EntryTableModel(QObject *parent = nullptr);
    ~EntryTableModel() override;

    LocFile *file() const { return m_file; }
    // None shows no rows.
    void setFile(LocFile *file);
    EntrySelection &selection() { return m_selection; }
    const EntrySelection &selection() const { return m_selection; }
    // Where the table's own edits (a translation typed into a cell, a done box) are made, so that they
    // are undone like every other edit; a model without one edits the entry itself.
    void setDocument(MyDocument *document);

    LocEntry *entryAt(int row) const;
    // The row of a shown entry, or -1.
    int rowOfEntry(const LocEntry *entry) const;
    // The entry's text changed: its row is drawn again.
    void entryChanged(const LocEntry *entry);
    // The entry leaves the file's shown entries (never its full list); when nothing else is
    // selected then, the row that takes its place is.
    void removeEntry(const LocEntry *entry);
    // The translation's problems as they are now; checked again only after its texts change.
    const QList<TranslationProblem> &problemsOf(const LocEntry *entry) const { return m_problems.problemsOf(entry); }
    ProblemLevel problemLevel(const LocEntry *entry) const;
    // The colours of the statuses and the symbols of the marks, as the view's style draws them.
    void setDecorations(const CellDecorations &decorations);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void takeEntries();
    void fileGone();
    void replaceEntries(const QList<LocEntry *> &entries, const QList<LocEntry *> &keepSelected);

    QVariant problemData(const LocEntry *entry, int role) const;

    QPointer<LocFile> m_file;
    QPointer<MyDocument> m_document;
    EntryProblemCache m_problems;
    CellDecorations m_decorations;
    QList<LocEntry *> m_entries;
    EntrySelection m_selection{*this};
    mutable QHash<const LocEntry *, int> m_rows; // built on the first look-up after a change
    mutable bool m_rowsValid = false;
    QMetaObject::Connection m_entriesConnection;
    QMetaObject::Connection m_destroyedConnection;
    NotificationCenter::Observation m_entryObservation;
};

} // namespace qm
