#include "formats/xliffdocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The XLIFF reader, then the writer on whatever it read, and the reader on that.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::XliffDocument> document = qm::readXliff(bytes);
    if (!document.ok())
        return 0;
    const qm::Result<QByteArray> written = qm::xliffData(*document);
    // A decoder of an odd declared encoding can give characters XML cannot hold: refused, never
    // written. Whatever is written reads back the same.
    if (!written.ok())
        return 0;
    const qm::Result<qm::XliffDocument> again = qm::readXliff(*written);
    if (!again.ok() || !(*again == *document))
        std::abort();
    return 0;
}
