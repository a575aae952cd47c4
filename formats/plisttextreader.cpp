#include "formats/plisttextreader.h"

#include "formats/hexdigit.h"
#include "formats/textposition.h"

#include <QtAlgorithms>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Octal escapes name a byte of the NeXTSTEP character set, not Latin-1: \351 is Ø.
constexpr char16_t NextStepUpperHalf[128] = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7, // 80
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // 88
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9, // 90
    0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00B5, 0x00D7, 0x00F7, // 98
    0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192, 0x00A7, // A0
    0x00A4, 0x2019, 0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02, // A8
    0x00AE, 0x2013, 0x2020, 0x2021, 0x00B7, 0x00A6, 0x00B6, 0x2022, // B0
    0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF, // B8
    0x00B9, 0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, // C0
    0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD, 0x02DB, 0x02C7, // C8
    0x2014, 0x00B1, 0x00BC, 0x00BD, 0x00BE, 0x00E0, 0x00E1, 0x00E2, // D0
    0x00E3, 0x00E4, 0x00E5, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, // D8
    0x00EC, 0x00C6, 0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1, // E0
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5, // E8
    0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB, 0x0131, 0x00FC, 0x00FD, // F0
    0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF, 0x0000, 0x0000, // F8
};

constexpr int MaxDepth = 512;

bool isWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == u' ' || c == 0x2028 || c == 0x2029;
}

bool isDataWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// The first of a or b in [p, end), or end. Eight units at a time where SSE2 is there: quoted
// strings and comments are most of a strings file.
const char16_t *findEither(const char16_t *p, const char16_t *end, char16_t a, char16_t b)
{
#if defined(__SSE2__)
    const __m128i as = _mm_set1_epi16(short(a));
    const __m128i bs = _mm_set1_epi16(short(b));
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, as), _mm_cmpeq_epi16(units, bs)));
        if (found != 0)
            return p + qCountTrailingZeroBits(uint(found)) / 2;
    }
#endif
    while (p < end && *p != a && *p != b)
        ++p;
    return p;
}

// LF, CR and CR LF each count as one.
int lineBreaksBetween(const char16_t *from, const char16_t *to)
{
    int breaks = 0;
    for (const char16_t *p = from; p < to; ++p) {
        if (*p == u'\n' || *p == 0x2028 || *p == 0x2029 || (*p == u'\r' && (p + 1 == to || p[1] != u'\n')))
            ++breaks;
    }
    return breaks;
}

// What a comment says, without its markers and the blanks around it.
QString commentText(const char16_t *start, const char16_t *end)
{
    QStringView body(start + 2, end - start - 2);
    if (start[1] == u'*' && body.endsWith(u"*/"))
        body.chop(2);
    return body.trimmed().toString();
}

QString unexpectedCharacter(char16_t c)
{
    return u"unexpected character U+"_s + QString::number(c, 16).toUpper().rightJustified(4, u'0');
}

class TextParser {
public:
    TextParser(QStringView text, StringsFileEnd end)
        : m_begin(text.utf16())
        , m_end(m_begin + text.size())
        , m_pos(m_begin)
        , m_stringsFileEnd(end)
    {
    }

    Result<PlistValue> parseTopLevel();
    // Makes parseTopLevel() put the pairs of the root map into `pairs` instead of building the map.
    // Their texts without escapes refer to the parsed text rather than being copied.
    void recordPairsInto(QList<StringsPair> &pairs, bool withComments)
    {
        m_pairs = &pairs;
        m_withComments = withComments;
        m_referTexts = true;
    }
    // After a strings file: where the reading stopped short of the end, or -1.
    qsizetype unreadFrom() const { return m_stoppedAt ? m_stoppedAt - m_begin : -1; }
    // The whole text taken as the inside of a quoted string.
    static QString unescapedText(QStringView text);

private:
    enum class Ending {
        Braced,
        StringsFile
    };

    void skipWhiteSpaceAndComments();
    bool atEnd() const { return m_pos >= m_end; }
    bool canStartString() const
    {
        return !atEnd() && (*m_pos == u'"' || *m_pos == u'\'' || isUnquotedStringCharacter(*m_pos));
    }

