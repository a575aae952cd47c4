#pragma once

#include "platform/result.h"
#include "tools/xibdocument.h"

#include <QByteArray>
#include <QString>

namespace qm {

// The file side of the stand-in tools: a .xib file, or a .nib folder that holds its interface as
// designable.nib. A compiled nib (a flat binary file, or a folder without designable.nib) cannot be
// read here and is refused.
Result<XibDocument> readInterfaceFile(const QString &path);

// Writes the localized interface file in the form of the source: a file for a file; for a folder,
// a folder with the new designable.nib and the source's other files copied unchanged (a compiled
// keyedobjects.nib among them cannot be rebuilt here). Nothing is left at the target on failure.
Status writeInterfaceFile(const QString &sourcePath, const QString &targetPath, const QByteArray &xibBytes);

} // namespace qm
