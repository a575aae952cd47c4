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

// The XLIFF of an exchange file: a .xliff (or .xlf) file, or the one XLIFF of a .xcloc folder's
// "Localized Contents". A file past the size the reader takes is refused before it is read.
Result<XliffDocument> readXliffAtPath(const QString &path);

} // namespace qm
