#pragma once

#include "platform/result.h"
#include "tools/xibdocument.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace qm {

// The file side of the stand-in tools: a .xib file, or a .nib folder that holds its interface as
// designable.nib. A compiled nib (a flat binary file, or a folder without designable.nib) cannot be
// read here and is refused.
// A file whose localizable texts all sit on objects without an object ID is refused as well.
Result<XibDocument> readInterfaceFile(const QString &path);
// What the tools print about texts they had to leave out; empty when there are none.
QString leftOutWarning(const XibDocument &document);

// Writes the localized interface file, the document with new values for some of its texts (index
// into `texts` -> value), in the form of the source: a file for a file; for a folder, a folder with
// the new designable.nib, a keyedobjects.nib compiled in the same way with the same texts, and the
// source's other files copied unchanged. Nothing is left at the target on failure.
Status writeInterfaceFile(const QString &sourcePath, const QString &targetPath, const XibDocument &document,
                          const QHash<qsizetype, QString> &values);

} // namespace qm
