#pragma once

#include "app/cli/clicommand.h"

namespace qmcli {

// quillmere-cli plist FILE [--json]: what the program makes of a property list or strings file.
int runPlistCommand(CommandContext &context);

} // namespace qmcli
