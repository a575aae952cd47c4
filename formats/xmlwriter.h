#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QStringView>

namespace qm {

// Writes the exchange formats' XML as UTF-8 into one buffer, laid out as translation tools lay it
// out: an element a line, indented two spaces a level, text kept on its element's line. Texts are
// escaped so that a reader gives them back exactly (a carriage return as a character reference, which
// a reader would otherwise turn into a line feed). A character XML 1.0 cannot hold at all (most
// control characters, U+FFFE, U+FFFF, half a surrogate pair) is left out and remembered, for the
// caller to refuse the document rather than write a text that would not read back the same.
class XmlWriter {
public:
    // With room reserved for about that many bytes.
    explicit XmlWriter(qsizetype expectedSize = 0);

    // Names are ASCII literals.
    void startElement(QLatin1StringView name);
    void attribute(QLatin1StringView name, QStringView value);
    // Ends the start tag: the element holds text, possibly none (<target></target>).
    void text(QStringView text);
    void textElement(QLatin1StringView name, QStringView text);
    // An element without content ends as <name/>; one with elements inside ends on its own line.
    void endElement();

    // The code of the first character that could not be written, 0 while there is none.
    char32_t unwritableCharacter() const { return m_unwritable; }
    // The document, ended with a line feed, once every element is ended.
    QByteArray finish();

private:
    struct Open {
        QLatin1StringView name;
        bool hasElements = false;
    };
    void closeStartTag();
    void newLine();
    void escaped(QStringView text, bool inAttribute);

    QByteArray m_bytes;
    QList<Open> m_open;
    bool m_startTagOpen = false;
    char32_t m_unwritable = 0;
};

// Refuses a document for the character the writer could not write, in the text named by `where`.
Failure unwritableText(char32_t code, const QString &where);

} // namespace qm
