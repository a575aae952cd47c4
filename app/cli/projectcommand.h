#pragma once

#include "app/cli/clicommand.h"

namespace qmcli {

// quillmere-cli project SUBCOMMAND FILE ...: makes, shows and fills project files; each subcommand is
// one row of the table in projectcommand.cpp.
int runProjectCommand(CommandContext &context);

} // namespace qmcli
