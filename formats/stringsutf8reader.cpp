#include "formats/stringsutf8reader.h"

#include "formats/hexdigit.h"
#include "formats/plisttextreader.h"
#include "formats/utf8sequence.h"

#include <QtAlgorithms>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

namespace {

bool isAsciiWhiteSpace(uchar c)
{
    return (c >= 0x09 && c <= 0x0D) || c == ' ';
}

char16_t *appendCodePoint(char32_t code, char16_t *out)
{
    if (code > 0xFFFF) {
        *out++ = QChar::highSurrogate(code);
        *out++ = QChar::lowSurrogate(code);
    } else {
        *out++ = char16_t(code);
    }
    return out;
}

// Widens the ASCII bytes of [p, end) into out up to the first backslash or byte above 0x7F, and
// says where it stopped.
const uchar *copyAscii(const uchar *p, const uchar *end, char16_t *&out)
{
#if defined(__SSE2__)
    const __m128i backslashes = _mm_set1_epi8('\\');
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 16; p += 16, out += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const uint stops = uint(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, backslashes), bytes)));
        if (stops != 0) {
            const uint run = qCountTrailingZeroBits(stops);
            out = std::copy(p, p + run, out);
            return p + run;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; p < end && *p < 0x80 && *p != '\\'; ++p)
        *out++ = *p;
    return p;
}

// Whether [p, end) is well-formed; a line or paragraph separator counts as not, where asked (it would
// end a line comment).
bool isWellFormed(const uchar *p, const uchar *end, bool refuseLineSeparators = false)
{
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        char32_t code = 0;
        const int length = utf8SequenceAt(p, end, code);
        if (length == 0 || (refuseLineSeparators && (code == 0x2028 || code == 0x2029)))
            return false;
        p += length;
    }
    return true;
}

// The first a or b in [p, end), or end; ascii turns false when a byte above 0x7F comes before it.
// Sixteen bytes at a time where SSE2 is there: quoted strings and comments are most of the file.
const uchar *findEither(const uchar *p, const uchar *end, uchar a, uchar b, bool &ascii)
{
#if defined(__SSE2__)
    const __m128i as = _mm_set1_epi8(char(a));
    const __m128i bs = _mm_set1_epi8(char(b));
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const uint found = uint(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, as), _mm_cmpeq_epi8(bytes, bs))));
        const uint high = uint(_mm_movemask_epi8(bytes));
        if (found != 0) {
            const uint first = qCountTrailingZeroBits(found);
            if ((high & ((1u << first) - 1)) != 0)
                ascii = false;
            return p + first;
        }
        if (high != 0)
            ascii = false;
    }
#endif
    for (; p < end && *p != a && *p != b; ++p) {
        if (*p >= 0x80)
            ascii = false;
    }
    return p;
}

// Every step answers false for what it leaves to the general reader: an error, a construct it does
// not read, a byte outside a string or comment that is not ASCII (it may be a line separator or a
// stray mark), or a sequence that is not well-formed (the A9 exception included).
class StringsParser {
public:
    StringsParser(const uchar *begin, const uchar *end, StringsFileEnd stringsFileEnd)
        : m_pos(begin)
        , m_end(end)
        , m_stringsFileEnd(stringsFileEnd)
    {
    }

    // The map, or none where the general reader is left to answer. Without `entries` the text is only
    // checked: an empty map stands for a text that reads.
    std::optional<PlistDictionary> parse(QList<PlistDictionary::Entry> *entries);

private:
    bool atEnd() const { return m_pos >= m_end; }
    bool canStartString() const
    {
        return !atEnd() && (*m_pos == '"' || *m_pos == '\'' || isUnquotedStringCharacter(*m_pos));
    }

    bool skipWhiteSpaceAndComments();
    // Without `text` a string is checked and not kept.
    bool parseString(QString *text);
    bool parseQuoted(QString *text);
    bool parseEscape(const uchar *&p, const uchar *close, char16_t *&out) const;
    bool parseValueAndSemicolon(QString *text);

    const uchar *m_pos;
    const uchar *const m_end;
    const StringsFileEnd m_stringsFileEnd;
    QString m_scratch; // where a checked text with escapes is decoded, reused
};

