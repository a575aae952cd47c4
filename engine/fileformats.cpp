/*
 * Maps a path or extension to the reader and writer that handles it, and tells source files from
 * leftovers by name alone. Everything rests on one static table: a look-up walks it in order and
 * takes the first format that lists the extension and is chosen in the given environment. The
 * accepted extensions ignore that choice, so an accepted name can still get no format, and callers
 * must expect null.
 */
#include "engine/fileformat.h"

#include "engine/ibtoolformat.h"
#include "engine/locfile.h"
#include "engine/nibtoolformat.h"
#include "engine/plistformat.h"
#include "engine/stringcatalogformat.h"
#include "engine/stringsdictformat.h"
#include "engine/stringsformat.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qm {

const QList<const FileFormat *> &knownFormats()
{
    // Built on the first call and kept until the program ends, so the pointers handed out need no
    // owner.
    static const StringsFormat strings;
    static const IbtoolFormat ibtool;
    static const NibtoolFormat nibtool;
    static const PlistFormat plist;
    static const StringCatalogFormat catalog;
    static const StringsDictFormat pluralRules;
    static const QList<const FileFormat *> table = {
        &strings,
        &ibtool,
        &nibtool,
        &plist,
        &catalog,
        &pluralRules,
    };
    return table;
}

const FileFormat *formatForExtension(QStringView extension, const FormatEnvironment &environment)
{
    for (const FileFormat *format : knownFormats()) {
        if (format->extensions().contains(extension) && format->isChosen(environment))
            return format;
    }
    return nullptr;
}

const FileFormat *formatForPath(const QString &path, const FormatEnvironment &environment)
{
    const QString name = QFileInfo(path).fileName();
    // Only the last dot counts: "a.strings.xib" gives "xib". A path ending in a slash has an empty
    // file name and so gets null, even for a nib folder.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return nullptr;
    return formatForExtension(QStringView(name).sliced(dot + 1), environment);
}

QStringList FileFormat::entryKeys(const LocFile &file)
{
    QStringList ids;
    ids.reserve(file.allEntries().size());
    for (const LocEntry *entry : file.allEntries())
        ids.append(entry->lookUpKey());
    return ids;
}

QStringList acceptedExtensions()
{
    QStringList extensions;
    for (const FileFormat *format : knownFormats()) {
        for (const QString &extension : format->extensions()) {
            // Formats may share an extension; it is listed once, where it first appears.
            if (!extensions.contains(extension))
                extensions.append(extension);
        }
    }
    return extensions;
}

bool isSourceFileName(QStringView name)
{
    // What a run of this program killed in mid-export may have left: the side files of its atomic
    // writes, and (from earlier versions) the strings files exchanged with the interface tools.
    static const QRegularExpression toolStrings(QStringLiteral("(--|__)temp(-[0-9]+)?\\.strings$"));
    // "Main__temp-12.strings" is refused by the pattern, while "Main-temp.strings" passes.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && !name.contains(u"~.nib") && acceptedExtensions().contains(name.sliced(dot + 1))
           && !isTemporaryFileName(name.toString()) && !toolStrings.match(name).hasMatch();
}

} // namespace qm
