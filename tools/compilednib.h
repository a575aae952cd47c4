#pragma once

#include "formats/keyedarchive.h"
#include "platform/result.h"
#include "tools/previouslayout.h"
#include "tools/xibdocument.h"

#include <QByteArray>
#include <QHash>

namespace qm {

// The compiled side of a .nib folder: keyedobjects.nib, the keyed archive the application loads,
// made from the same objects as designable.nib (the archive format holds them under the same keys).

// Which archive object each object element of the designable file is: both are walked from their top
// objects in step, key by key and element by element. Objects that cannot be told apart stay out.
QHash<int, qsizetype> pairCompiledObjects(const XibDocument &designable, const KeyedArchive &archive);

// The compiled nib with new values for some texts of the designable file (index into `texts` ->
// value): the same archive, every other object and reference as it was. A text object that other
// references share is left to them and the changed property gets an object of its own. A failure
// when a changed text has no object in the archive: the compiled nib would keep the old text.
// The geometry of `layout` is taken over in the same way.
Result<QByteArray> localizedCompiledNib(const XibDocument &designable, const QHash<qsizetype, QString> &values,
                                        const PreviousLayout &layout, const QByteArray &keyedObjects);

// The texts of a nib that exists only in compiled form, named as the interface file it was made
// from names them: the designable and compiled sides of another version of the same interface (the
// base language's) are matched with it object for object; texts of objects that find no match are
// counted, not guessed. A failure when nothing matches.
struct CompiledOnlyTexts {
    QList<XibText> texts;
    int unmatched = 0;
};
Result<CompiledOnlyTexts> compiledOnlyTexts(const QByteArray &keyedObjects, const XibDocument &baseDesignable,
                                            const QByteArray &baseKeyedObjects);

} // namespace qm
