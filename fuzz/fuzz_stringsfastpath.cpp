#include "formats/propertylist.h"
#include "formats/stringsutf8reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The shortcut for UTF-8 strings files against the general way: wherever the shortcut answers, the
// general way must give the same map, key for key in the same order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<qm::PlistDictionary> shortcut = qm::readStringsFileUtf8(bytes);
    if (!shortcut)
        return 0;
    const qm::Result<qm::PlistValue> general = qm::readDecodedPropertyList(bytes);
    if (!general || !general->isDictionary())
        std::abort();
    const qm::PlistDictionary &expected = general->dictionary();
    if (expected.size() != shortcut->size())
        std::abort();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected.at(i).first != shortcut->at(i).first || !(expected.at(i).second == shortcut->at(i).second))
            std::abort();
    }
    return 0;
}
