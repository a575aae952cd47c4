#pragma once

#include "app/cli/clicommand.h"

namespace qmcli {

// quillmere-cli dict path|show|import|backups|restore: the dictionary file of a language pair, as the
// program's dictionary browser sees and fills it, and the copies kept before each write.
int runDictCommand(CommandContext &context);

} // namespace qmcli