    bool parseValue(PlistValue &value, int depth);
    bool parseString(QString &text);
    bool parseQuoted(QString &text);
    static char16_t *parseEscape(const char16_t *&pos, const char16_t *end, char16_t *out);
    bool parseData(PlistValue &value);
    bool parseArray(PlistValue &value, int depth);
    bool parseDictionaryEntries(PlistDictionary &dictionary, Ending ending, int depth);
    void recordPair(QString &&key, QString &&value, const char16_t *keyStart, const char16_t *valueStart);
    void attachTrailingComments();

    bool fail(const char16_t *at, const QString &text, Failure::Kind kind = Failure::Kind::Malformed);
    Failure failureAt(const char16_t *at, const QString &text, Failure::Kind kind) const;

    const char16_t *const m_begin;
    const char16_t *const m_end;
    const char16_t *m_pos;
    const StringsFileEnd m_stringsFileEnd;
    const char16_t *m_unclosedComment = nullptr; // where a comment opens that nothing closes
    std::optional<Failure> m_failure;

    // Recording the pairs of the root map: the depth of its entries (0 without braces, 1 in braces),
    // the comments met since the last pair, and where that pair ended.
    QList<StringsPair> *m_pairs = nullptr;
    bool m_withComments = true;
    bool m_referTexts = false;
    int m_recordDepth = 1;
    QList<std::pair<const char16_t *, const char16_t *>> m_comments;
    const char16_t *m_previousPairEnd = nullptr;
    const char16_t *m_stoppedAt = nullptr;
};

Result<PlistValue> TextParser::parseTopLevel()
{
    // An open comment runs to the end of the text: whatever read before it, the text was cut short.
    const auto unclosed = [this] { return failureAt(m_unclosedComment, u"unterminated comment"_s, Failure::Kind::Malformed); };
    skipWhiteSpaceAndComments();
    if (atEnd())
        return m_unclosedComment ? Result<PlistValue>(unclosed()) : PlistValue(PlistDictionary()); // only comments
    PlistValue first;
    if (!parseValue(first, 0))
        return *m_failure;
    skipWhiteSpaceAndComments();
    if (m_unclosedComment)
        return unclosed();
    if (atEnd())
        return first;
    if (!first.isString())
        return failureAt(m_pos, u"unexpected text after the property list"_s, Failure::Kind::Malformed);
    // A string followed by more: the whole file is a map without braces, a strings file.
    m_pos = m_begin;
    if (m_pairs) {
        m_pairs->clear();
        m_comments.clear();
        m_recordDepth = 0;
    }
    PlistDictionary dictionary;
    if (!parseDictionaryEntries(dictionary, Ending::StringsFile, 0))
        return *m_failure;
    if (m_unclosedComment)
        return unclosed();
    return PlistValue(std::move(dictionary));
}

void TextParser::skipWhiteSpaceAndComments()
{
    while (m_pos < m_end) {
        const char16_t c = *m_pos;
        if (isWhiteSpace(c)) {
            ++m_pos;
        } else if (c == u'/' && m_pos + 1 < m_end && m_pos[1] == u'/') {
            const char16_t *start = m_pos;
            m_pos += 2;
            while (m_pos < m_end && *m_pos != u'\n' && *m_pos != u'\r' && *m_pos != 0x2028 && *m_pos != 0x2029)
                ++m_pos;
            if (m_pairs && m_withComments)
                m_comments.append(std::pair<const char16_t *, const char16_t *>(start, m_pos));
        } else if (c == u'/' && m_pos + 1 < m_end && m_pos[1] == u'*') {
            const char16_t *start = m_pos;
            m_pos += 2;
            for (;;) {
                m_pos = findEither(m_pos, m_end, u'*', u'*');
                if (m_pos == m_end || (m_pos + 1 < m_end && m_pos[1] == u'/'))
                    break;
                ++m_pos;
            }
            if (m_pos == m_end && !m_unclosedComment)
                m_unclosedComment = start;
            m_pos = m_pos < m_end ? m_pos + 2 : m_end;
            if (m_pairs && m_withComments)
                m_comments.append(std::pair<const char16_t *, const char16_t *>(start, m_pos));
        } else {
            return;
        }
    }
}

