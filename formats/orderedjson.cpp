/*
 * Reads JSON into a tree that keeps member order, number spelling and the white space after the
 * root, and writes the tree back in one fixed layout. readJson() decodes the bytes and runs a
 * recursive descent parser whose methods share one position and one stored failure.
 * xcodeJsonData() walks the tree recursively, with the indentation passed down. xcodeKeyOrder() is
 * used only to place new members; neither reading nor writing sorts anything.
 */
#include "formats/orderedjson.h"

#include <QChar>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

JsonValue JsonValue::string(QString text)
{
    JsonValue value;
    value.m_type = Type::String;
    value.m_text = std::move(text);
    return value;
}

JsonValue JsonValue::boolean(bool flag)
{
    JsonValue value;
    value.m_type = Type::Boolean;
    value.m_boolean = flag;
    return value;
}

// Keeps the digits as text, so that a number such as 1.0 or one too long for a double is written
// back unchanged.
JsonValue JsonValue::number(QString text)
{
    JsonValue value;
    value.m_type = Type::Number;
    value.m_text = std::move(text);
    return value;
}

JsonValue JsonValue::array()
{
    JsonValue value;
    value.m_type = Type::Array;
    return value;
}

JsonValue JsonValue::object()
{
    JsonValue value;
    value.m_type = Type::Object;
    return value;
}

