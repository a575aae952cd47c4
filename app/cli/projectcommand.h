#pragma once

#include "app/cli/clicommand.h"

namespace qmcli {

// quillmere-cli project SUBCOMMAND FILE ...: makes, shows and fills project files; each subcommand is
// one row of the table in projectcommand.cpp.
int runProjectCommand(CommandContext &context);
// Its command lines, one a subcommand, after "quillmere-cli ".
QStringList projectForms();

} // namespace qmcli
