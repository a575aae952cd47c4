#include "app/cli/clicommand.h"
#include "app/cli/checkcommand.h"
#include "app/cli/dictcommand.h"
#include "app/cli/localizecommand.h"
#include "app/cli/plistcommand.h"
#include "app/cli/projectcommand.h"
#include "app/cli/readcommand.h"

namespace qmcli {

namespace {

int printHelp(QTextStream &out)
{
    out << "Usage: quillmere-cli COMMAND [ARGUMENTS]\n\n"
           "Localizes the resources of Mac applications with the same files, dictionaries and projects\n"
           "as the desktop program.\n\nCommands:\n";
    for (const Command &command : commands())
        out << "  " << command.synopsis << '\n';
    out << "  --help\n";
    return 0;
}

} // namespace

// The table of commands; a new command adds one row here and a file of its own.
const QList<Command> &commands()
{
    static const QList<Command> table = {
        {QStringLiteral("plist"), QStringLiteral("plist FILE [--json]   what the program reads from a property list or strings file"), runPlistCommand},
        {QStringLiteral("read"), QStringLiteral("read FILE [--dictionary D] [--previous P] [--json]   the entries of a source file"), runReadCommand},
        {QStringLiteral("project"), QStringLiteral("project new|show|add|pretranslate FILE ...   makes, shows and fills project files (.qmproj)"), runProjectCommand},
        {QStringLiteral("localize"), QStringLiteral("localize FILE... --to FOLDER [--dictionary D] [--previous P]   writes localized files, merges the dictionary"), runLocalizeCommand},
        {QStringLiteral("dict"), QStringLiteral("dict path|show|import|backups|restore|suggest BASE TARGET [--search TEXT] [--json] [FILE...|N|TEXT]   the dictionary of a language pair"), runDictCommand},
        {QStringLiteral("check"), QStringLiteral("check FILE... [--dictionary D] [--previous P]   the translations that would break the localized program"), runCheckCommand},
    };
    return table;
}

int runCommandLine(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() < 2 || arguments.at(1) == u"--help" || arguments.at(1) == u"-h" || arguments.at(1) == u"help")
        return printHelp(out);
    for (const Command &command : commands()) {
        if (command.name == arguments.at(1)) {
            CommandContext context{arguments.mid(2), out, err};
            return command.run(context);
        }
    }
    err << "quillmere-cli: unknown command \"" << arguments.at(1) << "\" (see --help)\n";
    return 2;
}

} // namespace qmcli