bool TextParser::parseValue(PlistValue &value, int depth)
{
    if (atEnd())
        return fail(m_pos, u"unexpected end of file, a value was expected"_s);
    switch (*m_pos) {
    case u'{': {
        if (depth >= MaxDepth)
            return fail(m_pos, u"nesting too deep"_s, Failure::Kind::LimitExceeded);
        ++m_pos;
        PlistDictionary dictionary;
        if (!parseDictionaryEntries(dictionary, Ending::Braced, depth + 1))
            return false;
        value = PlistValue(std::move(dictionary));
        return true;
    }
    case u'(':
        if (depth >= MaxDepth)
            return fail(m_pos, u"nesting too deep"_s, Failure::Kind::LimitExceeded);
        return parseArray(value, depth + 1);
    case u'<':
        return parseData(value);
    default: {
        QString text;
        if (!parseString(text))
            return false;
        value = PlistValue(std::move(text));
        return true;
    }
    }
}

bool TextParser::parseString(QString &text)
{
    if (atEnd())
        return fail(m_pos, u"unexpected end of file, a string was expected"_s);
    if (*m_pos == u'"' || *m_pos == u'\'')
        return parseQuoted(text);
    const char16_t *start = m_pos;
    while (m_pos < m_end && isUnquotedStringCharacter(*m_pos))
        ++m_pos;
    if (m_pos == start)
        return fail(m_pos, unexpectedCharacter(*m_pos));
    text = m_referTexts ? QString::fromRawData(reinterpret_cast<const QChar *>(start), m_pos - start)
                        : QString(reinterpret_cast<const QChar *>(start), m_pos - start);
    return true;
}

bool TextParser::parseQuoted(QString &text)
{
    const char16_t *opening = m_pos;
    const char16_t quote = *m_pos++;
    // Find the closing quote first: the text is then built once, in place.
    const char16_t *close = m_pos;
    bool escaped = false;
    for (;;) {
        close = findEither(close, m_end, quote, u'\\');
        if (close == m_end || *close == quote)
            break;
        if (++close == m_end)
            return fail(close - 1, u"backslash at the end of the file"_s);
        escaped = true;
        ++close; // the escaped character, which may be the quote
    }
    if (close == m_end)
        return fail(opening, u"unterminated quoted string"_s);
    if (!escaped) { // the common case
        text = m_referTexts ? QString::fromRawData(reinterpret_cast<const QChar *>(m_pos), close - m_pos)
                            : QString(reinterpret_cast<const QChar *>(m_pos), close - m_pos);
        m_pos = close + 1;
        return true;
    }
    text = unescapedText(QStringView(m_pos, close));
    m_pos = close + 1;
    return true;
}

// After the backslash, which the caller has consumed; at least one character follows before `end`,
// the end of the quoted text.
char16_t *TextParser::parseEscape(const char16_t *&pos, const char16_t *end, char16_t *out)
{
    const char16_t c = *pos++;
    switch (c) {
    case u'a': *out++ = 0x07; return out;
    case u'b': *out++ = 0x08; return out;
    case u'f': *out++ = 0x0C; return out;
    case u'n': *out++ = 0x0A; return out;
    case u'r': *out++ = 0x0D; return out;
    case u't': *out++ = 0x09; return out;
    case u'v': *out++ = 0x0B; return out;
    case u'U': {
        // Up to four hex digits, as many as come; none gives U+0000.
        char16_t unit = 0;
        for (int i = 0; i < 4 && pos < end && hexDigitValue(*pos) >= 0; ++i)
            unit = char16_t(unit * 16 + hexDigitValue(*pos++));
        *out++ = unit;
        return out;
    }
    default:
        break;
    }
    if (c >= u'0' && c <= u'7') {
        unsigned byte = c - u'0';
        for (int i = 1; i < 3 && pos < end && *pos >= u'0' && *pos <= u'7'; ++i)
            byte = byte * 8 + (*pos++ - u'0');
        byte &= 0xFF;
        *out++ = byte < 0x80 ? char16_t(byte) : NextStepUpperHalf[byte - 0x80];
        return out;
    }
    *out++ = c; // \" \' \\, a real line break, and every unknown escape: the character itself
    return out;
}

