#include "formats/plisttextreader.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any text, escaped for a strings file, reads back as itself, and the unescaping of a text agrees
// with the reader wherever the text can stand between quotes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString escaped = qm::escapeStringsText(text);
    if (qm::unescapeStringsText(escaped) != text)
        std::abort();
    qm::PlistDictionary map;
    map.insert(text, qm::PlistValue(text));
    const qm::Result<qm::PlistValue> back = qm::readPropertyList(qm::stringsFileStyleData(map));
    if (!back || !back->isDictionary() || back->dictionary() != map)
        std::abort();

    const QString unescaped = qm::unescapeStringsText(text);
    const qm::Result<qm::PlistValue> quoted = qm::readTextPropertyList(u'"' + text + u'"');
    if (quoted && quoted->isString() && quoted->toString() != unescaped)
        std::abort();
    return 0;
}
