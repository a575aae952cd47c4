#include "formats/textfile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Both readers take any bytes and give a text or none, never a crash; a UTF-16 text has one code
// unit for every two bytes after the byte-order mark.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)qm::textFromFileData(bytes);
    const auto utf16 = qm::stringFromUTF16Data(bytes);
    const bool marked = bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE");
    if (utf16 && utf16->size() != (bytes.size() - (marked ? 2 : 0)) / 2)
        std::abort();
    return 0;
}
