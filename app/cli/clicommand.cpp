/*
 * Turns the command line into one call of a command's function and returns its exit status.
 * runCommandLine() deals with general help and the version first, then looks the name up in the
 * table from commands() and passes the remaining words and both output streams to the matching
 * row's function in a CommandContext. The same rows feed the help texts. Help that was asked for
 * goes to standard output with status 0, while a wrong command line gets its usage on standard
 * error with status 2.
 */
#include "app/cli/clicommand.h"
#include "app/cli/checkcommand.h"
#include "app/cli/dictcommand.h"
#include "app/cli/localizecommand.h"
#include "app/cli/plistcommand.h"
#include "app/cli/projectcommand.h"
#include "app/cli/readcommand.h"
#include "app/leftovers.h"

using namespace Qt::StringLiterals;

namespace qmcli {

namespace {

const QString programName = u"quillmere-cli"_s;
const QString languageNote = u"A LANGUAGE is its number, key, name or abbreviation in the Language table."_s;
const QString localizeNote =
    u"Writes each localized file into FOLDER: the source with its translations from the previous version P (a "
    "file, or a folder holding files of the same names) and the dictionary D. Only with --dictionary are the new "
    "translations merged into D. A previous version or dictionary that does not parse stops it; --force goes on "
    "without it."_s;

void printOverview(QTextStream &stream)
{
    stream << "Usage: quillmere-cli COMMAND [ARGUMENTS]\n\n"
              "Localizes the resources of Mac applications with the same files, dictionaries and projects\n"
              "as the desktop program.\n\nCommands:\n";
    // Pads each name to 10 columns: dict gets six spaces, localize two. A name of 10 letters or
    // more would run into its summary.
    for (const Command &command : commands())
        stream << "  " << command.name.leftJustified(10) << command.summary << '\n';
    stream << "\nquillmere-cli COMMAND --help shows the command's arguments; quillmere-cli --version the version.\n";
}

void printForms(QTextStream &stream, const Command &command)
{
    for (qsizetype i = 0; i < command.forms.size(); ++i)
        stream << (i == 0 ? "usage: " : "       ") << programName << ' ' << command.forms.at(i) << '\n';
}

bool asksForHelp(const QString &word)
{
    return word == u"--help" || word == u"-h";
}

} // namespace

// The table of commands; a new command adds one row here and a file of its own.
const QList<Command> &commands()
{
    // Built on the first call. The dict row is joined from languageNote, so a call made while
    // another file's globals are still being constructed could find that text not yet there.
    static const QList<Command> table = {
        {u"plist"_s, {u"plist FILE [--json | --count]"_s}, u"what the program reads from a property list or strings file"_s, {}, runPlistCommand, false},
        {u"read"_s, {u"read FILE [--dictionary D] [--previous P] [--json] [--force]"_s}, u"the entries of a source file"_s, {}, runReadCommand, false},
        {u"project"_s, projectForms(), u"makes, shows, fills, checks and exports project files (.qmproj)"_s, languageNote, runProjectCommand, true},
        {u"localize"_s, {u"localize FILE... --to FOLDER [--dictionary D] [--previous P] [--force]"_s}, u"writes localized files; only with --dictionary merges their translations into D"_s, localizeNote, runLocalizeCommand, true},
        {u"dict"_s, {u"dict path BASE TARGET"_s, u"dict show BASE TARGET [--search TEXT] [--json]"_s, u"dict import BASE TARGET FILE..."_s, u"dict export BASE TARGET OUT.tmx"_s, u"dict suggest BASE TARGET TEXT [--json]"_s, u"dict backups BASE TARGET"_s, u"dict restore BASE TARGET N"_s, u"dict clean BASE TARGET [--dry-run]"_s}, u"the dictionary of a language pair"_s, u"BASE and TARGET are languages. "_s + languageNote, runDictCommand, true},
        {u"check"_s, {u"check FILE... [--dictionary D] [--previous P]"_s}, u"the translations that would break the localized program"_s, {}, runCheckCommand, false},
    };
    return table;
}

int usageError(CommandContext &context, const QString &problem)
{
    if (!problem.isEmpty())
        context.err << programName << ' ' << context.command.name << ": " << problem << '\n';
    printForms(context.err, context.command);
    return 2;
}

// --help and -h anywhere after a command show that command's usage; no command at all is a wrong
// command line.
int runCommandLine(const QStringList &arguments)
{
    // Both streams buffer and are flushed when this function returns, so a command has to return
    // its status: ending the process with exit() would lose what is still held here.
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() < 2) {
        printOverview(err);
        return 2;
    }
    const QString &name = arguments.at(1);
    if (asksForHelp(name) || name == u"help") {
        printOverview(out);
        return 0;
    }
    if (name == u"--version") {
        out << programName << ' ' << QStringLiteral(QM_VERSION) << '\n';
        return 0;
    }
    for (const Command &command : commands()) {
        if (command.name != name)
            continue;
        // For quillmere-cli dict path A B this leaves path A B, so a command finds its own first
        // word at index 0.
        const QStringList rest = arguments.mid(2);
        // Looked for before the command runs, so a call with --help does none of the command's
        // work, even when the word stands where an option's value would.
        if (std::any_of(rest.cbegin(), rest.cend(), asksForHelp)) {
            printForms(out, command);
            out << '\n'
                << command.summary << '\n';
            if (!command.note.isEmpty())
                out << command.note << '\n';
            return 0;
        }
        // The flag belongs to the whole command, so dict show also clears leftovers although it
        // only reads.
        if (command.writes)
            qm::removeLeftoversOfKilledRuns();
        CommandContext context{rest, out, err, command};
        return command.run(context);
    }
    err << programName << ": unknown command \"" << name << "\"\n\n";
    printOverview(err);
    return 2;
}

} // namespace qmcli
