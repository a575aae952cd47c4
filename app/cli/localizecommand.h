#pragma once

#include "app/cli/clicommand.h"

namespace qmcli {

// quillmere-cli localize FILE... --to FOLDER [--dictionary D] [--previous P]: writes the localized
// files and merges their pairs into the dictionary, as an export does.
int runLocalizeCommand(CommandContext &context);

} // namespace qmcli
