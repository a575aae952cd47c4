#include "formats/keyedarchive.h"

#include <cstddef>
#include <cstdint>

// A compiled nib: every object's class, references, elements and text asked for, as the nib
// localization walks them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::KeyedArchive> archive = qm::KeyedArchive::fromData(bytes);
    if (!archive)
        return 0;
    (void)archive->top(QStringLiteral("IB.objectdata"));
    for (qsizetype i = 0; i < archive->size(); ++i) {
        (void)archive->className(i);
        (void)archive->text(i);
        (void)archive->elements(i);
        for (const auto &[key, value] : archive->object(i).dictionary())
            (void)archive->reference(i, key);
    }
    return 0;
}
