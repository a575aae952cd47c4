/*
 * Holds, edits and writes JSON values whose objects and arrays may still be unparsed source text,
 * and compares keys in Xcode's order. The const accessors parse such a value in place and keep its
 * source; the non-const ones then drop it, because the caller may change what they return. A
 * change to a nested value goes through the non-const accessors of its ancestors, so their old
 * text is not written back. The writer walks down from the root and copies a container's source
 * where its indentation matches, else lays out its members in turn.
 */
#include "formats/orderedjson.h"

#include "formats/jsonparser.h"

#include <QChar>
#include <QStringEncoder>

#include <algorithm>
#include <utility>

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

const JsonValue *JsonValue::member(QStringView key) const
{
    for (const Member &member : members()) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

// Gives up this object's source text even when the key is missing, so a mere lookup belongs on a
// const value.
JsonValue *JsonValue::member(QStringView key)
{
    for (Member &member : members()) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

JsonValue &JsonValue::memberInOrder(const QString &key)
{
    if (JsonValue *found = member(key))
        return *found;
    QList<Member> &all = members();
    // In front of the first member that sorts after the key, or at the end; members already there
    // are not reordered.
    const auto at = std::find_if(all.begin(), all.end(),
                                 [&key](const Member &member) { return xcodeKeyOrder(key, member.first) < 0; });
    return all.insert(at, Member(key, object()))->second;
}

// Removes repeated keys too, while member() finds just the first of them.
bool JsonValue::removeMember(QStringView key)
{
    return members().removeIf([key](const Member &member) { return member.first == key; }) > 0;
}

const QList<JsonValue> &JsonValue::items() const
{
    parseSource();
    return m_items;
}

QList<JsonValue> &JsonValue::items()
{
    forgetSource();
    return m_items;
}

const QList<JsonValue::Member> &JsonValue::members() const
{
    parseSource();
    return m_members;
}

QList<JsonValue::Member> &JsonValue::members()
{
    forgetSource();
    return m_members;
}

QByteArrayView JsonValue::sourceTextAt(int indent) const
{
    // An indentation of -1 matches no caller, as the writer starts at 0 and adds 2 a level.
    if (m_source.isNull() || m_sourceIndent != indent)
        return {};
    return QByteArrayView(m_source).sliced(m_sourceFrom, m_sourceSize);
}

void JsonValue::forgetSource()
{
    // Must come before the source is dropped: a value not yet looked into has its content nowhere
    // else.
    parseSource();
    m_source = QByteArray();
    m_sourceIndent = -1;
}

// Fills mutable fields from a const call, so two threads must not be the first to look into the
// same value.
void JsonValue::parseSource() const
{
    if (m_parsed)
        return;
    // Checked when it was read: it parses.
    Result<JsonDocument> parsed = parseJson(m_source, m_sourceFrom, m_sourceFrom + m_sourceSize, -1);
    Q_ASSERT(parsed.ok());
    if (parsed) {
        m_items = std::move(parsed->root.m_items);
        m_members = std::move(parsed->root.m_members);
    }
    // Set whether or not the parse succeeded: it is tried once, and a failure leaves the lists
    // empty.
    m_parsed = true;
}

namespace {

// Writes Xcode's layout as UTF-8, copying the source text of what was read lazily and not changed.
class JsonWriter {
public:
    explicit JsonWriter(qsizetype expectedSize) { m_out.reserve(expectedSize); }

    void value(const JsonValue &value, int indent)
    {
        switch (value.type()) {
        case JsonValue::Type::Null:
            m_out.append("null");
            return;
        case JsonValue::Type::Boolean:
            m_out.append(value.toBool() ? "true" : "false");
            return;
        case JsonValue::Type::Number:
            utf8(value.text());
            return;
        case JsonValue::Type::String:
            string(value.text());
            return;
        case JsonValue::Type::Array:
        case JsonValue::Type::Object:
            break;
        }
        // Asked before the members are counted, since counting would parse a lazy value that can
        // be copied as it stands. The copy begins at the bracket; the caller has already written
        // what precedes it.
        if (const QByteArrayView source = value.sourceTextAt(indent); !source.isEmpty()) {
            m_out.append(source);
            return;
        }
        const bool isObject = value.isObject();
        const qsizetype count = isObject ? value.members().size() : value.items().size();
        m_out.append(isObject ? '{' : '[').append('\n');
        // The blank line of an empty container: at indentation 2, "{", an empty line, then two
        // spaces and "}".
        if (count == 0)
            m_out.append('\n');
        for (qsizetype i = 0; i < count; ++i) {
            space(indent + 2);
            if (isObject) {
                string(value.members().at(i).first);
                m_out.append(" : ");
                this->value(value.members().at(i).second, indent + 2);
            } else {
                this->value(value.items().at(i), indent + 2);
            }
            if (i + 1 < count)
                m_out.append(',');
            m_out.append('\n');
        }
        space(indent);
        m_out.append(isObject ? '}' : ']');
    }

    void utf8(QStringView text)
    {
        const qsizetype at = m_out.size();
        // Room for the longest possible encoding, cut back to the bytes really written, so no
        // temporary array is made for each text.
        m_out.resize(at + m_encoder.requiredSpace(text.size()));
        char *end = m_encoder.appendToBuffer(m_out.data() + at, text);
        m_out.truncate(end - m_out.constData());
    }

    QByteArray &&take() { return std::move(m_out); }

private:
    void space(int indent)
    {
        if (const QByteArrayView spaces = xcodeLayoutSpace(0, indent); spaces.size() == indent)
            m_out.append(spaces);
        else
            m_out.append(QByteArray(indent, ' '));
    }

    void string(QStringView text)
    {
        m_out.append('"');
        qsizetype run = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c >= u' ' && c != u'"' && c != u'\\')
                continue;
            utf8(text.sliced(run, i - run));
            run = i + 1;
            switch (c) {
            case u'"': m_out.append("\\\""); break;
            case u'\\': m_out.append("\\\\"); break;
            case u'\n': m_out.append("\\n"); break;
            case u'\r': m_out.append("\\r"); break;
            case u'\t': m_out.append("\\t"); break;
            default: m_out.append("\\u").append(QByteArray::number(c, 16).rightJustified(4, '0'));
            }
        }
        utf8(text.sliced(run));
        m_out.append('"');
    }

    QByteArray m_out;
    // Keeps nothing between calls, so a surrogate pair must not be split over two. string() cuts
    // at ASCII characters alone, which are never half of a pair.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// 0 for punctuation, symbols and spaces, 1 for digits, 2 for letters: the classes in their order.
int characterClass(QChar c)
{
    if (c.isDigit())
        return 1;
    return c.isLetter() ? 2 : 0;
}

} // namespace

Result<JsonDocument> readJson(const QByteArray &bytes, int lazyDepth)
{
    // A byte-order mark is skipped by starting at byte 3; xcodeJsonData() does not write one back.
    const qsizetype from = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return parseJson(bytes, from, bytes.size(), lazyDepth > 0 ? lazyDepth : -1);
}

QByteArray xcodeJsonData(const JsonDocument &document)
{
    JsonWriter writer(document.sourceSize + 4096);
    writer.value(document.root, 0);
    writer.utf8(document.trailing);
    return writer.take();
}

// Walks both keys together, a run of digits counting as one step. "item2" comes before "item10":
// the letters match, then "2" has fewer digits than "10".
int xcodeKeyOrder(QStringView left, QStringView right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        const QChar a = left[i];
        const QChar b = right[j];
        const int classA = characterClass(a);
        const int classB = characterClass(b);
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
            // The last digit stays, so "000" is compared as "0" and not as an empty run.
            while (digitsA.size() > 1 && digitsA.front() == u'0')
                digitsA = digitsA.sliced(1);
            while (digitsB.size() > 1 && digitsB.front() == u'0')
                digitsB = digitsB.sliced(1);
            // Without leading zeros the longer number is the larger, and no run is too long, as
            // none is converted to an integer.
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
    if (i < left.size() || j < right.size())
        return i < left.size() ? 1 : -1;
    // Keys that differ in letter case or leading zeros alone are told apart by their plain text:
    // "a01" before "a1", "File" before "file". Zero thus means identical keys.
    return left.compare(right);
}

} // namespace qm
