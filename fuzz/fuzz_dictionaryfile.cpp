#include "dictionary/dictionaryfile.h"
#include "formats/stringsfilewriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A dictionary file's bytes: what reads as pairs holds only texts, and the pairs written again read
// back as the same pairs, so that a merge loses none of them. Texts with a lone surrogate (a UTF-16
// file may hold one) have no UTF-8 form and are left out of the comparison.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::PlistDictionary> pairs = qm::DictionaryFile::pairsOfData(bytes);
    if (!pairs)
        return 0;
    bool encodable = true;
    for (const auto &[key, value] : *pairs) {
        if (!value.isString())
            std::abort();
        encodable = encodable && key.isValidUtf16() && value.toString().isValidUtf16();
    }
    if (!encodable)
        return 0;
    const qm::Result<qm::PlistDictionary> back = qm::DictionaryFile::pairsOfData(qm::stringsFileStyleData(*pairs));
    if (!back || !(*back == *pairs))
        std::abort();
    return 0;
}
