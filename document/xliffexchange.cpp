/*
 * Converts a project to XLIFF and applies a translated XLIFF back to it. Both directions name
 * files with pathInsideBundle() and entries with unitIdsOfFile(), so a change to either function
 * stops earlier exports from matching. Import first checks the target languages, then sorts the
 * units into unknown, changed in source, unchanged and to be updated, and edits the document last,
 * in one undoable step. The outcome is counted in an XliffImportSummary.
 */
#include "document/xliffexchange.h"

#include "document/bundletypes.h"
#include "document/mydocument.h"
#include "engine/fileformat.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/languagecode.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString kToolId = u"org.quillmere"_s;

// The entry's comment in its source (the developer's note), else the interface tool's comment (class,
// property, base text, object ID), which is what a translator needs to know where a text appears.
QString contextOfEntry(const LocEntry &entry)
{
    // An entry that is no nib entry returns here even when its comment is empty; the text parsed
    // below is looked at just for nib entries.
    if (!entry.comment().isEmpty() || !entry.isLeopardNibEntry())
        return entry.comment();
    const QString &text = entry.entry();
    const qsizetype end = text.indexOf(u"*/");
    if (!text.startsWith(u"/*") || end < 0)
        return {};
    return text.sliced(2, end - 2).trimmed();
}

// A text equal to the base text counts as a translation once the entry is marked done, as for a
// word that is the same in both languages. Unmarked, it is taken as not yet translated.
bool hasTranslation(const LocEntry &entry)
{
    return entry.isDone() || entry.localizedText() != entry.baseText();
}

bool isFinalState(const QString &state)
{
    // Any other state, including an empty one, imports as not done. The two states
    // xliffForDocument() writes therefore come back as they went out: "translated" as done,
    // "needs-review-translation" as not done.
    return state == u"translated" || state == u"final" || state == u"signed-off";
}

// The project file a unit's file stands for: the one exported under that name, else the one file
// whose path ends with it (Xcode names files by their place in its project).
const LocFile *fileForOriginal(const MyDocument &document, const QHash<QString, const LocFile *> &byOriginal,
                               const QString &original)
{
    if (const LocFile *file = byOriginal.value(original))
        return file;
    const LocFile *found = nullptr;
    for (const std::unique_ptr<LocFile> &file : document.files()) {
        // The slash makes the match start at a whole path component, so "Menu.strings" does not
        // match "MainMenu.strings".
        if (file->path().endsWith(u'/' + original)) {
            // A second match makes the name ambiguous. Null then turns the file's units into
            // unknown ones instead of putting translations into the wrong file.
            if (found)
                return nullptr;
            found = file.get();
        }
    }
    return found;
}

// An edit decided on but not yet made. The entry is borrowed from its LocFile, which must keep it
// until the edit has run.
struct PlannedChange {
    LocEntry *entry;
    QString target;
    bool done;
};

} // namespace

QString XliffImportSummary::text() const
{
    QString summary = u"updated %1, unchanged %2, unknown units %3, source changed since the export %4"_s.arg(
        QString::number(updated), QString::number(unchanged), QString::number(unknownUnits.size()),
        QString::number(changedSourceUnits.size()));
    for (const QString &unit : changedSourceUnits)
        summary += u"\n  source changed, not applied: "_s + unit;
    for (const QString &unit : unknownUnits)
        summary += u"\n  unknown: "_s + unit;
    return summary;
}

QString pathInsideBundle(const QString &path)
{
    const QStringList parts = QFileInfo(path).absoluteFilePath().split(u'/', Qt::SkipEmptyParts);
    const QStringList bundleTypes = bundleTypesResource();
    // Searches from the innermost folder outwards, so the nearest bundle wins, and starts before
    // the last component, so a file that is itself a bundle type is not its own container. With
    // "app" among the types, "/x/A.app/Contents/fr.lproj/M.strings" matches at index 1 and gives
    // "Contents/fr.lproj/M.strings".
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        if (bundleTypes.contains(QFileInfo(parts.at(i)).suffix()))
            return parts.sliced(i + 1).join(u'/');
    }
    // Outside a bundle the language folder is kept, since files of different languages often share
    // a name: "/src/fr.lproj/M.strings" gives "fr.lproj/M.strings".
    if (parts.size() >= 2 && parts.at(parts.size() - 2).endsWith(u".lproj"))
        return parts.sliced(parts.size() - 2).join(u'/');
    return parts.isEmpty() ? path : parts.last();
}

QStringList unitIdsOfFile(const LocFile &file)
{
    const FileFormat *format = formatForPath(file.path(), file.environment());
    QStringList ids = format ? format->exchangeIds(file) : FileFormat::entryKeys(file);
    QHash<QString, int> seen;
    seen.reserve(ids.size());
    for (QString &id : ids) {
        // Counted under the id as the format gave it, before a rank is added: "OK", "No", "OK",
        // "OK" become "OK", "No", "OK#2", "OK#3". The ranks follow entry order, so reordering
        // repeated entries moves their ids.
        const int count = ++seen[id];
        // An id a file repeats keeps its first use; the later ones are told apart by their rank.
        if (count > 1)
            id += u'#' + QString::number(count);
    }
    return ids;
}

