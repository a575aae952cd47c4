#include "formats/archivedecoder.h"
#include "formats/unarchiver.h"

#include <cstddef>
#include <cstdint>

// The archive reader over any bytes, then the Foundation decoding of every top-level value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qm::Result<qm::ArchivedStream> stream = qm::Unarchiver::readStream(bytes);
    if (!stream)
        return 0;
    for (const qm::ArchivedValue &value : std::as_const(stream->values))
        (void)qm::archivedVariant(value);
    (void)qm::Unarchiver::unarchiveObjectWithData(bytes);
    return 0;
}
