/*
 * Counts the entries whose translations have errors across several files, finds the first of them,
 * and asks before an export goes on with them. The question builds on the count, while the search
 * lets a caller show the entry to look at when the user declines. Both walk each file's
 * allEntries() in the order of the list given.
 */
#include "document/exportcheck.h"

#include "document/userinterface.h"
#include "engine/localizedstrings.h"
#include "engine/locfile.h"
#include "engine/translationcheck.h"

using namespace Qt::StringLiterals;

namespace qm {

qsizetype entriesWithErrors(const QList<const LocFile *> &files)
{
    qsizetype count = 0;
    for (const LocFile *file : files)
        count += countEntriesWithErrors(file->allEntries());
    return count;
}

std::pair<const LocFile *, const LocEntry *> firstEntryWithError(const QList<const LocFile *> &files)
{
    for (const LocFile *file : files) {
        // With an entry list as its argument this is the engine's per-file search, not a
        // recursion; the loop stops at the first file that yields an entry.
        if (const LocEntry *entry = firstEntryWithError(file->allEntries()))
            return {file, entry};
    }
    return {nullptr, nullptr};
}

bool shouldExportDespiteErrors(const QList<const LocFile *> &files, UserInterface &userInterface)
{
    return shouldExportDespiteErrors(entriesWithErrors(files), userInterface);
}

bool shouldExportDespiteErrors(qsizetype errors, UserInterface &userInterface)
{
    // Without errors nothing is asked, so a clean export isn't interrupted.
    if (errors == 0)
        return true;
    AlertRequest question(Question::ConfirmExportWithErrors);
    question.title = localizedString(u"Some translations would break the localized application"_s);
    // One error has a sentence of its own; three give "3 translations do not match...".
    const QString count = errors == 1 ? localizedString(u"1 translation does not match the format specifiers of its base text."_s)
                                      : localizedString(u"%@ translations do not match the format specifiers of their base text."_s)
                                            .replace(u"%@"_s, QString::number(errors));
    question.message = count + u' '
                       + localizedString(u"The localized application may crash or show wrong text where it uses them."_s);
    question.defaultButton = localizedString(u"Review"_s);
    question.alternateButton = localizedString(u"Export Anyway"_s);
    question.sheet = true;
    // Just the alternate button lets the export go on; every other answer counts as declining.
    return userInterface.runAlert(question) == AlertRequest::AlternateReturn;
}

} // namespace qm
