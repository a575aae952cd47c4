#include "formats/plisttextreader.h"
#include "formats/propertylist.h"

#include <cstddef>
#include <cstdint>

// The old-style text form on its own (no XML attempt first), then the full reader on the raw bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::PlistValue> value = qm::readTextPropertyList(QString::fromUtf8(bytes));
    if (value.ok())
        (void)qm::xmlPropertyListData(*value);
    (void)qm::readPropertyList(bytes);
    return 0;
}
