#include "formats/tmxdocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The TMX reader, then the writer on whatever it read, and the reader on that.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::TmxDocument> memory = qm::readTmx(bytes);
    if (!memory.ok())
        return 0;
    const qm::Result<QByteArray> written = qm::tmxData(*memory);
    // A decoder of an odd declared encoding can give characters XML cannot hold: refused, never
    // written. Whatever is written reads back the same.
    if (!written.ok())
        return 0;
    const qm::Result<qm::TmxDocument> again = qm::readTmx(*written);
    if (!again.ok() || !(*again == *memory))
        std::abort();
    return 0;
}
