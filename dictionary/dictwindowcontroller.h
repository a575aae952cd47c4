#pragma once

#include "dictionary/dictentry.h"
#include "dictionary/dictfilter.h"
#include "dictionary/dictimporter.h"
#include "platform/notificationcenter.h"
#include "platform/object.h"
#include "formats/plistvalue.h"
#include "platform/result.h"
#include "platform/undostack.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// The dictionary browser of one dictionary file, without its window: it owns the file's pairs, its
// undo stack, the filter the window's table shows and the imports, writes the file when edited, and
// follows the exports of every document. A file that exists but does not parse is never overwritten: the
// browser then opens empty and read-only until the user sets the file aside.
class DictWindowController : public QObject, public Object {
    Q_OBJECT
public:
    // `initWithPath:`. The Language table gives the short names; without one they stay none.
    DictWindowController(const QString &path, const std::optional<PlistDictionary> &languageTable,
                         QObject *parent = nullptr);
    // Saves unsaved edits, then stops observing.
    ~DictWindowController() override;

    const QString &path() const { return m_path; }
    const DictEntryList &entries() const { return m_entries; }
    // `setEntriesArray:`: assigns the whole list (merges, imports, undo).
    void setEntriesArray(DictEntryList entries);
    bool isEdited() const { return m_edited; }
    void setEdited(bool edited);
    UndoStack *undoManager() { return &m_undoManager; }
    const Word &originalLanguageShort() const { return m_originalLanguageShort; }
    const Word &localizeLanguageShort() const { return m_localizeLanguageShort; }

    QString name() const;
    Word originalLanguage() const;
    Word localizeLanguage() const;

    // Why the file is not written, when it exists but does not parse as a dictionary of texts.
    bool isReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    const QString &readOnlyReason() const { return m_readOnlyReason; }
    // Keeps a copy of the unreadable file beside it (its path is the result); saves then go ahead.
    Result<QString> setUnreadableFileAside();

    // `windowDidLoad`: from now on changes mark the browser edited and the notifications are followed.
    void registerMyNotifications();

    // Reads a strings file (or any property list of texts) and merges its pairs; false when it gives no map.
    bool addDictionaryFromFile(const QString &path);
    // Appends the pairs of the map that are not listed with the same key and value (sameEntry()'s rule).
    void addDictionary(const PlistDictionary &pairs);
    // The same for several maps at once, in one pass over the list.
    void addDictionaries(const std::vector<const PlistDictionary *> &maps);
    // Appends the pairs as they are, listed or not.
    void appendEntries(const DictEntryList &entries);
    // Writes the list to the file if edited; a failed write leaves it edited and is told by the result
    // and by saveFailed.
    Status saveDictionary();
    // Puts backup `number` of the file (1 = the newest, see DictionaryBackups) back and shows it, unsaved
    // edits saved first; the replaced file becomes backup 1, so the restore can be undone the same way.
    Status restoreBackup(int number);

    // `search:` with the search field's text; the shown rows follow it.
    void search(const QString &text);
    const QString &searchText() const { return m_searchText; }
    // The positions in entries() of the pairs the table shows, in list order.
    const std::vector<int> &arrangedRows() const { return m_arrangedRows; }

    // The table's add and remove, through the list as the array controller's are.
    DictEntryPointer addEntry();
    void removeEntries(const QList<DictEntryPointer> &entries);

    // The pairs that earlier versions merged and that translate no text (dictionarycleaner.h).
    QList<DictEntryPointer> pollutedEntries() const;
    // Removes them and writes the file at once, its old bytes kept as a backup; gives how many went.
    Result<qsizetype> cleanDictionary();

    DictImporter &importer() { return m_importer; }

    QVariant valueForKey(QStringView key) const override;

signals:
    void entriesChanged();
    void arrangedRowsChanged();
    void editedChanged(bool edited);
    // A write of the edited list failed (a full disk, a folder that cannot be written): the list stays
    // edited. Whatever asked for the save (an import, an export, the end of the program) hears it here.
    void saveFailed(const qm::Failure &failure);

private:
    void loadFile();
    void addPairsOfOwnFile();
    void readShortNames(const std::optional<PlistDictionary> &languageTable);
    void entriesDidChange();
    void edit(const Notification &notification);

    QString m_path;
    Word m_originalLanguageShort;
    Word m_localizeLanguageShort;
    DictEntryList m_entries;
    bool m_edited = false;
    bool m_observing = false;
    QString m_readOnlyReason;
    QSet<std::pair<QString, QString>> m_filePairs; // the file's pairs when the list last read or wrote it
    UndoStack m_undoManager;
    QString m_searchText;
    DictFilter m_filter;
    std::vector<int> m_arrangedRows;
    DictImporter m_importer;
    std::vector<NotificationCenter::Observation> m_observations;
};

} // namespace qm