XliffDocument xliffForDocument(const MyDocument &document, const QString &toolVersion)
{
    XliffDocument xliff;
    xliff.toolId = kToolId;
    xliff.toolName = MyDocument::productName();
    xliff.toolVersion = toolVersion;
    const QString sourceLanguage = wordText(document.baseLanguageAbbreviation());
    const QString targetLanguage = wordText(document.targetLanguageAbbreviation());
    for (const std::unique_ptr<LocFile> &file : document.files()) {
        XliffFile out;
        out.original = pathInsideBundle(file->path());
        out.sourceLanguage = sourceLanguage;
        out.targetLanguage = targetLanguage;
        const QStringList ids = unitIdsOfFile(*file);
        out.units.reserve(ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            // Ids and entries are paired by index, so unitIdsOfFile() must return one id per entry
            // in the order of allEntries(). importXliff() relies on the same pairing.
            const LocEntry &entry = *file->allEntries().at(i);
            XliffUnit unit;
            unit.id = ids.at(i);
            unit.source = wordText(entry.baseText());
            // Without a translation the unit gets no target, and importing it again untouched
            // counts as unchanged.
            if (hasTranslation(entry)) {
                unit.target = wordText(entry.localizedText());
                unit.state = entry.isDone() ? u"translated"_s : u"needs-review-translation"_s;
            }
            unit.note = contextOfEntry(entry);
            out.units.append(std::move(unit));
        }
        xliff.files.append(std::move(out));
    }
    return xliff;
}

Result<XliffImportSummary> importXliff(MyDocument &document, const XliffDocument &xliff)
{
    if (xliff.files.isEmpty())
        return failure(Failure::Kind::Malformed, u"the XLIFF document holds no files"_s);
    const QString targetLanguage = wordText(document.targetLanguageAbbreviation());
    // A loop of its own, ahead of any matching: one file in another language refuses the whole
    // document, even if the others fit.
    for (const XliffFile &file : xliff.files) {
        if (!matchingLanguageCode({file.targetLanguage}, targetLanguage))
            return failure(Failure::Kind::Unsupported,
                           u"the XLIFF file \"%1\" translates into \"%2\", the project into \"%3\"; nothing was imported"_s.arg(
                               file.original, file.targetLanguage, targetLanguage));
    }
    QHash<QString, const LocFile *> byOriginal;
    for (const std::unique_ptr<LocFile> &file : document.files())
        byOriginal.insert(pathInsideBundle(file->path()), file.get());

    XliffImportSummary summary;
    std::vector<PlannedChange> changes;
    for (const XliffFile &file : xliff.files) {
        const LocFile *projectFile = fileForOriginal(document, byOriginal, file.original);
        // Stays empty when no project file was found, so the lookups below give null and the units
        // are listed as unknown.
        QHash<QString, LocEntry *> byId;
        if (projectFile) {
            const QStringList ids = unitIdsOfFile(*projectFile);
            byId.reserve(ids.size());
            for (qsizetype i = 0; i < ids.size(); ++i)
                byId.insert(ids.at(i), projectFile->allEntries().at(i));
        }
        for (const XliffUnit &unit : file.units) {
            LocEntry *entry = byId.value(unit.id);
            if (!entry) {
                summary.unknownUnits.append(file.original + u": "_s + unit.id);
                continue;
            }
            // The translation was made for a different source text, so it is reported rather than
            // applied.
            if (unit.source != wordText(entry->baseText())) {
                summary.changedSourceUnits.append(file.original + u": "_s + unit.id);
                continue;
            }
            const bool done = isFinalState(unit.state);
            // Text and done mark must both agree to count as unchanged: the same text arriving as
            // "translated" for an entry not yet done is still an update.
            if (!unit.target || (entry->localizedText() == *unit.target && entry->isDone() == done)) {
                ++summary.unchanged;
                continue;
            }
            changes.push_back({entry, *unit.target, done});
        }
    }
    // One step on the document's undo stack for the whole import.
    QList<LocEntry *> entries;
    entries.reserve(qsizetype(changes.size()));
    for (const PlannedChange &change : changes)
        entries.append(change.entry);
    // Pairs the callback's calls with the planned changes by position, which requires
    // editEntries() to visit the entries once each and in list order.
    std::size_t next = 0;
    document.editEntries(localizedString(u"Import Translations"_s), entries, [&](LocEntry &entry) {
        const PlannedChange &change = changes.at(next++);
        entry.setLocalizedText(change.target);
        entry.setCheck(change.done);
    });
    summary.updated = int(changes.size());
    // Runs after the edits, over the project's files and not just the changed ones; an import that
    // updates nothing skips it.
    if (!changes.empty()) {
        for (const std::unique_ptr<LocFile> &file : document.files())
            file->setColor();
    }
    return summary;
}

} // namespace qm