bool TextParser::parseData(PlistValue &value)
{
    const char16_t *opening = m_pos++;
    QByteArray bytes;
    for (;;) {
        while (m_pos < m_end && isDataWhiteSpace(*m_pos))
            ++m_pos;
        if (atEnd())
            return fail(opening, u"unterminated data"_s);
        if (*m_pos == u'>')
            break;
        const int high = hexDigitValue(*m_pos);
        const int low = m_pos + 1 < m_end ? hexDigitValue(m_pos[1]) : -1;
        if (high < 0 || low < 0)
            return fail(high < 0 ? m_pos : m_pos + 1, u"malformed data, hexadecimal digit pairs were expected"_s);
        bytes.append(char(high * 16 + low));
        m_pos += 2;
    }
    ++m_pos;
    value = PlistValue(bytes);
    return true;
}

bool TextParser::parseArray(PlistValue &value, int depth)
{
    const char16_t *opening = m_pos++;
    PlistArray array;
    skipWhiteSpaceAndComments();
    while (!atEnd() && *m_pos != u')') {
        PlistValue item;
        if (!parseValue(item, depth))
            return false;
        array.append(std::move(item));
        skipWhiteSpaceAndComments();
        if (atEnd() || *m_pos != u',')
            break;
        ++m_pos; // one trailing comma before ")" is allowed
        skipWhiteSpaceAndComments();
    }
    if (atEnd())
        return fail(opening, u"missing closing parenthesis"_s);
    if (*m_pos != u')')
        return fail(m_pos, u"a comma or a closing parenthesis was expected"_s);
    ++m_pos;
    value = PlistValue(std::move(array));
    return true;
}

bool TextParser::parseDictionaryEntries(PlistDictionary &dictionary, Ending ending, int depth)
{
    const char16_t *opening = ending == Ending::Braced ? m_pos - 1 : m_pos;
    const bool record = m_pairs && depth == m_recordDepth;
    QList<PlistDictionary::Entry> entries;
    if (ending == Ending::StringsFile && !record)
        entries.reserve((m_end - m_pos) / 32); // a pair is rarely shorter; never more than the text
    else if (record)
        m_pairs->reserve((m_end - m_pos) / 32);
    for (;;) {
        skipWhiteSpaceAndComments();
        // No key can start here: the map ends. Outside braces that is a success, whatever follows.
        if (!canStartString())
            break;
        const char16_t *keyStart = m_pos;
        QString key;
        if (!parseString(key))
            return false;
        const char16_t *keyEnd = m_pos;
        skipWhiteSpaceAndComments();
        if (atEnd())
            return fail(m_pos, u"missing semicolon"_s);
        if (*m_pos == u';') {
            ++m_pos;
            if (record) {
                QString value = key;
                recordPair(std::move(key), std::move(value), keyStart, keyEnd);
                continue;
            }
            PlistValue value(key);
            entries.emplaceBack(std::move(key), std::move(value));
            continue;
        }
        if (*m_pos != u'=')
            return fail(m_pos, u"an equals sign or a semicolon was expected"_s);
        ++m_pos;
        skipWhiteSpaceAndComments();
        const char16_t *valueStart = m_pos;
        PlistValue value;
        if (!parseValue(value, depth))
            return false;
        const char16_t *valueEnd = m_pos;
        skipWhiteSpaceAndComments();
        if (atEnd() || *m_pos != u';')
            return fail(m_pos, u"missing semicolon"_s);
        ++m_pos;
        if (!record) {
            entries.emplaceBack(std::move(key), std::move(value));
        } else if (value.isString()) {
            recordPair(std::move(key), QString(value.text()), keyStart, valueStart);
            m_pairs->last().valueLength = valueEnd - valueStart;
        } else {
            m_comments.clear();
            m_previousPairEnd = m_pos;
        }
    }
    if (record)
        attachTrailingComments();
    dictionary = PlistDictionary::fromEntries(std::move(entries));
    if (ending == Ending::StringsFile) {
        m_stoppedAt = atEnd() ? nullptr : m_pos;
        if (m_stringsFileEnd == StringsFileEnd::AtEndOfText && !atEnd())
            return fail(m_pos, unexpectedCharacter(*m_pos) + u", a key was expected"_s);
        return true;
    }
    if (atEnd())
        return fail(opening, u"missing closing brace"_s);
    if (*m_pos != u'}')
        return fail(m_pos, unexpectedCharacter(*m_pos));
    ++m_pos;
    return true;
}

