#include "formats/propertylist.h"
#include "formats/stringsutf8reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Wherever the shortcut answers (its check alone answering the same), the general way must give the
// same map, key for key in the same order.
void compare(const QByteArray &bytes, qm::StringsFileEnd end)
{
    const std::optional<qm::PlistDictionary> shortcut = qm::readStringsFileUtf8(bytes, end);
    if (qm::stringsFileUtf8Reads(bytes, end) != shortcut.has_value())
        std::abort();
    if (!shortcut)
        return;
    const qm::Result<qm::PlistValue> general = qm::readDecodedPropertyList(bytes, end);
    if (!general || !general->isDictionary())
        std::abort();
    const qm::PlistDictionary &expected = general->dictionary();
    if (expected.size() != shortcut->size())
        std::abort();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected.at(i).first != shortcut->at(i).first || !(expected.at(i).second == shortcut->at(i).second))
            std::abort();
    }
}

} // namespace

// The shortcut for UTF-8 strings files against the general way, for both ends of a strings file; a
// text that reads to its end reads the same where the map may stop sooner.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    compare(bytes, qm::StringsFileEnd::AtFirstNonKey);
    compare(bytes, qm::StringsFileEnd::AtEndOfText);
    const qm::Result<qm::PlistValue> whole = qm::readPropertyList(bytes, qm::StringsFileEnd::AtEndOfText);
    if (whole) {
        const qm::Result<qm::PlistValue> platform = qm::readPropertyList(bytes);
        if (!platform || !(*platform == *whole))
            std::abort();
    }
    return 0;
}
