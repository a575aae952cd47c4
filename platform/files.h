#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

// Every write the program makes: the bytes go to a side file beside the target, reach the disk, and
// only then replace the target, so that a failed write (a full disk, a size limit, a killed process)
// leaves whatever was at the path as it was. Every step is checked; a failure gives the system's
// reason ("No space left on device").
Status writeFileAtomically(const QString &path, const QByteArray &bytes);
// Whether a name is one of those side files, left behind by a process killed in mid-write.
bool isTemporaryFileName(const QString &name);
// What every temporary name of this process starts with (hidden, and naming the process), for
// temporary files and folders made by other means.
QString temporaryNamePrefix();
// The template of a QTemporaryDir of ours in `folder` (the system's temporary folder when empty),
// under such a name.
QString temporaryFolderTemplate(const QString &folder = QString());
// Removes from the folder the temporary files and folders of ours whose process no longer runs (a run
// killed in mid-write); those of a running process, and every other name, stay.
void removeLeftoversIn(const QString &folder);
// The names in the folder that do not read as UTF-8, which no path of the program can name; each as
// the user would type it, a byte outside UTF-8 as \xNN.
QStringList namesOutsideTheFileNameEncoding(const QString &folder);
// A free path beside `target` under such a hidden name, with the target's extension (which a tool may
// go by), for a file or folder made elsewhere that will replace the target.
QString temporaryPathBeside(const QString &target);
// Puts what is at `replacement` in place of whatever is at `target`, a file or a folder either way. A
// file over a file is one rename; with a folder the two swap names in one step where the file system
// can, else the old item steps aside first, is put back when the move fails; it is removed after.
Status replaceItemAtPath(const QString &target, const QString &replacement);

// The bytes of a regular file; a folder, a missing path or a read error is a failure.
Result<QByteArray> readFile(const QString &path);
// Whether a regular file is at the path holding exactly these bytes, compared a block at a time
// so that no second copy of a large file is made.
bool fileHoldsExactly(const QString &path, const QByteArray &bytes);

// Whether anything is at the path (a symbolic link counts by what it points to).
bool fileExistsAtPath(const QString &path);
bool folderExistsAtPath(const QString &path);

// Whether `path`, with every link on it resolved (its last part too, and a link that points at nothing),
// lies inside `folder`, resolved the same way. A write through a link out of a downloaded bundle could
// otherwise replace any file of the user's.
bool resolvesInside(const QString &path, const QString &folder);

// Removes whatever is at the path: a file, or a folder with everything in it. A symbolic link is
// removed itself, never what it points to. Nothing at the path is no failure.
Status removeItemAtPath(const QString &path);

// Copies a file, or a folder with everything in it, to target, which must not exist yet. Symbolic
// links are not followed into: a folder's links are left out.
Status copyItemAtPath(const QString &source, const QString &target);

// Creates the folder and any missing folders above it; an existing folder is no failure.
Status createFolderAtPath(const QString &path);

// The names in a folder, one level deep, hidden ones included, sorted by name.
Result<QStringList> contentsOfFolderAtPath(const QString &path);

} // namespace qm
