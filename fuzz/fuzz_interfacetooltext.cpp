/*
 * Checks two look-up indexes, both built over the second text, against direct searches of that
 * text, and aborts on the first difference. Entries parsed from the first text supply the keys to
 * look up. The last parse takes the two texts in the opposite order, and its result is dropped, so
 * it only has to finish.
 */
#include "engine/ibtoolformat.h"
#include "engine/interfacetooltext.h"
#include "engine/nibtoolformat.h"
#include "engine/textoperations.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any two texts (split at the first byte 01) as a tool's output and its translated twin: they are cut
// into entries, and every look-up through the indexes equals the plain search of the whole text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\x01');
    const QString text = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString other = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));

    const qm::PreviousVersionIndex previous(other);
    for (const auto &entry : qm::IbtoolFormat::ibtoolParseEntries(text, other, nullptr)) {
        const QString objectID = qm::wordText(entry->objectID());
        const QString wordType = qm::wordText(entry->wordType());
        // The searched key starts with a line feed, so one at the very start of `other` is not
        // found, and the index has to miss it too.
        const qm::Word searched =
            qm::substringFromTo(other, QStringLiteral("\n\"") + objectID + u'.' + wordType + QStringLiteral("\" = \""), u"\";\n");
        if (previous.stringForObjectIDWordType(objectID, wordType) != searched)
            std::abort();
    }

    const qm::ObjectReferenceIndex references(other);
    for (const QString &entryText : qm::nibtoolEntryTexts(text)) {
        qm::Word searched;
        if (const qm::Word reference = qm::substringFromTo(entryText, u"> (", u")")) {
            const qsizetype at = other.indexOf(u'(' + *reference + u')');
            // The range runs from the first place of the reference to the end of the text, not of
            // its entry, so the value may come from a later entry; the index must agree even then.
            if (at >= 0)
                searched = qm::substringFromToInRange(other, u"\" = \"", u"\";\n", at, other.size() - at);
        }
        if (references.localizedWordForEntry(entryText) != searched)
            std::abort();
    }
    (void)qm::NibtoolFormat::parseEntriesWithOriginal(other, text, nullptr);
    return 0;
}
