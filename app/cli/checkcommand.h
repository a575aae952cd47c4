#pragma once

#include "app/cli/clicommand.h"

#include <QList>

namespace qm {
class LocFile;
}

namespace qmcli {

// quillmere-cli check FILE... [--dictionary D] [--previous P]: the translations that would break the
// localized program, one line a problem, and 1 when any is an error, so that a release build can
// refuse the localization.
int runCheckCommand(CommandContext &context);

// quillmere-cli project check PROJECT: the same for every file of a project.
int runProjectCheck(CommandContext &context);

// One line a problem ("FILE: KEY: error|warning: kind: message: BASE -> TRANSLATION") and a summary
// line; gives the number of errors.
qsizetype printProblems(const QList<const qm::LocFile *> &files, QTextStream &out);

} // namespace qmcli
