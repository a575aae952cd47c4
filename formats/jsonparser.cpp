#include "formats/jsonparser.h"

#include "formats/hexdigit.h"
#include "formats/utf8sequence.h"

#include <QStringDecoder>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr int MaxDepth = 256;

// Newlines then spaces: every run of white space Xcode's layout has is a slice of it.
constexpr qsizetype LayoutIndents = 2 * MaxDepth + 4;
const char *layoutSpace()
{
    static const QByteArray space = QByteArray("\n\n") + QByteArray(LayoutIndents, ' ');
    return space.constData();
}

// The bytes a string may hold as they are: printable ASCII other than the quote and the backslash.
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes()
    {
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainBytes Plain;

// Whether any of the eight bytes at p is not plain, eight at a time: a byte of zero in a word shows
// as its high bit in (x - 0x01...) & ~x, one below 0x20 in (x - 0x20...) & ~x.
bool endsPlainRun(const char *p)
{
    constexpr quint64 Ones = 0x0101010101010101;
    constexpr quint64 High = 0x8080808080808080;
    quint64 x;
    std::memcpy(&x, p, sizeof x);
    const quint64 quote = x ^ (Ones * '"');
    const quint64 backslash = x ^ (Ones * '\\');
    return ((x | ((x - Ones * 0x20) & ~x) | ((quote - Ones) & ~quote) | ((backslash - Ones) & ~backslash)) & High) != 0;
}

} // namespace

// Parses UTF-8 JSON in place. A value lazyDepth levels down is only checked, and kept as its source
// text together with whether that text is in Xcode's layout (what xcodeJsonData would write).
class JsonParser {
public:
    JsonParser(const QByteArray &source, qsizetype from, qsizetype to, int lazyDepth)
        : m_source(source)
        , m_data(source.constData())
        , m_at(from)
        , m_begin(from)
        , m_end(to)
        , m_lazyDepth(lazyDepth)
    {
    }

