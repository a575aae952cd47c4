#include "formats/piecewiseencoder.h"

namespace qm {

PiecewiseEncoder::PiecewiseEncoder(TextEncoding encoding, qsizetype expectedLength)
    : m_encoding(encoding)
{
    if (encoding == TextEncoding::Utf8) {
        m_bytes.reserve(expectedLength + 3 * kPiece);
        m_text.reserve(2 * kPiece);
    } else {
        m_text.reserve(expectedLength);
    }
}

bool PiecewiseEncoder::endsWithLineBreak() const
{
    if (!m_text.isEmpty())
        return m_text.endsWith(u'\n') || m_text.endsWith(u'\r');
    // In UTF-8 both are bytes of their own, never part of another character.
    return m_bytes.endsWith('\n') || m_bytes.endsWith('\r');
}

QByteArray PiecewiseEncoder::takeBytes()
{
    if (m_encoding != TextEncoding::Utf8)
        return encodedText(m_text, m_encoding);
    encodePiece();
    return std::move(m_bytes);
}

void PiecewiseEncoder::encodePiece()
{
    // toUtf8() rather than an encoder object: it writes a lone surrogate as the whole text's
    // conversion does.
    m_bytes.append(QStringView(m_text).toUtf8());
    m_text.resize(0); // keeps its room for the next piece
}

} // namespace qm
