#pragma once

#include "engine/fileformat.h"
#include "engine/locentry.h"
#include "engine/statuscolor.h"
#include "engine/word.h"
#include "platform/object.h"
#include "formats/plistvalue.h"
#include "formats/textfile.h"
#include "platform/result.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qm {

class ArchiveDecoder;
class Archiver;
struct ArchivingClass;
class CaselessMatcher;

// One source file with all its entries in file order (owned) and the shown subset of them. The
// format table picks the reader and writer. The named lists and the colour announce their changes
// through Qt signals, so bound views refresh; entries themselves carry no signal machinery.
class LocFile : public QObject, public Object {
    Q_OBJECT
public:
    // Posted on the default notification center by finishReadingFile(), with the file as the object.
    static QString finishReadingFileNotification() { return QStringLiteral("LocFileFinishReadingFile"); }

    // Reads the source at path with the format of its kind; none when the kind is refused. A source
    // that cannot be read gives a file without entries whose initError() says why.
    static std::unique_ptr<LocFile> initWithPath(const QString &path, const QString &dictionary,
                                                 const QString &previousFile, const FormatEnvironment &environment);
    // An interface file whose entries come from a strings text of translations and one of base texts,
    // whatever the system version; none for another kind. No tool runs (defined with NibtoolFormat).
    static std::unique_ptr<LocFile> initWithPathDictEntryOriginalEntry(const QString &path, const QString &dictEntry,
                                                                       const QString &originalEntry,
                                                                       const FormatEnvironment &environment);
    // Archived as LocFile version 1: the path, then every entry, then where there are any the obsolete
    // pairs and the localized encoding, and after them the previous version's path and its read
    // error; read back with the shown entries rebuilt by environment's filter (engine/locarchiving.cpp).
    static const ArchivingClass &archivingClass();
    void encodeWithCoder(Archiver &coder) const;
    static Result<std::unique_ptr<LocFile>> initWithCoder(ArchiveDecoder &coder, const FormatEnvironment &environment,
                                                          const QByteArray &storage);
    ~LocFile() override;

    const QString &path() const { return m_path; }
    QString fileName() const;
    const QString &initError() const { return m_initError; }
    void setInitError(const QString &error) { m_initError = error; }
    // A previous version or dictionary that is there but does not parse, each with its path, line and
    // column: the read went on without it, and the caller decides whether that may stand.
    const QList<Failure> &unreadableInputs() const { return m_unreadableInputs; }
    void addUnreadableInput(const Failure &failure) { m_unreadableInputs.append(failure); }
    // The previous localized version the file was read with (empty for none), and why it could not
    // be read when it could not: an export must not replace it with the base language unasked.
    const QString &previousPath() const { return m_previousPath; }
    void setPreviousPath(const QString &path) { m_previousPath = path; }
    const QString &previousVersionError() const { return m_previousVersionError; }
    void setPreviousVersionError(const QString &error) { m_previousVersionError = error; }
    // What the interface tools said about the file while reading or writing it, for the user; a write
    // adds to them though it changes nothing else of the file. takeToolMessages() empties the list.
    const QStringList &toolMessages() const { return m_toolMessages; }
    void addToolMessages(const QString &text) const;
    QStringList takeToolMessages() const { return std::exchange(m_toolMessages, {}); }

    // The previous version's pairs whose keys the source lacks (key -> translation, in the previous
    // version's order): texts the program itself supplies, kept in the localized file.
    const PlistDictionary &obsoletePairs() const { return m_obsoletePairs; }
    void setObsoletePairs(PlistDictionary pairs) { m_obsoletePairs = std::move(pairs); }
    // The encoding of the localized strings file: the previous version's.
    TextEncoding localizedEncoding() const { return m_localizedEncoding; }
    void setLocalizedEncoding(TextEncoding encoding) { m_localizedEncoding = encoding; }
    const FormatEnvironment &environment() const { return m_environment; }
    // Tool paths, system version and filter for later writes and rebuilds.
    void setEnvironment(const FormatEnvironment &environment) { m_environment = environment; }
    void setFilter(const EntryFilter &filter) { m_environment.filter = filter; }

    const QList<LocEntry *> &allEntries() const { return m_allEntries; }
    const QList<LocEntry *> &entries() const { return m_entries; }
    // Assigning "entries": keeps only this file's entries, each once, in the given order.
    void setEntries(const QList<LocEntry *> &entries);

    // For readers: appends without announcing (the read announces once at its end).
    LocEntry *appendEntry(std::unique_ptr<LocEntry> entry);
    // Replaces every entry (the old ones are deleted) and announces "allEntries".
    void setAllEntries(std::vector<std::unique_ptr<LocEntry>> entries);
    // "allEntries" assigned to itself: observers of the list refresh.
    void announceAllEntries();

    void resetEntries();
    // The filtered entries whose text holds key in any case; announced once.
    void searchEntryWithKey(const Word &key);
    LocEntry *entryForKey(const Word &baseWord) const;
    // Position of an entry in entries(), or -1.
    qsizetype indexOfShownEntry(const LocEntry *entry) const;

    // Base text -> translation, as a person reads them, of every entry whose two texts differ.
    PlistDictionary dictionaryWithEntries() const;
    PlistDictionary dictionaryFromEntries() const { return dictionaryWithEntries(); }
    QString status() const;
    qsizetype doneCount() const;
    StatusColor color() const;
    // Assigning "color" changes nothing; bound views read color() again.
    void setColor() { emit colorChanged(); }

    // Writes the localized file into folder and gives the pairs for the dictionary.
    Result<PlistDictionary> makeLocalizedFileAt(const QString &folder) const;

    void finishReadingFile();
    // For a reader that completes on the event loop.
    void beginAsynchronousRead() { m_reading = true; }
    // Announces "allEntries", rebuilds the shown entries, posts the notification, emits readingFinished.
    void completeAsynchronousRead();
    bool isReading() const { return m_reading; }

    QVariant valueForKey(QStringView key) const override;
    bool setValueForKey(QStringView key, const QVariant &value) override;

signals:
    void entriesChanged();
    void allEntriesChanged();
    void colorChanged();
    void readingFinished();

private:
    explicit LocFile(const QString &path, const FormatEnvironment &environment);
    void assignEntries(QList<LocEntry *> entries);
    QList<LocEntry *> shownEntries(const CaselessMatcher *matcher) const;

    QString m_path;
    QString m_initError;
    QList<Failure> m_unreadableInputs;
    QString m_previousPath;
    QString m_previousVersionError;
    mutable QStringList m_toolMessages;
    PlistDictionary m_obsoletePairs;
    TextEncoding m_localizedEncoding = TextEncoding::Utf8;
    FormatEnvironment m_environment;
    QList<LocEntry *> m_allEntries; // owned
    QList<LocEntry *> m_entries;
    // Built on demand after a change, so that look-ups stay O(1) and edits cheap.
    mutable QHash<const LocEntry *, qsizetype> m_shownIndex;
    mutable bool m_shownIndexValid = false;
    // The views ask for the count at every paint; it is counted again only after a done mark or the
    // list changed.
    mutable qsizetype m_doneCount = 0;
    mutable quint64 m_doneCountGeneration = 0;
    mutable bool m_doneCountValid = false;
    bool m_reading = false;
};

} // namespace qm

Q_DECLARE_METATYPE(QList<qm::LocEntry *>)