std::optional<PlistDictionary> StringsParser::parse(QList<PlistDictionary::Entry> *entries)
{
    if (!skipWhiteSpaceAndComments())
        return std::nullopt;
    if (atEnd())
        return PlistDictionary(); // only comments and white space
    QString key;
    QString *const keyText = entries ? &key : nullptr;
    if (!canStartString() || !parseString(keyText) || !skipWhiteSpaceAndComments() || atEnd())
        return std::nullopt; // another kind of list, or one string alone
    if (entries)
        entries->reserve((m_end - m_pos) / 32); // a pair is rarely shorter; never more than the text
    for (;;) {
        if (atEnd())
            return std::nullopt;
        if (*m_pos == ';') { // the shorthand "key"; for "key" = "key";
            ++m_pos;
            if (entries) {
                PlistValue value(key);
                entries->emplaceBack(std::move(key), std::move(value));
            }
        } else if (*m_pos == '=') {
            ++m_pos;
            QString text;
            if (!parseValueAndSemicolon(entries ? &text : nullptr))
                return std::nullopt;
            if (entries)
                entries->emplaceBack(std::move(key), PlistValue(std::move(text)));
        } else {
            return std::nullopt;
        }
        if (!skipWhiteSpaceAndComments())
            return std::nullopt;
        if (!canStartString())
            break;
        if (!parseString(keyText) || !skipWhiteSpaceAndComments())
            return std::nullopt;
    }
    // The map ends at what cannot start a key. The rest is dropped, but it is decoded all the same.
    if (m_stringsFileEnd == StringsFileEnd::AtEndOfText && !atEnd())
        return std::nullopt;
    if (!isWellFormed(m_pos, m_end))
        return std::nullopt;
    return entries ? PlistDictionary::fromEntries(std::move(*entries)) : PlistDictionary();
}

bool StringsParser::skipWhiteSpaceAndComments()
{
    while (m_pos < m_end) {
        const uchar c = *m_pos;
        if (isAsciiWhiteSpace(c)) {
            ++m_pos;
        } else if (c == '/' && m_pos + 1 < m_end && m_pos[1] == '/') {
            m_pos += 2;
            bool ascii = true;
            const uchar *stop = findEither(m_pos, m_end, '\n', '\r', ascii);
            if (!ascii && !isWellFormed(m_pos, stop, true))
                return false;
            m_pos = stop;
        } else if (c == '/' && m_pos + 1 < m_end && m_pos[1] == '*') {
            m_pos += 2;
            const uchar *start = m_pos;
            bool ascii = true;
            for (;;) {
                m_pos = findEither(m_pos, m_end, '*', '*', ascii);
                if (m_pos == m_end)
                    return false; // unclosed: the general reader says so
                if (m_pos + 1 < m_end && m_pos[1] == '/')
                    break;
                ++m_pos;
            }
            if (!ascii && !isWellFormed(start, m_pos))
                return false;
            m_pos = m_pos < m_end ? m_pos + 2 : m_end;
        } else {
            return c < 0x80;
        }
    }
    return true;
}

// After the equals sign.
bool StringsParser::parseValueAndSemicolon(QString *text)
{
    if (!skipWhiteSpaceAndComments() || !canStartString() || !parseString(text) || !skipWhiteSpaceAndComments())
        return false;
    if (atEnd() || *m_pos != ';')
        return false;
    ++m_pos;
    return true;
}

bool StringsParser::parseString(QString *text)
{
    if (*m_pos == '"' || *m_pos == '\'')
        return parseQuoted(text);
    const uchar *start = m_pos;
    while (m_pos < m_end && isUnquotedStringCharacter(*m_pos))
        ++m_pos;
    if (text)
        *text = QString::fromLatin1(reinterpret_cast<const char *>(start), m_pos - start);
    return true;
}

