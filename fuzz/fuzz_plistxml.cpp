#include "formats/plistxmlreader.h"
#include "formats/propertylist.h"

#include <cstddef>
#include <cstdint>

// The XML form, then the writer on whatever it read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::PlistValue> value = qm::readXmlPropertyList(QString::fromUtf8(bytes));
    if (value.ok())
        (void)qm::xmlPropertyListData(*value);
    return 0;
}
