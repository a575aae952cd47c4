#include "formats/plistbinaryreader.h"
#include "formats/propertylist.h"

#include <cstddef>
#include <cstdint>

// The binary form; the header is forced so that the fuzzer spends its time past the first check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!bytes.startsWith("bplist0"))
        bytes.prepend("bplist00");
    const std::optional<qm::Result<qm::PlistValue>> value = qm::readBinaryPropertyList(bytes);
    if (value && value->ok())
        (void)qm::xmlPropertyListData(value->value());
    return 0;
}
