#pragma once

#include <QStringView>
#include <QTextStream>

namespace qm {
class LocFile;
}

namespace qmcli {

// A previous version or dictionary that is there but does not parse stops a command, each named with
// its path, line and column, unless --force says to go on without it. True when the command may go on.
bool mayGoOnDespiteUnreadableInputs(const qm::LocFile &file, bool force, QStringView command, QTextStream &err);

// The previous version's translations that the base file lacks, which the localized file keeps:
// their count and each pair, indented by `indent`. Nothing when there are none.
void printObsoletePairs(const qm::LocFile &file, QTextStream &out, QStringView indent = {});

} // namespace qmcli
