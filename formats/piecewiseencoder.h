#pragma once

#include "formats/textfile.h"

#include <QByteArray>
#include <QString>

namespace qm {

// A long text encoded as it is made, a piece at a time, so that a file of a million lines never
// stands whole as UTF-16 beside its bytes. The bytes are exactly encodedText() of the whole text.
// UTF-16 is rare: kept whole and encoded at the end.
class PiecewiseEncoder {
public:
    PiecewiseEncoder(TextEncoding encoding, qsizetype expectedLength);

    // Where the next characters go.
    QString &text() { return m_text; }
    // Only right after an ASCII character, so that no surrogate pair is ever cut in two: each piece
    // then encodes exactly as it does within the whole text.
    void encodeWhenFull()
    {
        if (m_encoding == TextEncoding::Utf8 && m_text.size() >= kPiece)
            encodePiece();
    }
    bool isEmpty() const { return m_text.isEmpty() && m_bytes.isEmpty(); }
    // Whether the last character is a line feed or a carriage return.
    bool endsWithLineBreak() const;
    QByteArray takeBytes();

private:
    static constexpr qsizetype kPiece = 1 << 15;

    void encodePiece();

    const TextEncoding m_encoding;
    QString m_text;
    QByteArray m_bytes;
};

} // namespace qm