    Result<JsonDocument> parse()
    {
        JsonDocument document;
        skipSpace();
        if (!parseValue(&document.root, 0))
            return m_failure;
        const qsizetype end = m_at;
        skipSpace();
        if (m_at < m_end)
            return fail(u"text after the JSON value"_s, Failure::Kind::Malformed);
        document.trailing = QString::fromLatin1(m_data + end, m_end - end);
        document.sourceSize = m_end - m_begin;
        return document;
    }

private:
    Failure fail(const QString &text, Failure::Kind kind)
    {
        int line = 1;
        int column = 1;
        for (qsizetype i = m_begin; i < std::min(m_at, m_end); ++i) {
            const uchar c = uchar(m_data[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if (c < 0x80 || c >= 0xC0) {
                column += c >= 0xF0 ? 2 : 1; // in UTF-16 units, as an editor counts them
            }
        }
        m_failure = failure(kind, text, QString(), line, column);
        return m_failure;
    }

    bool failed(const QString &text, Failure::Kind kind = Failure::Kind::Malformed)
    {
        fail(text, kind);
        return false;
    }

    char next() const { return m_at < m_end ? m_data[m_at] : '\0'; }

    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    QByteArrayView skipSpace()
    {
        const qsizetype from = m_at;
        while (m_at < m_end && isSpace(m_data[m_at]))
            ++m_at;
        return QByteArrayView(m_data + from, m_at - from);
    }

    // Skips white space where Xcode writes the newlines then the spaces given; anything else there
    // leaves its layout. Most of a catalog is that white space: it is compared whole first.
    void skipSpace(int newlines, int spaces)
    {
        const qsizetype size = newlines + spaces;
        if (spaces <= LayoutIndents && m_end - m_at > size
            && std::memcmp(m_data + m_at, layoutSpace() + 2 - newlines, size) == 0 && !isSpace(m_data[m_at + size])) {
            m_at += size;
            return;
        }
        expectSpace(skipSpace(), newlines, spaces);
    }

    void expectSpace(QByteArrayView space, int newlines, int spaces)
    {
        if (space.size() != newlines + spaces
            || (!space.isEmpty()
                && (spaces > LayoutIndents || std::memcmp(space.data(), layoutSpace() + 2 - newlines, space.size()) != 0)))
            m_xcodeLayout = false;
    }

    // Skips white space before a closing bracket or what else may follow, each with its own layout.
    char skipSpaceBefore(char closing, int newlines, int spaces, int closingNewlines, int closingSpaces)
    {
        const qsizetype from = m_at;
        const bool layout = m_xcodeLayout;
        skipSpace(newlines, spaces);
        if (next() == closing) {
            m_xcodeLayout = layout;
            expectSpace(QByteArrayView(m_data + from, m_at - from), closingNewlines, closingSpaces);
        }
        return next();
    }

    bool parseValue(JsonValue *value, int depth)
    {
        if (depth >= MaxDepth)
            return failed(u"nesting too deep"_s, Failure::Kind::LimitExceeded);
        if (m_at >= m_end)
            return failed(u"the text ends where a value should be"_s);
        switch (m_data[m_at]) {
        case '{':
        case '[':
            return parseContainer(value, depth);
        case '"': {
            QString text;
            if (!parseString(value ? &text : nullptr))
                return false;
            if (value)
                *value = JsonValue::string(std::move(text));
            return true;
        }
        case 't':
        case 'f':
        case 'n':
            return parseWord(value);
        default:
            return parseNumber(value);
        }
    }

    // An object or an array, which keeps its source text and whether that is in Xcode's layout; one
    // lazyDepth levels down is only checked here.
    bool parseContainer(JsonValue *value, int depth)
    {
        const bool isObject = m_data[m_at] == '{';
        const bool lazy = value && depth == m_lazyDepth;
        JsonValue *into = lazy ? nullptr : value;
        const qsizetype from = m_at;
        const bool outerLayout = std::exchange(m_xcodeLayout, true);
        if (!(isObject ? parseObject(into, depth) : parseArray(into, depth)))
            return false;
        if (value) {
            if (lazy)
                *value = isObject ? JsonValue::object() : JsonValue::array();
            value->m_parsed = !lazy;
            value->m_source = m_source;
            value->m_sourceFrom = from;
            value->m_sourceSize = m_at - from;
            value->m_sourceIndent = m_xcodeLayout ? 2 * depth : -1;
        }
        m_xcodeLayout = outerLayout && m_xcodeLayout;
        return true;
    }

    bool parseObject(JsonValue *value, int depth)
    {
        const int indent = 2 * depth;
        ++m_at;
        if (value)
            *value = JsonValue::object();
        if (skipSpaceBefore('}', 1, indent + 2, 2, indent) == '}') {
            ++m_at;
            return true;
        }
        const size_t first = m_pendingMembers.size();
        for (;;) {
            if (next() != '"')
                return failed(u"a key in quotes expected"_s);
            QString key;
            if (!(value ? parseKey(key) : parseString(nullptr)))
                return false;
            skipSpace(0, 1);
            if (next() != ':')
                return failed(u"\":\" expected after a key"_s);
            ++m_at;
            skipSpace(0, 1);
            JsonValue member;
            if (!parseValue(value ? &member : nullptr, depth + 1))
                return false;
            if (value)
                m_pendingMembers.emplace_back(std::move(key), std::move(member));
            if (const After after = afterItem('}', indent); after != After::Comma) {
                if (value)
                    takePending(m_pendingMembers, first, value->m_members);
                return after == After::Closed;
            }
        }
    }

    bool parseArray(JsonValue *value, int depth)
    {
        const int indent = 2 * depth;
        ++m_at;
        if (value)
            *value = JsonValue::array();
        if (skipSpaceBefore(']', 1, indent + 2, 2, indent) == ']') {
            ++m_at;
            return true;
        }
        const size_t first = m_pendingItems.size();
        for (;;) {
            JsonValue item;
            if (!parseValue(value ? &item : nullptr, depth + 1))
                return false;
            if (value)
                m_pendingItems.push_back(std::move(item));
            if (const After after = afterItem(']', indent); after != After::Comma) {
                if (value)
                    takePending(m_pendingItems, first, value->m_items);
                return after == After::Closed;
            }
        }
    }

    // The members or items of a container read from first on, moved into its list made at their count.
    template<typename T>
    static void takePending(std::vector<T> &pending, size_t first, QList<T> &into)
    {
        into.reserve(qsizetype(pending.size() - first));
        for (size_t i = first; i < pending.size(); ++i)
            into.append(std::move(pending[i]));
        pending.resize(first);
    }

    enum class After {
        Comma,
        Closed,
        Failed
    };

    // Passes what follows a member or an item: the comma before the next one, or the closing bracket.
    After afterItem(char closing, int indent)
    {
        const char after = skipSpaceBefore(closing, 0, 0, 1, indent);
        if (after == closing) {
            ++m_at;
            return After::Closed;
        }
        if (after != ',') {
            failed(closing == '}' ? u"\",\" or \"}\" expected"_s : u"\",\" or \"]\" expected"_s);
            return After::Failed;
        }
        ++m_at;
        skipSpace(1, indent + 2);
        return After::Comma;
    }

    bool parseHex(char16_t &unit)
    {
        if (m_end - m_at < 4)
            return failed(u"\\u needs four hex digits"_s);
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(m_data[m_at + i]);
            if (digit < 0)
                return failed(u"\\u needs four hex digits"_s);
            unit = char16_t(unit << 4 | digit);
        }
        m_at += 4;
        return true;
    }

    // A key from its opening quote. The same short keys come back in every object ("stringUnit",
    // "state", a language): they share one text.
    bool parseKey(QString &key)
    {
        constexpr qsizetype SharedLength = 24;
        qsizetype end = m_at + 1;
        while (end < m_end && end - m_at <= SharedLength && Plain.plain[uchar(m_data[end])])
            ++end;
        if (end >= m_end || m_data[end] != '"' || end - m_at > SharedLength)
            return parseString(&key);
        const QByteArrayView bytes(m_data + m_at + 1, end - m_at - 1);
        QString &shared = m_sharedKeys[qHash(bytes) % m_sharedKeys.size()];
        if (shared != QLatin1StringView(bytes))
            shared = QString::fromLatin1(bytes);
        key = shared;
        m_at = end + 1;
        return true;
    }

    // The bytes from start to here, checked UTF-8. A string's leading U+FEFF is a character of it.
    QString utf8(qsizetype start)
    {
        return m_decoder.decode(QByteArrayView(m_data + start, m_at - start));
    }

    // A string from its opening quote; its text into text when given. Only the escapes Xcode
    // writes keep its layout.
    bool parseString(QString *text)
    {
        ++m_at;
        qsizetype run = m_at;
        auto appendRun = [&] {
            if (text && m_at > run)
                text->append(utf8(run));
        };
        for (;;) {
            while (m_end - m_at >= 8 && !endsPlainRun(m_data + m_at))
                m_at += 8;
            while (m_at < m_end && Plain.plain[uchar(m_data[m_at])])
                ++m_at;
            if (m_at >= m_end)
                break;
            const uchar c = uchar(m_data[m_at]);
            if (c == '"') {
                if (text && text->isEmpty())
                    *text = utf8(run);
                else
                    appendRun();
                ++m_at;
                return true;
            }
            if (c < 0x20)
                return failed(u"a control character inside a string"_s);
            if (c >= 0x80) {
                char32_t code = 0;
                const int length = utf8SequenceAt(reinterpret_cast<const uchar *>(m_data + m_at),
                                                  reinterpret_cast<const uchar *>(m_data + m_end), code);
                if (length == 0)
                    return failed(u"the text is not UTF-8"_s);
                m_at += length;
                continue;
            }
            appendRun();
            if (++m_at >= m_end)
                break;
            if (!parseEscape(text))
                return false;
            run = m_at;
        }
        return failed(u"a string without its closing quote"_s);
    }

    bool parseEscape(QString *text)
    {
        const char escape = m_data[m_at++];
        char16_t unit = 0;
        switch (escape) {
        case '"': unit = u'"'; break;
        case '\\': unit = u'\\'; break;
        case 'n': unit = u'\n'; break;
        case 'r': unit = u'\r'; break;
        case 't': unit = u'\t'; break;
        case '/':
            unit = u'/';
            m_xcodeLayout = false;
            break;
        case 'b':
            unit = u'\b';
            m_xcodeLayout = false;
            break;
        case 'f':
            unit = u'\f';
            m_xcodeLayout = false;
            break;
        case 'u': {
            m_xcodeLayout = false;
            if (!parseHex(unit))
                return false;
            if (QChar::isLowSurrogate(unit))
                return failed(u"an unpaired surrogate in a string"_s);
            if (QChar::isHighSurrogate(unit)) {
                char16_t low = 0;
                if (m_end - m_at < 2 || m_data[m_at] != '\\' || m_data[m_at + 1] != 'u' || (m_at += 2, !parseHex(low))
                    || !QChar::isLowSurrogate(low))
                    return failed(u"an unpaired surrogate in a string"_s);
                if (text)
                    text->append(QChar(unit)).append(QChar(low));
                return true;
            }
            break;
        }
        default:
            return failed(u"an unknown escape in a string"_s);
        }
        if (text)
            text->append(QChar(unit));
        return true;
    }

    bool parseWord(JsonValue *value)
    {
        const QByteArrayView rest(m_data + m_at, m_end - m_at);
        JsonValue word;
        if (rest.startsWith("true")) {
            word = JsonValue::boolean(true);
            m_at += 4;
        } else if (rest.startsWith("false")) {
            word = JsonValue::boolean(false);
            m_at += 5;
        } else if (rest.startsWith("null")) {
            m_at += 4;
        } else {
            return failed(u"a value expected"_s);
        }
        if (value)
            *value = std::move(word);
        return true;
    }

    bool parseNumber(JsonValue *value)
    {
        const qsizetype start = m_at;
        auto isDigit = [this] { return m_at < m_end && m_data[m_at] >= '0' && m_data[m_at] <= '9'; };
        auto digits = [&] {
            const qsizetype from = m_at;
            while (isDigit())
                ++m_at;
            return m_at > from;
        };
        if (next() == '-')
            ++m_at;
        if (!digits())
            return failed(u"a value expected"_s);
        if (next() == '.') {
            ++m_at;
            if (!digits())
                return failed(u"digits expected after the decimal point"_s);
        }
        if (next() == 'e' || next() == 'E') {
            ++m_at;
            if (next() == '+' || next() == '-')
                ++m_at;
            if (!digits())
                return failed(u"digits expected in the exponent"_s);
        }
        if (value)
            *value = JsonValue::number(QString::fromLatin1(m_data + start, m_at - start));
        return true;
    }

    const QByteArray &m_source;
    const char *m_data;
    qsizetype m_at;
    qsizetype m_begin;
    qsizetype m_end;
    int m_lazyDepth;
    bool m_xcodeLayout = true;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    std::array<QString, 64> m_sharedKeys; // the last key of each slot, by a hash of its bytes
    Failure m_failure;
    // The members and items of the containers being read, innermost last: each container's list is
    // made once, at its size, instead of growing at every member.
    std::vector<JsonValue::Member> m_pendingMembers;
    std::vector<JsonValue> m_pendingItems;
};

Result<JsonDocument> parseJson(const QByteArray &source, qsizetype from, qsizetype to, int lazyDepth)
{
    return JsonParser(source, from, to, lazyDepth).parse();
}

QByteArrayView xcodeLayoutSpace(int newlines, qsizetype spaces)
{
    if (newlines < 0 || newlines > 2 || spaces < 0 || spaces > LayoutIndents)
        return {};
    return QByteArrayView(layoutSpace() + 2 - newlines, newlines + spaces);
}

} // namespace qm
