#pragma once

#include "platform/result.h"

#include <QString>
#include <QStringList>

namespace qm {

// What the two interface-tool formats share: the kind test and a blocking run that says which tool
// failed and how.

// "nib", "xib" or "storyboard", compared exactly.
bool isInterfaceFilePath(const QString &path);

// Runs the tool to its end and gives what it said on its error stream (warnings of a run that went
// well), for the user. A failure names the tool and says why: it could not be started, it crashed, or
// it exited with a status other than 0 (with the first line of what it wrote on its error stream).
Result<QString> runInterfaceTool(const QString &program, const QStringList &arguments, const QString &workingFolder);
// The message of a failed run, for a file's initError.
QString toolFailureText(const QString &program, int exitCode, bool crashed, const QByteArray &standardError);

} // namespace qm