bool StringsParser::parseQuoted(QString *text)
{
    const uchar quote = *m_pos++;
    // Find the closing quote first: the text is then built once.
    const uchar *close = m_pos;
    bool ascii = true;
    bool escaped = false;
    for (;;) {
        close = findEither(close, m_end, quote, '\\', ascii);
        if (close == m_end)
            return false;
        if (*close == quote)
            break;
        if (++close == m_end)
            return false;
        escaped = true;
        ascii = ascii && *close < 0x80;
        ++close; // the escaped byte, which may be the quote
    }
    const qsizetype length = close - m_pos;
    if (!escaped && ascii) { // the common case
        if (text)
            *text = QString::fromLatin1(reinterpret_cast<const char *>(m_pos), length);
        m_pos = close + 1;
        return true;
    }
    // UTF-16 never takes more units than UTF-8 bytes. A kept text gets exactly its room (resize()
    // would leave room to grow in each of a million texts); a checked one reuses the scratch.
    if (text)
        *text = QString(length, Qt::Uninitialized);
    else
        m_scratch.resize(length);
    QString &decoded = text ? *text : m_scratch;
    char16_t *begin = reinterpret_cast<char16_t *>(decoded.data());
    char16_t *out = begin;
    const uchar *p = m_pos;
    while ((p = copyAscii(p, close, out)) < close) {
        if (*p == '\\') {
            if (!parseEscape(++p, close, out))
                return false;
            continue;
        }
        char32_t code = 0;
        const int sequence = utf8SequenceAt(p, close, code);
        if (sequence == 0)
            return false;
        out = appendCodePoint(code, out);
        p += sequence;
    }
    decoded.truncate(out - begin);
    m_pos = close + 1;
    return true;
}

// After the backslash; at least one byte follows before close, which is the closing quote and so
// stops every run of digits.
bool StringsParser::parseEscape(const uchar *&p, const uchar *close, char16_t *&out) const
{
    const uchar c = *p++;
    switch (c) {
    case 'a': *out++ = 0x07; return true;
    case 'b': *out++ = 0x08; return true;
    case 'f': *out++ = 0x0C; return true;
    case 'n': *out++ = 0x0A; return true;
    case 'r': *out++ = 0x0D; return true;
    case 't': *out++ = 0x09; return true;
    case 'v': *out++ = 0x0B; return true;
    case 'U': {
        // Up to four hex digits, as many as come; none gives U+0000.
        char16_t unit = 0;
        for (int i = 0; i < 4 && p < close && hexDigitValue(*p) >= 0; ++i)
            unit = char16_t(unit * 16 + hexDigitValue(*p++));
        *out++ = unit;
        return true;
    }
    default:
        break;
    }
    if (c >= '0' && c <= '7') {
        unsigned byte = c - '0';
        for (int i = 1; i < 3 && p < close && *p >= '0' && *p <= '7'; ++i)
            byte = byte * 8 + (*p++ - '0');
        byte &= 0xFF;
        if (byte >= 0x80)
            return false; // a NeXTSTEP character: the general reader has the table
        *out++ = char16_t(byte);
        return true;
    }
    if (c >= 0x80) { // an escaped non-ASCII character is itself
        char32_t code = 0;
        const int length = utf8SequenceAt(p - 1, close, code);
        if (length == 0)
            return false;
        out = appendCodePoint(code, out);
        p += length - 1;
        return true;
    }
    *out++ = c; // \" \' \\, a real line break, and every unknown escape: the character itself
    return true;
}

} // namespace

namespace {

// The parser over the bytes after a UTF-8 mark, or none for what the general reader refuses at once
// (an empty file) or reads in another encoding: UTF-16 and UTF-32 (marks, or a zero byte in the first
// two). XML starts with "<", which cannot start a key.
std::optional<StringsParser> parserFor(QByteArrayView bytes, StringsFileEnd end)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    if (size == 0 || (size > 2 && (b[0] == 0 || b[1] == 0 || b[0] == 0xFF || b[0] == 0xFE)))
        return std::nullopt;
    const qsizetype start = size > 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
    return StringsParser(b + start, b + size, end);
}

} // namespace

std::optional<PlistDictionary> readStringsFileUtf8(QByteArrayView bytes, StringsFileEnd end)
{
    std::optional<StringsParser> parser = parserFor(bytes, end);
    QList<PlistDictionary::Entry> entries;
    return parser ? parser->parse(&entries) : std::nullopt;
}

bool stringsFileUtf8Reads(QByteArrayView bytes, StringsFileEnd end)
{
    std::optional<StringsParser> parser = parserFor(bytes, end);
    return parser && parser->parse(nullptr).has_value();
}

} // namespace qm
