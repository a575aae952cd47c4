#pragma once

#include <QStringList>

#include <optional>

namespace qm {

// The desktop program's own command line: quillmere [OPTIONS] [PROJECT.qmproj ...].
// --help and --version are answered before the window system is needed (they work on a machine
// without a display); the other words are checked after QApplication has taken Qt's own options.
namespace DesktopCommandLine {

// The exit status when the words ask for the help or the version, which are then printed.
std::optional<int> answerHelpOrVersion(const QStringList &arguments);
// What is left once the known options are taken: an option here is one the program does not know,
// printed with the usage on standard error; gives 2 for it.
std::optional<int> refuseUnknownOptions(const QStringList &arguments);

} // namespace DesktopCommandLine

} // namespace qm
