#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace qm {

class LocFile;

// Which entries a file shows: the two switches of the user defaults, handed in by whoever reads the
// settings.
struct EntryFilter {
    bool ignoreEmptyWords = false;     // hide entries whose base word and translation are both empty
    bool ignoreLocalizedWords = false; // hide done entries
};

// Everything a reader or writer would otherwise look up for itself.
struct FormatEnvironment {
    QString ibtoolPath;
    QString nibtoolPath;
    int systemVersion = 0x1068; // in the form of Gestalt's 'sysv'; above 0x104F picks ibtool
    QString plistHeader;        // a .strings source whose first line is this is a property list
    // The target language's code ("fr", "pt-BR", "zh-Hans"): the column of a string catalog, the
    // plural categories of plural forms. Given by the document.
    QString targetLanguage;
    // The names the base language's folder goes by ("English.lproj", "en.lproj"): where the strings
    // file that is a Base interface file's English side is. Given by the document.
    QStringList baseLanguageFolders;
    EntryFilter filter;

    bool usesIbtool() const { return systemVersion > 0x104F; }
};

// The reader and writer of one kind of source file. Formats hold no state; whatever a read needs
// beyond the call lives in the file (an asynchronous read parents its job object to the file).
class FileFormat {
public:
    virtual ~FileFormat() = default;

    // The extensions of the kind, compared exactly, letter case included.
    virtual QStringList extensions() const = 0;
    // Of the formats that share a kind (the two interface tools), whether this one is used now.
    virtual bool isChosen(const FormatEnvironment &environment) const
    {
        Q_UNUSED(environment);
        return true;
    }

    // Appends the entries of file.path() to file in source order; either path may be empty or name
    // no file. A reader that finishes on the event loop calls file.beginAsynchronousRead() before it
    // returns and file.completeAsynchronousRead() when its entries are in.
    virtual void read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
                      const FormatEnvironment &environment) const = 0;
    // Writes the localized file into folder under the source's file name and gives the pairs that the
    // file contributes to the dictionary (possibly none); a failure when nothing usable was written.
    virtual Result<PlistDictionary> write(const LocFile &file, const QString &folder,
                                          const FormatEnvironment &environment) const = 0;
    // Whether the file holds every language (a string catalog): its localized form is the file itself,
    // written back where it lies in the bundle rather than into a language folder.
    virtual bool holdsEveryLanguage() const { return false; }
    // The name each entry's text goes by in the XLIFF files exchanged with translators, in entry
    // order, as Xcode names it: the entry's key (for an interface file its object ID and property),
    // a key and form, or a key path. Not made unique.
    virtual QStringList exchangeIds(const LocFile &file) const { return entryKeys(file); }
    // Every entry's key, in entry order.
    static QStringList entryKeys(const LocFile &file);
};

// The one table of known formats, in the order they are asked.
const QList<const FileFormat *> &knownFormats();
// The format for a path by the extension of its last component, or none when the kind is refused.
const FileFormat *formatForPath(const QString &path, const FormatEnvironment &environment);
const FileFormat *formatForExtension(QStringView extension, const FormatEnvironment &environment);
// Every extension some format reads, for open dialogs and drops.
QStringList acceptedExtensions();
// Whether a file of a language folder is a source: some format reads its extension, and it is no
// interface backup ("MainMenu~.nib", which the interface tools leave beside the file) and nothing a
// killed run of ours left behind ("MainMenu--temp.strings", a hidden side file of a write).
bool isSourceFileName(QStringView name);

} // namespace qm
