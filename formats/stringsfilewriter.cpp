#include "formats/stringsfilewriter.h"

#include "platform/files.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Control characters other than the tab are written as escapes: a bare zero, for one, does not read
// back from the file.
bool needsEscape(QChar c)
{
    return c == u'\\' || c == u'"' || (c.unicode() < 0x20 && c != u'\t');
}

// The escape of a character needsEscape() names, written at `out`: its length, at most six.
int escapeOf(char16_t c, char *out)
{
    out[0] = '\\';
    switch (c) {
    case u'\\': out[1] = '\\'; return 2;
    case u'"': out[1] = '"'; return 2;
    case u'\n': out[1] = 'n'; return 2;
    case u'\r': out[1] = 'r'; return 2;
    default: // another control character, below 0x20
        constexpr char digits[] = "0123456789abcdef";
        std::copy_n("U00", 3, out + 1);
        out[4] = digits[c >> 4];
        out[5] = digits[c & 0xF];
        return 6;
    }
}

} // namespace

QString escapeStringsText(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text.toString();
    QString escaped;
    escaped.reserve(text.size() + 8);
    appendEscapedStringsText(escaped, text);
    return escaped;
}

QStringView escapedStringsText(QStringView text, QString &store)
{
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text;
    store = escapeStringsText(text);
    return store;
}

void appendEscapedStringsText(QString &out, QStringView text)
{
    const QChar *run = text.begin(); // the characters since the last escape, appended at once
    for (const QChar *c = text.begin(); c != text.end(); ++c) {
        if (!needsEscape(*c))
            continue;
        out.append(QStringView(run, c));
        run = c + 1;
        char escape[6];
        out.append(QLatin1StringView(escape, escapeOf(c->unicode(), escape)));
    }
    out.append(QStringView(run, text.end()));
}

namespace {

void appendStringsFileLine(QString &text, QStringView key, QStringView value)
{
    text.append(u'"');
    appendEscapedStringsText(text, key);
    text.append(u"\" = \"");
    appendEscapedStringsText(text, value);
    text.append(u"\";\n");
}

// The length of the lines without escapes, which most texts need none of.
qsizetype plainLengthOf(const PlistDictionary &dictionary)
{
    qsizetype length = 0;
    for (const auto &[key, value] : dictionary)
        length += value.isString() ? key.size() + value.text().size() + 8 : 0;
    return length;
}

// At most six bytes a UTF-16 unit (a \U escape), besides the quotes, " = " and ";" and the line feed.
qsizetype maxUtf8LineLength(qsizetype keyLength, qsizetype valueLength)
{
    return 6 * (keyLength + valueLength) + 8;
}

// Whether four UTF-16 units are all ASCII that needs no escape: none at or past 0x80, below a
// space, a backslash or a quote. Past the first test every lane is below 0x80, so that no sum
// carries into the lane beside it.
constexpr bool isPlainAscii(quint64 units)
{
    constexpr quint64 lanes = 0x0001000100010001;
    constexpr quint64 bit7 = 0x80 * lanes;
    if (units & (0xFF80 * lanes))
        return false;
    const quint64 notControl = units + (0x80 - 0x20) * lanes;
    const quint64 notBackslash = (units ^ (u'\\' * lanes)) + 0x7F * lanes;
    const quint64 notQuote = (units ^ (u'"' * lanes)) + 0x7F * lanes;
    return (notControl & notBackslash & notQuote & bit7) == bit7;
}

// The text escaped as appendEscapedStringsText() escapes it, in UTF-8 exactly as toUtf8() encodes
// the escaped text, written at `out`, which has room for maxUtf8LineLength() of it.
char *appendEscapedUtf8(char *out, QStringView text)
{
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    while (c != end) {
        // Four units at once while they are ASCII that needs no escape, as most of a dictionary is.
        while (end - c >= 4) {
            quint64 units;
            std::memcpy(&units, c, sizeof units);
            if (!isPlainAscii(units))
                break;
            for (int i = 0; i < 4; ++i)
                *out++ = char(*c++);
        }
        if (c == end)
            break;
        const char16_t u = *c++;
        if (u < 0x80) {
            if (needsEscape(QChar(u)))
                out += escapeOf(u, out);
            else
                *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && c != end && QChar::isLowSurrogate(*c)) {
            const char32_t point = QChar::surrogateToUcs4(u, *c++);
            *out++ = char(0xF0 | (point >> 18));
            *out++ = char(0x80 | ((point >> 12) & 0x3F));
            *out++ = char(0x80 | ((point >> 6) & 0x3F));
            *out++ = char(0x80 | (point & 0x3F));
        } else {
            // A lone surrogate: whatever toUtf8() makes of it.
            const QByteArray lone = QStringView(c - 1, 1).toUtf8();
            out = std::copy(lone.begin(), lone.end(), out);
        }
    }
    return out;
}

} // namespace

QString stringsFileLine(QStringView key, QStringView value)
{
    QString line;
    line.reserve(key.size() + value.size() + 8);
    appendStringsFileLine(line, key, value);
    return line;
}

QString stringsFileStyleString(const PlistDictionary &dictionary)
{
    QString text;
    text.reserve(plainLengthOf(dictionary));
    for (const auto &[key, value] : dictionary) {
        if (value.isString()) // pairs whose value is not a text are left out
            appendStringsFileLine(text, key, value.text());
    }
    return text;
}

QByteArray stringsFileStyleData(const PlistDictionary &dictionary)
{
    // Each line is escaped and encoded at once, straight into the one buffer: a dictionary of a
    // million pairs is never also held as UTF-16, nor copied piece by piece.
    QByteArray bytes;
    const qsizetype plain = plainLengthOf(dictionary);
    bytes.resize(plain + plain / 8); // room for some letters of two or three bytes
    qsizetype used = 0;
    for (const auto &[key, value] : dictionary) {
        if (!value.isString())
            continue;
        const QString &text = value.text();
        const qsizetype room = maxUtf8LineLength(key.size(), text.size());
        if (used + room > bytes.size())
            bytes.resize(std::max(used + room, bytes.size() + bytes.size() / 2));
        char *const start = bytes.data() + used;
        char *out = start;
        *out++ = '"';
        out = appendEscapedUtf8(out, key);
        out = std::copy_n("\" = \"", 5, out);
        out = appendEscapedUtf8(out, text);
        out = std::copy_n("\";\n", 3, out);
        used += out - start;
    }
    bytes.resize(used);
    return bytes;
}

Status writeToStringsFile(const PlistDictionary &dictionary, const QString &path, bool atomically)
{
    Q_UNUSED(atomically); // every write of the program is atomic
    return writeFileAtomically(path, stringsFileStyleData(dictionary));
}

} // namespace qm
