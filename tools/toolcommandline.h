#pragma once

#include <QString>

#include <optional>

namespace qm {

// What the stand-in tools' command lines share: --help and --version answered on standard output,
// and a wrong argument said with the usage on standard error.
struct ToolCommandLine {
    const char *name;    // "ibtool"
    const char *usage;   // the usage lines, each ending in a line break
    const char *version; // the program's version

    // The exit status when the argument asks for the help or the version, which are then printed.
    std::optional<int> answerHelpOrVersion(const QString &argument) const;
    // Prints the problem and the usage; gives the status for a wrong argument, 2.
    int usageError(const QString &problem) const;
};

} // namespace qm
