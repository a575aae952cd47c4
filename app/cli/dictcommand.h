#pragma once

#include "app/cli/clicommand.h"

namespace qmcli {

// quillmere-cli dict path|show|import: the dictionary file of a language pair, as the program's
// dictionary browser sees and fills it.
int runDictCommand(CommandContext &context);

} // namespace qmcli
