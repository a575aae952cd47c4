#include "formats/plistbinaryreader.h"
#include "formats/plistbinarywriter.h"
#include "formats/propertylist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Whatever the readers take, the binary writer writes so that the binary reader gives it back: the
// value read again writes the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::PlistValue> value = qm::readPropertyList(bytes);
    if (!value)
        return 0;
    const QByteArray written = qm::binaryPropertyListData(*value);
    const std::optional<qm::Result<qm::PlistValue>> back = qm::readBinaryPropertyList(written);
    if (!back || !back->ok() || qm::binaryPropertyListData(back->value()) != written)
        std::abort();
    return 0;
}