// Searches from the front, so of duplicate keys the first one counts.
const JsonValue *JsonValue::member(QStringView key) const
{
    for (const Member &member : m_members) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

JsonValue *JsonValue::member(QStringView key)
{
    for (Member &member : m_members) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

// Gives an existing member as it is, whatever its type, or inserts an empty object. The reference
// holds only until the member list changes.
JsonValue &JsonValue::memberInOrder(const QString &key)
{
    if (JsonValue *found = member(key))
        return *found;
    // The new key goes before the first key that sorts after it, and nothing else moves. In a list
    // that is not sorted, such as "a", "d", "b", the key "c" lands before "d". With no greater key
    // it goes to the end.
    const auto at = std::find_if(m_members.begin(), m_members.end(),
                                 [&key](const Member &member) { return xcodeKeyOrder(key, member.first) < 0; });
    return m_members.insert(at, Member(key, object()))->second;
}

// Takes out every member with this key, unlike member(), which finds just the first.
bool JsonValue::removeMember(QStringView key)
{
    return m_members.removeIf([key](const Member &member) { return member.first == key; }) > 0;
}

namespace {

// Bounds the recursion, and with it the stack that a deeply nested text can use. The root has
// depth 0, so values at depths 0 to 255 are accepted.
constexpr int MaxDepth = 256;

class JsonParser {
public:
    // Only a view is held, so the text must outlive the parser.
    explicit JsonParser(QStringView text)
        : m_text(text)
    {
    }

    Result<JsonDocument> parse()
    {
        JsonDocument document;
        skipSpace();
        if (!parseValue(document.root, 0))
            return m_failure;
        // The end of the root value is noted before the white space is skipped, so that this
        // space, usually a final newline, can be kept as the trailing text.
        const qsizetype end = m_at;
        skipSpace();
        if (m_at < m_text.size())
            return fail(u"text after the JSON value"_s, Failure::Kind::Malformed);
        document.trailing = m_text.sliced(end).toString();
        return document;
    }

private:
    // Works out line and column by walking the text up to m_at, so the parser needs no counters
    // while all goes well. Both start at 1, and columns count UTF-16 units. The position reported
    // is wherever m_at stands, so callers must not move it before they fail.
    Failure fail(const QString &text, Failure::Kind kind)
    {
        int line = 1;
        int column = 1;
        for (qsizetype i = 0; i < std::min(m_at, m_text.size()); ++i) {
            if (m_text[i] == u'\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        m_failure = failure(kind, text, QString(), line, column);
        return m_failure;
    }

    // Stores the failure and gives false, so a parse method can fail in one return statement. The
    // false travels up unchanged to parse(), which returns the stored failure.
    bool failed(const QString &text, Failure::Kind kind = Failure::Kind::Malformed)
    {
        fail(text, kind);
        return false;
    }

    void skipSpace()
    {
        while (m_at < m_text.size()) {
            const char16_t c = m_text[m_at].unicode();
            if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t')
                return;
            ++m_at;
        }
    }

    // White space is skipped even when the expected character does not follow; the character
    // itself is consumed only on a match.
    bool take(char16_t expected)
    {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == expected) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool parseValue(JsonValue &value, int depth)
    {
        // Checked before anything is read, as parseObject() and parseArray() come back here with
        // depth + 1 for each level.
        if (depth >= MaxDepth)
            return failed(u"nesting too deep"_s, Failure::Kind::LimitExceeded);
        skipSpace();
        if (m_at >= m_text.size())
            return failed(u"the text ends where a value should be"_s);
        switch (m_text[m_at].unicode()) {
        case u'{':
            return parseObject(value, depth);
        case u'[':
            return parseArray(value, depth);
        case u'"': {
            QString text;
            if (!parseString(text))
                return false;
            value = JsonValue::string(std::move(text));
            return true;
        }
        case u't':
        case u'f':
        case u'n':
            return parseWord(value);
        default:
            // Whatever starts no other value ends up here too; without a digit parseNumber()
            // reports that a value was expected.
            return parseNumber(value);
        }
    }

    // Expects m_at on the opening brace. Members are appended in text order and duplicate keys are
    // all kept.
    bool parseObject(JsonValue &value, int depth)
    {
        ++m_at;
        value = JsonValue::object();
        if (take(u'}'))
            return true;
        for (;;) {
            // A key is required after each comma as well, so {"a":1,} fails at the closing brace.
            skipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != u'"')
                return failed(u"a key in quotes expected"_s);
            QString key;
            if (!parseString(key))
                return false;
            if (!take(u':'))
                return failed(u"\":\" expected after a key"_s);
            JsonValue member;
            if (!parseValue(member, depth + 1))
                return false;
            value.members().append({std::move(key), std::move(member)});
            if (take(u'}'))
                return true;
            if (!take(u','))
                return failed(u"\",\" or \"}\" expected"_s);
        }
    }

    bool parseArray(JsonValue &value, int depth)
    {
        ++m_at;
        value = JsonValue::array();
        if (take(u']'))
            return true;
        // An empty array has been dealt with, so a value must follow here and after each comma;
        // [1,] fails at the bracket.
        for (;;) {
            JsonValue item;
            if (!parseValue(item, depth + 1))
                return false;
            value.items().append(std::move(item));
            if (take(u']'))
                return true;
            if (!take(u','))
                return failed(u"\",\" or \"]\" expected"_s);
        }
    }

    bool parseHex(char16_t &unit)
    {
        if (m_at + 4 > m_text.size())
            return failed(u"\\u needs four hex digits"_s);
        bool ok = false;
        unit = char16_t(m_text.sliced(m_at, 4).toUShort(&ok, 16));
        if (!ok)
            return failed(u"\\u needs four hex digits"_s);
        // Moves on only after success, so a bad escape is reported at the start of its digits.
        m_at += 4;
        return true;
    }

    // Expects m_at on the opening quote and leaves it after the closing one. The text gets the
    // decoded characters, without the quotes.
    bool parseString(QString &text)
    {
        ++m_at;
        const qsizetype start = m_at;
        // Most strings hold no escape: one slice then.
        while (m_at < m_text.size() && m_text[m_at] != u'"' && m_text[m_at] != u'\\' && m_text[m_at] >= u' ')
            ++m_at;
        text = m_text.sliced(start, m_at - start).toString();
        // Goes on where the slice stopped: at the quote, which ends the string at once, or at a
        // backslash or control character. For ab\nc the slice is "ab", and the loop then adds the
        // newline and the "c".
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c == u'"') {
                ++m_at;
                return true;
            }
            if (c < u' ')
                return failed(u"a control character inside a string"_s);
            if (c.isLowSurrogate() && (text.isEmpty() || !text.back().isHighSurrogate()))
                return failed(u"an unpaired surrogate in a string"_s);
            ++m_at;
            if (c != u'\\') {
                if (c.isHighSurrogate() && (m_at >= m_text.size() || !m_text[m_at].isLowSurrogate()))
                    return failed(u"an unpaired surrogate in a string"_s);
                text.append(c);
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as a missing
            // closing quote.
            if (m_at >= m_text.size())
                break;
            const char16_t escape = m_text[m_at++].unicode();
            switch (escape) {
            case u'"': text.append(u'"'); break;
            case u'\\': text.append(u'\\'); break;
            case u'/': text.append(u'/'); break;
            case u'b': text.append(u'\b'); break;
            case u'f': text.append(u'\f'); break;
            case u'n': text.append(u'\n'); break;
            case u'r': text.append(u'\r'); break;
            case u't': text.append(u'\t'); break;
            case u'u': {
                char16_t unit = 0;
                if (!parseHex(unit))
                    return false;
                if (QChar::isHighSurrogate(unit)) {
                    char16_t low = 0;
                    if (!m_text.sliced(m_at).startsWith(u"\\u") || (m_at += 2, !parseHex(low))
                        || !QChar::isLowSurrogate(low))
                        return failed(u"an unpaired surrogate in a string"_s);
                    text.append(QChar(unit)).append(QChar(low));
                } else if (QChar::isLowSurrogate(unit)) {
                    return failed(u"an unpaired surrogate in a string"_s);
                } else {
                    text.append(QChar(unit));
                }
                break;
            }
            default:
                return failed(u"an unknown escape in a string"_s);
            }
        }
        return failed(u"a string without its closing quote"_s);
    }

    // Compares only the beginning of the rest. In "truex" the word is taken, and the "x" then
    // fails in the caller, which expects a comma, a closing bracket or the end.
    bool parseWord(JsonValue &value)
    {
        const QStringView rest = m_text.sliced(m_at);
        if (rest.startsWith(u"true")) {
            value = JsonValue::boolean(true);
            m_at += 4;
        } else if (rest.startsWith(u"false")) {
            value = JsonValue::boolean(false);
            m_at += 5;
        } else if (rest.startsWith(u"null")) {
            value = JsonValue();
            m_at += 4;
        } else {
            return failed(u"a value expected"_s);
        }
        return true;
    }

    bool parseNumber(JsonValue &value)
    {
        const qsizetype start = m_at;
        // Skips a run of digits and tells whether there was at least one, which the integer part,
        // the fraction and the exponent each need.
        auto digits = [this] {
            const qsizetype from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= u'0' && m_text[m_at] <= u'9')
                ++m_at;
            return m_at > from;
        };
        if (m_at < m_text.size() && m_text[m_at] == u'-')
            ++m_at;
        if (!digits())
            return failed(u"a value expected"_s);
        if (m_at < m_text.size() && m_text[m_at] == u'.') {
            ++m_at;
            if (!digits())
                return failed(u"digits expected after the decimal point"_s);
        }
        if (m_at < m_text.size() && (m_text[m_at] == u'e' || m_text[m_at] == u'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == u'+' || m_text[m_at] == u'-'))
                ++m_at;
            if (!digits())
                return failed(u"digits expected in the exponent"_s);
        }
        value = JsonValue::number(m_text.sliced(start, m_at - start).toString());
        return true;
    }

    QStringView m_text;
    qsizetype m_at = 0;
    Failure m_failure;
};

void appendEscaped(QString &out, const QString &text)
{
    out.append(u'"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out.append(u"\\\""); break;
        case u'\\': out.append(u"\\\\"); break;
        case u'\n': out.append(u"\\n"); break;
        case u'\r': out.append(u"\\r"); break;
        case u'\t': out.append(u"\\t"); break;
        default:
            if (c < u' ')
                out.append(u"\\u").append(QString::number(c.unicode(), 16).rightJustified(4, u'0'));
            else
                out.append(c);
        }
    }
    out.append(u'"');
}

// Starts on the current line and adds no newline at the end; the caller has already written the
// indentation and key. `indent` is the column of the closing bracket, and the contents stand two
// further in.
void appendValue(QString &out, const JsonValue &value, int indent)
{
    switch (value.type()) {
    case JsonValue::Type::Null:
        out.append(u"null");
        return;
    case JsonValue::Type::Boolean:
        out.append(value.toBool() ? u"true" : u"false");
        return;
    case JsonValue::Type::Number:
        out.append(value.text());
        return;
    case JsonValue::Type::String:
        appendEscaped(out, value.text());
        return;
    case JsonValue::Type::Array:
    case JsonValue::Type::Object:
        break;
    }
    const bool isObject = value.isObject();
    const qsizetype count = isObject ? value.members().size() : value.items().size();
    out.append(isObject ? u'{' : u'[').append(u'\n');
    // An empty container gets a blank line between its brackets: {"a":[]} becomes the lines {, "a"
    // : [, an empty one, ] and }, with the key and the inner bracket indented by two.
    if (count == 0)
        out.append(u'\n');
    for (qsizetype i = 0; i < count; ++i) {
        out.append(QString(indent + 2, u' '));
        if (isObject) {
            appendEscaped(out, value.members().at(i).first);
            out.append(u" : ");
            appendValue(out, value.members().at(i).second, indent + 2);
        } else {
            appendValue(out, value.items().at(i), indent + 2);
        }
        if (i + 1 < count)
            out.append(u',');
        out.append(u'\n');
    }
    out.append(QString(indent, u' ')).append(isObject ? u'}' : u']');
}

// 0 for punctuation, symbols and spaces, 1 for digits, 2 for letters: the classes in their order.
int characterClass(QChar c)
{
    if (c.isDigit())
        return 1;
    return c.isLetter() ? 2 : 0;
}

} // namespace

Result<JsonDocument> readJson(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    // The byte order mark is dropped for good: it is not part of the document and is not written
    // back.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes an incomplete sequence at the end of the bytes an error instead of the start
    // of a next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type has to be QString: decode() gives a lazy result, and the conversion that sets the
    // error state runs only on this assignment.
    const QString text = decoder.decode(view);
    if (decoder.hasError())
        return failure(Failure::Kind::Malformed, u"the text is not UTF-8"_s);
    return JsonParser(text).parse();
}

QByteArray xcodeJsonData(const JsonDocument &document)
{
    QString out;
    appendValue(out, document.root, 0);
    // No newline is added here; the end of the text is exactly what the reader kept.
    out.append(document.trailing);
    return out.toUtf8();
}

// Compares run by run, digits by value and other characters with their case folded. Gives 0 only
// for identical keys. "item2" comes before "item10", and "a" before "ab".
int xcodeKeyOrder(QStringView left, QStringView right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        const QChar a = left[i];
        const QChar b = right[j];
        const int classA = characterClass(a);
        const int classB = characterClass(b);
        // Different classes decide at once, so "_" sorts before "1" and "1" before "a".
        if (classA != classB)
            return classA - classB;
        if (classA == 1) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < left.size() && left[endA].isDigit())
                ++endA;
            while (endB < right.size() && right[endB].isDigit())
                ++endB;
            // Equal values compare equal here whatever their leading zeros; the rest decides.
            QStringView digitsA = left.sliced(i, endA - i);
            QStringView digitsB = right.sliced(j, endB - j);
            // One digit is left standing, so "000" becomes "0" rather than an empty run.
            while (digitsA.size() > 1 && digitsA.front() == u'0')
                digitsA = digitsA.sliced(1);
            while (digitsB.size() > 1 && digitsB.front() == u'0')
                digitsB = digitsB.sliced(1);
            // Without leading zeros the longer run is the larger number, so runs of any length
            // compare without being converted to an integer that could overflow.
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size() ? -1 : 1;
            if (const int compared = digitsA.compare(digitsB); compared != 0)
                return compared;
            i = endA;
            j = endB;
            continue;
        }
        const char16_t foldedA = a.toCaseFolded().unicode();
        const char16_t foldedB = b.toCaseFolded().unicode();
        if (foldedA != foldedB)
            return foldedA < foldedB ? -1 : 1;
        ++i;
        ++j;
    }
    // One key is used up and the other is not: the shorter one comes first.
    if (i < left.size() || j < right.size())
        return i < left.size() ? 1 : -1;
    // Breaks the ties left by letter case and leading zeros: "B" goes before "b" and "a01" before
    // "a1", by their code units.
    return left.compare(right);
}

} // namespace qm
