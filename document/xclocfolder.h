#pragma once

#include "formats/xliffdocument.h"
#include "platform/result.h"

#include <QString>

namespace qm {

class MyDocument;

// Xcode's localization catalog, a folder "<code>.xcloc": contents.json, "Localized Contents/<target
// code>.xliff" and the source files in "Source Contents/" at their places in the bundle. Written whole
// beside the target and then moved into place, so a failed write leaves what was there.
Status writeXcloc(const MyDocument &document, const QString &folder, const QString &toolVersion);
// The project as an exchange file: a localization catalog for a path ending in .xcloc, else one
// XLIFF file, written atomically. A text XML cannot hold fails the export and writes nothing.
Status writeExchangeFile(const MyDocument &document, const QString &path, const QString &toolVersion);

// The XLIFF of an exchange file: a .xliff (or .xlf) file, or the one XLIFF of a .xcloc folder's
// "Localized Contents". A file past the size the reader takes is refused before it is read.
Result<XliffDocument> readXliffAtPath(const QString &path);

} // namespace qm
