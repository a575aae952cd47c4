#pragma once

#include "platform/result.h"
#include "tools/compilednib.h"
#include "tools/previouslayout.h"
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
// A .nib folder without a designable.nib to read (none, or an empty one) but with its compiled form.
bool isCompiledOnlyNib(const QString &path);
// The texts of a .nib folder that holds only its compiled form, named by the .nib folder of another
// language of the same interface (with its designable.nib). A failure when either cannot be read or
// the two do not match at all.
Result<CompiledOnlyTexts> readCompiledOnlyTexts(const QString &path, const QString &namingPath);

// For a .nib folder whose compiled form is not a keyed archive (the newer binary form), which is
// copied as it is: what the tools print, since the application then shows the base language.
QString uncompiledWarning(const QString &sourcePath);

// What the tools print about texts they had to leave out; empty when there are none.
QString leftOutWarning(const XibDocument &document);

// Writes the localized interface file, the document with new values for some of its texts (index
// into `texts` -> value) and the layout of a previous localized version, in the form of the source: a
// file for a file; for a folder, a folder with the new designable.nib, a keyedobjects.nib compiled in
// the same way with the same texts, and the source's other files copied unchanged. Nothing is left at
// the target on failure.
Status writeInterfaceFile(const QString &sourcePath, const QString &targetPath, const XibDocument &document,
                          const QHash<qsizetype, QString> &values, const PreviousLayout &layout = {});

} // namespace qm
