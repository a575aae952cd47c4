/*
 * Counts the entries not marked done, for one file or summed over a project, and words the counts
 * in the user's number format.
 */
#include "document/progresssummary.h"

#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace qm {

Progress progressOf(const LocFile &file)
{
    const qsizetype total = file.allEntries().size();
    // With 340 entries of which 328 are done, 12 are left.
    return {total - file.doneCount(), total};
}

Progress progressOf(const std::vector<std::unique_ptr<LocFile>> &files)
{
    Progress sum;
    for (const std::unique_ptr<LocFile> &file : files) {
        const Progress one = progressOf(*file);
        sum.left += one.left;
        sum.total += one.total;
    }
    return sum;
}

QString progressSummary(const LocFile *shown, const std::vector<std::unique_ptr<LocFile>> &files)
{
    if (files.empty())
        return {};
    const QLocale locale;
    const Progress project = progressOf(files);
    if (!shown)
        return localizedString(u"%1 of %2 left in the project"_s).arg(locale.toString(project.left), locale.toString(project.total));
    const Progress file = progressOf(*shown);
    // The three texts go in with one arg call, so a file name that itself contains "%1" is not
    // filled in a second time, as it would be with chained calls.
    return localizedString(u"%1 of %2 left in %3"_s).arg(locale.toString(file.left), locale.toString(file.total), shown->fileName())
           + u" · "_s
           + localizedString(u"%1 of %2 in the project"_s).arg(locale.toString(project.left), locale.toString(project.total));
}

} // namespace qm
