#pragma once

#include <QStringList>
#include <QTextStream>

// quillmere-cli: batch work on the same files, dictionaries and projects that the desktop program uses.
// Each command lives in its own file and is listed once in the table of commands (clicommand.cpp).
namespace qmcli {

struct CommandContext {
    QStringList arguments; // the words after the command's name
    QTextStream &out;
    QTextStream &err;
};

struct Command {
    QString name;     // "read", "plist", "project", ...
    QString synopsis; // one line for --help
    int (*run)(CommandContext &context);
};

const QList<Command> &commands();
int runCommandLine(const QStringList &arguments);

} // namespace qmcli
