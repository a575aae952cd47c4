#include "dictionary/glossary.h"

#include <QByteArray>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any text gives sets, never a crash; a text that was found is never empty, and holds a "<" only as a
// reference decoded ("&lt;", "&#x3C;"), since it ends at the next one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return 0;
    for (const qm::GlossarySet &set : qm::readGlossarySets(text)) {
        for (const qm::Word &part : {set.base, set.translation}) {
            if (part && (part->isEmpty() || (part->contains(u'<') && !text.contains(u'&'))))
                std::abort();
        }
        for (const qm::Word &language : {set.baseLanguage, set.translationLanguage}) {
            if (language && (language->isEmpty() || language->contains(u'"')))
                std::abort();
        }
    }
    return 0;
}
