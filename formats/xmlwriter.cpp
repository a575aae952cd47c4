/*
 * Builds an XML document by appending to one byte buffer, with a stack of open elements that gives
 * the indentation and the names for the end tags. A start tag is left without its closing bracket
 * until text, a child or the element's end arrives, so attributes have to follow startElement
 * directly. Text and attribute values both go through escaped, which also records what XML cannot
 * hold. finish comes last, since it gives the buffer away.
 */
#include "formats/xmlwriter.h"

#include <QChar>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The most one UTF-16 code unit becomes: "&quot;".
constexpr qsizetype kMostBytesPerUnit = 6;

// Copies without the terminating zero and returns the new end; the caller must have made room.
char *put(char *out, const char *literal)
{
    while (*literal)
        *out++ = *literal++;
    return out;
}

} // namespace

XmlWriter::XmlWriter(qsizetype expectedSize)
{
    m_bytes.reserve(expectedSize + 64);
    // No line feed here, because startElement puts one before the root as well.
    m_bytes.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

void XmlWriter::closeStartTag()
{
    if (m_startTagOpen) {
        m_bytes.append('>');
        m_startTagOpen = false;
    }
}

void XmlWriter::newLine()
{
    static constexpr char kLineAndIndent[] = "\n                                ";
    // Two levels deep this is 4, so 5 bytes are appended: the line feed and four spaces. Deeper
    // levels than the literal covers take the other branch.
    const qsizetype indent = 2 * m_open.size();
    if (indent < qsizetype(sizeof kLineAndIndent) - 1) {
        m_bytes.append(kLineAndIndent, indent + 1);
    } else {
        m_bytes.append('\n');
        m_bytes.append(indent, ' ');
    }
}

void XmlWriter::startElement(QLatin1StringView name)
{
    closeStartTag();
    if (!m_open.isEmpty())
        m_open.last().hasElements = true;
    // Called before the element joins the stack, so that only its ancestors count: the root gets
    // no indent, its child two spaces.
    newLine();
    m_bytes.append('<').append(name.data(), name.size());
    m_open.append({name});
    m_startTagOpen = true;
}

void XmlWriter::attribute(QLatin1StringView name, QStringView value)
{
    m_bytes.append(' ').append(name.data(), name.size()).append("=\"");
    escaped(value, true);
    m_bytes.append('"');
}

void XmlWriter::text(QStringView text)
{
    closeStartTag();
    escaped(text, false);
}

void XmlWriter::textElement(QLatin1StringView name, QStringView text)
{
    startElement(name);
    this->text(text);
    endElement();
}

void XmlWriter::endElement()
{
    // Taken off the stack first, so that newLine lines the end tag up with its start tag. An
    // element must be open.
    const Open element = m_open.takeLast();
    if (m_startTagOpen) {
        m_bytes.append("/>");
        m_startTagOpen = false;
        return;
    }
    // An element holding just text gets no line break, which would read back as part of the text.
    if (element.hasElements)
        newLine();
    m_bytes.append("</").append(element.name.data(), element.name.size()).append('>');
}

QByteArray XmlWriter::finish()
{
    while (!m_open.isEmpty())
        endElement();
    m_bytes.append('\n');
    return std::move(m_bytes);
}

// Makes room for the worst case once, writes through a raw pointer and cuts off the rest. "a<é"
// reserves 18 bytes and keeps 1 + 4 + 2 = 7. Nothing may append to m_bytes in between, as that
// could move the buffer under the pointer.
void XmlWriter::escaped(QStringView text, bool inAttribute)
{
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + kMostBytesPerUnit * text.size());
    char *out = m_bytes.data() + start;
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (c >= 0x20 && c < 0x80) {
            switch (c) {
            case u'<': out = put(out, "&lt;"); break;
            case u'>': out = put(out, "&gt;"); break;
            case u'&': out = put(out, "&amp;"); break;
            case u'"': out = put(out, "&quot;"); break;
            default: *out++ = char(c); break;
            }
        } else if (c < 0x20) {
            switch (c) {
            case u'\r': out = put(out, "&#13;"); break;
            // A parser turns a literal line feed or tab in an attribute value into a space, hence
            // the references there.
            case u'\n': out = put(out, inAttribute ? "&#10;" : "\n"); break;
            case u'\t': out = put(out, inAttribute ? "&#9;" : "\t"); break;
            default:
                if (!m_unwritable)
                    m_unwritable = c;
                break;
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            // The increment consumes the low half too. D83D DE00 is U+1F600 and becomes F0 9F 98
            // 80.
            const char32_t code = QChar::surrogateToUcs4(c, units[++i]);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            // Complete pairs were taken by the branch above, so a surrogate here stands alone and
            // has no UTF-8 form.
            if (!m_unwritable)
                m_unwritable = c;
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    m_bytes.truncate(out - m_bytes.data());
}

Failure unwritableText(char32_t code, const QString &where)
{
    // Both arguments go into one arg call, so a "%2" inside the unit's name is not replaced. Code
    // 0xB is shown as U+000B.
    return failure(Failure::Kind::Unsupported,
                   u"the text of %1 holds the character U+%2, which an XML file cannot hold"_s.arg(
                       where, QString::number(quint32(code), 16).toUpper().rightJustified(4, u'0')));
}

} // namespace qm
