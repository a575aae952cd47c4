#include "formats/xliffdocument.h"

#include <cstddef>
#include <cstdint>

// The XLIFF reader, then the writer on whatever it read, and the reader again on that.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::XliffDocument> document = qm::readXliff(bytes);
    if (document.ok())
        (void)qm::readXliff(qm::xliffData(*document));
    return 0;
}