// The pair ends at m_pos. Its comment is the run of comments right in front of its key, each at most
// one line break from what follows it: a comment after a blank line (a file's header) is no pair's.
void TextParser::recordPair(QString &&key, QString &&value, const char16_t *keyStart, const char16_t *valueStart)
{
    attachTrailingComments();
    qsizetype before = 0; // comments between the key and the semicolon are nobody's
    while (before < m_comments.size() && m_comments[before].second <= keyStart)
        ++before;
    qsizetype run = before;
    const char16_t *next = keyStart;
    while (run > 0 && lineBreaksBetween(m_comments[run - 1].second, next) <= 1) {
        --run;
        next = m_comments[run].first;
    }
    StringsPair pair;
    pair.key = std::move(key);
    pair.value = std::move(value);
    for (qsizetype i = run; i < before; ++i) {
        if (!pair.comment.isEmpty())
            pair.comment += u'\n';
        pair.comment += commentText(m_comments[i].first, m_comments[i].second);
    }
    pair.valueStart = valueStart - m_begin;
    m_pairs->append(std::move(pair));
    m_comments.clear();
    m_previousPairEnd = m_pos;
}

// Comments on the line where the last pair ended (`"a" = "b"; // note`) are that pair's, unless it
// has one in front of it already.
void TextParser::attachTrailingComments()
{
    if (m_pairs->isEmpty() || !m_previousPairEnd)
        return;
    qsizetype trailing = 0;
    while (trailing < m_comments.size() && lineBreaksBetween(m_previousPairEnd, m_comments[trailing].first) == 0)
        ++trailing;
    if (trailing == 0)
        return;
    StringsPair &previous = m_pairs->last();
    if (previous.comment.isEmpty()) {
        for (qsizetype i = 0; i < trailing; ++i) {
            if (!previous.comment.isEmpty())
                previous.comment += u'\n';
            previous.comment += commentText(m_comments[i].first, m_comments[i].second);
        }
    }
    m_comments.remove(0, trailing);
}

bool TextParser::fail(const char16_t *at, const QString &text, Failure::Kind kind)
{
    m_failure = failureAt(at, text, kind);
    return false;
}

Failure TextParser::failureAt(const char16_t *at, const QString &text, Failure::Kind kind) const
{
    const TextPosition position = textPosition(QStringView(m_begin, m_end), at - m_begin);
    return failure(kind, text, {}, position.line, position.column);
}

QString TextParser::unescapedText(QStringView view)
{
    const char16_t *pos = view.utf16();
    const char16_t *const end = pos + view.size();
    QString text(view.size(), Qt::Uninitialized); // an escape never gives more than it takes
    char16_t *begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    while (pos < end) {
        const char16_t *backslash = findEither(pos, end, u'\\', u'\\');
        std::copy(pos, backslash, out);
        out += backslash - pos;
        pos = backslash;
        if (pos + 1 < end) {
            ++pos;
            out = parseEscape(pos, end, out);
        } else if (pos < end) {
            *out++ = *pos++; // a backslash that ends the text escapes nothing
        }
    }
    text.truncate(out - begin);
    return text;
}

} // namespace

Result<PlistValue> readTextPropertyList(QStringView text, StringsFileEnd end)
{
    return TextParser(text, end).parseTopLevel();
}

Result<StringsFilePairs> readStringsFilePairs(QStringView text, StringsPairsUse use)
{
    StringsFilePairs result;
    TextParser parser(text, StringsFileEnd::AtFirstNonKey);
    parser.recordPairsInto(result.pairs, use == StringsPairsUse::Reading);
    const Result<PlistValue> root = parser.parseTopLevel();
    if (!root)
        return root.failure();
    if (!root->isDictionary())
        return failure(Failure::Kind::Malformed, u"not a strings file: the text holds one value, not pairs"_s, {}, 1, 1);
    result.unreadFrom = parser.unreadFrom();
    return result;
}

QString unescapeStringsText(QStringView text)
{
    if (!text.contains(u'\\'))
        return text.toString();
    return TextParser::unescapedText(text);
}

} // namespace qm
