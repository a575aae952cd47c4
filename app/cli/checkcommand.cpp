/*
 * Loads localized files, lists the translations that would break the program, and turns the result
 * into an exit status. Both commands gather a list of files and hand it to printProblems(), which
 * writes the problems and a summary and returns the number of errors; warnings alone leave the
 * status at 0. runCheckCommand() reads and owns its sources, while runProjectCheck() borrows the
 * files of a document that has to stay alive until printing is done.
 */
#include "app/cli/checkcommand.h"
#include "app/cli/clidefaults.h"

#include "app/cli/cliformatenvironment.h"
#include "app/cli/sourcereport.h"
#include "document/mydocument.h"
#include "engine/locfile.h"
#include "engine/translationcheck.h"
#include "platform/userdefaults.h"

using namespace Qt::StringLiterals;

namespace qmcli {

namespace {

QString shownWord(const qm::Word &word)
{
    return word ? u'"' + *word + u'"' : u"(none)"_s;
}

// What names the entry in its file: the key, else the base text.
qm::Word entryKey(const qm::LocEntry &entry)
{
    // A key of length zero counts as no key. The base text may be missing too, which shownWord()
    // then prints as (none).
    const qm::Word key = entry.keyWord();
    return qm::wordLength(key) != 0 ? key : entry.baseWord();
}

} // namespace

qsizetype printProblems(const QList<const qm::LocFile *> &files, QTextStream &out)
{
    qsizetype errors = 0;
    qsizetype warnings = 0;
    qsizetype entries = 0;
    for (const qm::LocFile *file : files) {
        // Counts entries without a problem as well, since the summary tells how many were checked.
        entries += file->allEntries().size();
        for (const qm::EntryProblem &found : qm::checkEntries(file->allEntries())) {
            const bool error = found.problem.isError();
            (error ? errors : warnings) += 1;
            out << file->path() << ": " << shownWord(entryKey(*found.entry)) << ": "
                << (error ? "error" : "warning") << ": " << qm::problemKindName(found.problem.kind) << ": "
                << found.problem.message << ": " << shownWord(found.entry->baseWord()) << " -> "
                << shownWord(found.entry->localizedWord()) << '\n';
            // Line breaks become slashes to keep the comment on one line: the two lines Title and
            // Menu print as Title / Menu. The replacement is made in a copy.
            if (!found.entry->comment().isEmpty())
                out << "    /* " << QString(found.entry->comment()).replace(u'\n', u" / "_s) << " */\n";
        }
        // Obsolete pairs are shown but enter neither count, so they cannot fail the check.
        if (!file->obsoletePairs().isEmpty()) {
            out << file->path() << ": ";
            printObsoletePairs(*file, out);
        }
    }
    out << errors << (errors == 1 ? " error, " : " errors, ") << warnings << (warnings == 1 ? " warning" : " warnings")
        << " in " << entries << (entries == 1 ? " entry of " : " entries of ") << files.size()
        << (files.size() == 1 ? " file\n" : " files\n");
    return errors;
}

int runCheckCommand(CommandContext &context)
{
    QStringList sources;
    QString dictionary;
    QString previous;
    const QStringList &arguments = context.arguments;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // An option that is the last word has no value, fails this test and ends in the usage
        // error below, as it starts with two dashes.
        if ((argument == u"--dictionary" || argument == u"--previous") && i + 1 < arguments.size()) {
            (argument == u"--dictionary" ? dictionary : previous) = arguments.at(++i);
        } else if (!argument.startsWith(u"--")) {
            sources.append(argument);
        } else {
            return usageError(context, u"unexpected argument \""_s + argument + u'"');
        }
    }
    if (sources.isEmpty())
        return usageError(context);
    // A source that cannot be read is not known to be sound: it fails the check as an error does.
    bool unreadable = false;
    // Owns the files, while the list below holds bare pointers to them. Moving a unique_ptr leaves
    // its object in place, so a pointer taken before the move stays good until this vector goes.
    std::vector<std::unique_ptr<qm::LocFile>> read;
    QList<const qm::LocFile *> files;
    for (const QString &source : sources) {
        std::unique_ptr<qm::LocFile> file = readSourceFile(source, dictionary, previousVersionFor(source, previous));
        if (!file) {
            context.err << "quillmere-cli check: " << source << ": not a nib, xib, strings or plist file\n";
            unreadable = true;
            continue;
        }
        printReadNotes(*file, u"quillmere-cli check: "_s, context.err);
        // A file with this error still joins the list, so its entries are checked and it counts in
        // the summary, but the status is 1 whatever they hold.
        if (!file->initError().isEmpty()) {
            context.err << "quillmere-cli check: " << source << ": " << file->initError() << '\n';
            unreadable = true;
        }
        files.append(file.get());
        read.push_back(std::move(file));
    }
    const qsizetype errors = printProblems(files, context.out);
    return errors > 0 || unreadable ? 1 : 0;
}

int runProjectCheck(CommandContext &context)
{
    if (context.arguments.size() != 1 || context.arguments.front().startsWith(u"--"))
        return usageError(context);
    qm::MyDocument document(userDefaults());
    document.setFormatEnvironment(formatEnvironmentFromDefaults());
    const qm::Status opened = document.readFromFile(context.arguments.front());
    if (!opened) {
        context.err << "quillmere-cli project: " << opened.failure().describe() << '\n';
        return 1;
    }
    QList<const qm::LocFile *> files;
    for (const std::unique_ptr<qm::LocFile> &file : document.files())
        files.append(file.get());
    return printProblems(files, context.out) > 0 ? 1 : 0;
}

} // namespace qmcli
