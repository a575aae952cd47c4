#include "formats/plisttextreader.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Whether the text can stand between quotes as one string: no quote in it that an escape leaves bare
// and no backslash at its end to escape the closing quote. Otherwise the quotes hold a shorter string
// and what follows it (a comment, say) is something else.
bool standsBetweenQuotes(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'"')
            return false;
        if (text.at(i) == u'\\' && ++i == text.size())
            return false; // the escaped unit, whatever it is, is skipped
    }
    return true;
}

} // namespace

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

    if (!standsBetweenQuotes(text))
        return 0;
    const qm::Result<qm::PlistValue> quoted = qm::readTextPropertyList(u'"' + text + u'"');
    if (!quoted || !quoted->isString() || quoted->toString() != qm::unescapeStringsText(text))
        std::abort();
    return 0;
}
