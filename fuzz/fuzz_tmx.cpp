#include "formats/tmxdocument.h"

#include <cstddef>
#include <cstdint>

// The TMX reader, then the writer on whatever it read, and the reader again on that.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::TmxDocument> memory = qm::readTmx(bytes);
    if (memory.ok())
        (void)qm::readTmx(qm::tmxData(*memory));
    return 0;
}
