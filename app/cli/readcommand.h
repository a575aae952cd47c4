#pragma once

#include "app/cli/clicommand.h"

namespace qmcli {

// quillmere-cli read FILE [--dictionary D] [--previous P] [--json]: the entries of a source file.
int runReadCommand(CommandContext &context);

} // namespace qmcli
