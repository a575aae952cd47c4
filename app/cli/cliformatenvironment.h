#pragma once

#include "engine/fileformat.h"

#include <QTextStream>

namespace qmcli {

// What the readers and writers are told, from the standard user defaults, with the stand-in tools
// looked for beside the command-line tool.
qm::FormatEnvironment formatEnvironmentFromDefaults();

// Reads a source and, for an interface file read in the background, runs the event loop until its
// entries are in. None when the kind is refused.
std::unique_ptr<qm::LocFile> readSourceFile(const QString &path, const QString &dictionary, const QString &previous);
// The same for a project's file, with the project's environment (its target language among it).
std::unique_ptr<qm::LocFile> readSourceFile(const QString &path, const QString &dictionary, const QString &previous,
                                            const qm::FormatEnvironment &environment);

// What the interface tools said while reading a source, for the user. Each line starts with `prefix`
// ("quillmere-cli read: ").
void printReadNotes(const qm::LocFile &file, const QString &prefix, QTextStream &err);

// The previous version for a source: `previous` itself, or the file of the same name in it when it is
// a folder; empty when none was given.
QString previousVersionFor(const QString &source, const QString &previous);

} // namespace qmcli
