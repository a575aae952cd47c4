#pragma once

#include <QStringList>
#include <QTextStream>

// quillmere-cli: batch work on the same files, dictionaries and projects that the desktop program uses.
// Each command lives in its own file and is listed once in the table of commands (clicommand.cpp).
namespace qmcli {

struct Command;

struct CommandContext {
    QStringList arguments; // the words after the command's name
    QTextStream &out;
    QTextStream &err;
    const Command &command;
};

struct Command {
    QString name;      // "read", "plist", "project", ...
    QStringList forms; // its command lines after "quillmere-cli ", shown by --help and after a wrong argument
    QString summary;   // what it does, one line for the list of commands
    QString note;      // what --help says besides, or nothing
    int (*run)(CommandContext &context);
    // Whether it may write files: only then does what killed runs left behind go first. A command that
    // only reads starts without the scan of the temporary folder.
    bool writes;
};

const QList<Command> &commands();
int runCommandLine(const QStringList &arguments);

// A wrong command line: says what was wrong (when given) and the command's usage on standard error,
// and gives the status for it, 2.
int usageError(CommandContext &context, const QString &problem = {});

} // namespace qmcli
