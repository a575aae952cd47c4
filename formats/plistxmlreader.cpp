/*
 * Turns the text of an XML property list into a PlistValue tree by recursive descent. A single
 * cursor moves forward through the caller's text: parseOpenTag reads a tag, parseValue picks the
 * reader for it, and the list and map readers come back to parseValue through parseNextValue for
 * their items. Each step returns false on failure after fail() has stored the reason, and callers
 * pass that false straight up, so parseDocument can hand out the stored failure. Tag names and raw
 * contents are views into the text, while the strings and bytes in the result are copies.
 */
#include "formats/plistxmlreader.h"

#include "formats/textposition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Bounds the recursion, and with it the stack that a hostile or broken text can use. The root
// counts as depth 0, so a tag at depth 512 is refused, and with LimitExceeded rather than
// Malformed.
constexpr int MaxDepth = 512;

enum class Tag {
    Plist,
    Array,
    Dict,
    Key,
    String,
    Data,
    Date,
    Integer,
    Real,
    True,
    False,
    Unknown
};

// An unlisted name gives Unknown, which parseOpenTag turns into a failure.
Tag tagForName(QStringView name)
{
    static const std::pair<QStringView, Tag> names[] = {
        {u"plist", Tag::Plist},
        {u"array", Tag::Array},
        {u"dict", Tag::Dict},
        {u"key", Tag::Key},
        {u"string", Tag::String},
        {u"data", Tag::Data},
        {u"date", Tag::Date},
        {u"integer", Tag::Integer},
        {u"real", Tag::Real},
        {u"true", Tag::True},
        {u"false", Tag::False},
    };
    for (const auto &[text, tag] : names) {
        if (text == name) // case-sensitive, as on the platform
            return tag;
    }
    return Tag::Unknown;
}

// The four characters XML counts as white space. parseInteger uses a wider set of its own for
// leading space.
bool isXmlSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The six bits a base64 character stands for, or -1 for any other character. That includes '=',
// which parseData tests for before it calls this.
int base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar, for any year.
qint64 daysFromCivil(qint64 year, int month, int day)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last in its year.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives -400 / 400 = era -1, and yearOfEra is then 399, inside 0 to 399.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // Months count from March = 0, and (153 * m + 2) / 5 gives the days before month m: 31 for
    // April, 306 for January.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 2001-01-01 the era is 5 and dayOfEra 306, so the result is 730485 + 306 - 719468 = 11323.
    return era * 146097 + dayOfEra - 719468;
}

// Reads one text once: the cursor starts at the beginning and does not go back. The text is not
// copied, so it must outlive the parser.
class XmlParser {
public:
    explicit XmlParser(QStringView text)
        : m_text(text)
        , m_begin(text.utf16())
        , m_end(m_begin + text.size())
        , m_pos(m_begin)
    {
    }

    Result<PlistValue> parseDocument();

private:
    // A start tag that has been read. The name is a view into the text, kept to match the end tag
    // and to word errors; at points to the '<', which is where most errors about the element are
    // reported.
    struct OpenTag {
        Tag tag = Tag::Unknown;
        QStringView name;
        bool isEmpty = false; // <name/>
        const char16_t *at = nullptr;
    };

    bool atEnd() const { return m_pos >= m_end; }
    bool startsWith(QStringView prefix) const // inline: it is asked several times a value
    {
        // The length is compared first, so std::equal does not read past the end of the text.
        return m_end - m_pos >= prefix.size() && std::equal(prefix.utf16(), prefix.utf16() + prefix.size(), m_pos);
    }
    bool skipPast(QStringView terminator);
    bool skipMisc(); // white space, comments and processing instructions
    bool parseOpenTag(OpenTag &tag);
    bool parseCloseTag(const OpenTag &tag);
    bool parseValue(const OpenTag &tag, PlistValue &value, int depth);
    bool parseNextValue(PlistValue &value, int depth, const OpenTag &container, bool &closed);
    bool parseArray(const OpenTag &tag, PlistValue &value, int depth);
    bool parseDictionary(const OpenTag &tag, PlistValue &value, int depth);
    bool parseText(const OpenTag &tag, QString &text);
    bool parseEntity(QString &text);
    bool parseInteger(const OpenTag &tag, QStringView content, PlistValue &value);
    bool parseReal(const OpenTag &tag, QStringView content, PlistValue &value);
    bool parseDate(const OpenTag &tag, QStringView content, PlistValue &value);
    bool parseData(const OpenTag &tag, QStringView content, PlistValue &value);
    // Gives the text up to the next '<' as a view, with entities left undecoded.
    bool rawContent(const OpenTag &tag, QStringView &content);

    // Returns false in every case, so that a caller can report and leave in one statement.
    bool fail(const char16_t *at, const QString &text, Failure::Kind kind = Failure::Kind::Malformed);

    QStringView m_text;
    const char16_t *const m_begin;
    const char16_t *const m_end;
    const char16_t *m_pos;
    // Empty until a step fails. parseDocument dereferences it only after a step has returned
    // false, so a new error path must go through fail().
    std::optional<Failure> m_failure;
};

Result<PlistValue> XmlParser::parseDocument()
{
    // Before the root: white space, <?…?>, comments and the DOCTYPE.
    for (;;) {
        while (!atEnd() && isXmlSpace(*m_pos))
            ++m_pos;
        if (startsWith(u"<?")) {
            if (!skipPast(u"?>"))
                return *m_failure;
        } else if (startsWith(u"<!--")) {
            if (!skipPast(u"-->"))
                return *m_failure;
        } else if (startsWith(u"<!DOCTYPE")) {
            const char16_t *start = m_pos;
            // A '>' inside the internal subset does not end the DOCTYPE: in <!DOCTYPE plist
            // [<!ELEMENT a ANY>]> the first '>' is met with brackets at 1 and passed over, the
            // second with brackets at 0.
            int brackets = 0;
            while (!atEnd() && !(*m_pos == u'>' && brackets == 0)) {
                brackets += *m_pos == u'[' ? 1 : *m_pos == u']' ? -1
                                                                : 0;
                ++m_pos;
            }
            if (atEnd()) {
                fail(start, u"unterminated DOCTYPE"_s);
                return *m_failure;
            }
            ++m_pos;
        } else {
            break;
        }
    }
    if (atEnd() || *m_pos != u'<') {
        fail(m_pos, u"no XML root element"_s);
        return *m_failure;
    }
    OpenTag root;
    PlistValue value;
    // The root need not be <plist>; any known tag is accepted and read as the value itself.
    if (!parseOpenTag(root) || !parseValue(root, value, 0))
        return *m_failure;
    return value; // whatever follows the root is ignored, as on the platform
}

// Moves the cursor just behind the terminator. If there is none, the error points to where the
// markup began, not to the end of the text.
bool XmlParser::skipPast(QStringView terminator)
{
    const char16_t *start = m_pos;
    const qsizetype found = QStringView(m_pos, m_end).indexOf(terminator);
    if (found < 0)
        return fail(start, u"unterminated markup"_s);
    m_pos += found + terminator.size();
    return true;
}

// Used between elements. Unlike the loop before the root it does not accept a DOCTYPE, which then
// fails as an unknown tag.
bool XmlParser::skipMisc()
{
    for (;;) {
        while (!atEnd() && isXmlSpace(*m_pos))
            ++m_pos;
        if (startsWith(u"<!--")) {
            if (!skipPast(u"-->"))
                return false;
        } else if (startsWith(u"<?")) {
            if (!skipPast(u"?>"))
                return false;
        } else {
            return true;
        }
    }
}

// Expects the cursor on '<' and leaves it behind the closing '>'. Callers test for "</" first,
// where an end tag is allowed, because here it would be an unknown tag with an empty name.
bool XmlParser::parseOpenTag(OpenTag &tag)
{
    tag.at = m_pos++;
    const char16_t *nameStart = m_pos;
    while (!atEnd() && !isXmlSpace(*m_pos) && *m_pos != u'>' && *m_pos != u'/')
        ++m_pos;
    tag.name = QStringView(nameStart, m_pos);
    tag.tag = tagForName(tag.name);
    // The name is cut to 40 characters because it runs to the next space, '/' or '>', which may be
    // far away in damaged text.
    if (tag.tag == Tag::Unknown)
        return fail(tag.at, u"unknown tag <%1>"_s.arg(tag.name.left(40)));
    // Attributes are ignored; quoted values may hold '>'.
    char16_t quote = 0;
    // quote holds the open quotation mark, or 0 outside of quotes; a mark of the other kind inside
    // quotes is plain text.
    while (!atEnd() && (quote || *m_pos != u'>')) {
        if (quote && *m_pos == quote)
            quote = 0;
        else if (!quote && (*m_pos == u'"' || *m_pos == u'\''))
            quote = *m_pos;
        ++m_pos;
    }
    if (atEnd())
        return fail(tag.at, u"unterminated tag <%1>"_s.arg(tag.name));
    // The slash must stand directly before '>': <true/> is empty, while <true / > is not and needs
    // an end tag.
    tag.isEmpty = m_pos[-1] == u'/' && m_pos - 1 >= tag.name.utf16() + tag.name.size();
    ++m_pos;
    return true;
}

// The cursor must already be on "</", as no space is skipped before it. The name is compared as a
// prefix, and the '>' demanded after optional space is what refuses </keys> for <key>.
bool XmlParser::parseCloseTag(const OpenTag &tag)
{
    const char16_t *at = m_pos;
    if (!startsWith(u"</"))
        return fail(at, u"</%1> was expected"_s.arg(tag.name));
    m_pos += 2;
    if (!startsWith(tag.name))
        return fail(at, u"</%1> was expected"_s.arg(tag.name));
    m_pos += tag.name.size();
    while (!atEnd() && isXmlSpace(*m_pos))
        ++m_pos;
    if (atEnd() || *m_pos != u'>')
        return fail(at, u"</%1> was expected"_s.arg(tag.name));
    ++m_pos;
    return true;
}

// Reads the rest of an element whose start tag has been consumed, up to and including its end tag.
// A failure may leave value unset, so callers drop it.
bool XmlParser::parseValue(const OpenTag &tag, PlistValue &value, int depth)
{
    if (depth >= MaxDepth)
        return fail(tag.at, u"nesting too deep"_s, Failure::Kind::LimitExceeded);
    switch (tag.tag) {
    case Tag::Plist: {
        bool closed = false;
        if (tag.isEmpty || !parseNextValue(value, depth + 1, tag, closed))
            return tag.isEmpty ? fail(tag.at, u"empty <plist>"_s) : false;
        if (closed)
            return fail(tag.at, u"empty <plist>"_s);
        // The end tag is found by asking for another value: closed must come back true. A second
        // value is parsed in full before it is refused, so an error inside it is reported first.
        PlistValue second;
        if (!parseNextValue(second, depth + 1, tag, closed))
            return false;
        return closed || fail(tag.at, u"more than one value inside <plist>"_s);
    }
    case Tag::Array:
        return parseArray(tag, value, depth);
    case Tag::Dict:
        return parseDictionary(tag, value, depth);
    // A <key> standing where a value belongs is read as text, like <string>.
    case Tag::Key:
    case Tag::String: {
        QString text;
        if (!parseText(tag, text))
            return false;
        value = PlistValue(std::move(text));
        return true;
    }
    case Tag::True:
    case Tag::False:
        value = PlistValue(tag.tag == Tag::True);
        // Both <true/> and <true></true> are accepted, but nothing may stand between the two tags,
        // not even a space.
        return tag.isEmpty || parseCloseTag(tag);
    case Tag::Data:
    case Tag::Date:
    case Tag::Integer:
    case Tag::Real: {
        // These types have no empty form, unlike <string/>, <array/> and <dict/>. Still,
        // <data></data> passes and gives empty data.
        if (tag.isEmpty)
            return fail(tag.at, u"<%1/> holds no value"_s.arg(tag.name));
        QStringView content;
        if (!rawContent(tag, content))
            return false;
        if (tag.tag == Tag::Data)
            return parseData(tag, content, value);
        if (tag.tag == Tag::Date)
            return parseDate(tag, content, value);
        return tag.tag == Tag::Integer ? parseInteger(tag, content, value) : parseReal(tag, content, value);
    }
    // parseOpenTag has already refused unknown tags; the case keeps the switch complete.
    case Tag::Unknown:
        break;
    }
    return fail(tag.at, u"unknown tag"_s);
}

// The next value inside container, or `closed` when its end tag comes first.
bool XmlParser::parseNextValue(PlistValue &value, int depth, const OpenTag &container, bool &closed)
{
    // When closed comes back true, the end tag has been consumed and value was not touched, so the
    // caller must not read the end tag again.
    closed = false;
    if (!skipMisc())
        return false;
    if (atEnd())
        return fail(container.at, u"<%1> is not closed"_s.arg(container.name));
    if (*m_pos != u'<')
        return fail(m_pos, u"text outside of an element"_s);
    // Any end tag leads here, and parseCloseTag fails if it is not the container's own.
    if (startsWith(u"</")) {
        closed = true;
        return parseCloseTag(container);
    }
    OpenTag tag;
    // depth is passed on unchanged; the containers have already added one for their items.
    return parseOpenTag(tag) && parseValue(tag, value, depth);
}

bool XmlParser::parseArray(const OpenTag &tag, PlistValue &value, int depth)
{
    PlistArray array;
    if (!tag.isEmpty) {
        for (;;) {
            PlistValue item;
            bool closed = false;
            if (!parseNextValue(item, depth + 1, tag, closed))
                return false;
            if (closed)
                break;
            array.append(std::move(item));
        }
    }
    // Set only once the end tag has been read, so a failed list leaves value as it was.
    value = PlistValue(std::move(array));
    return true;
}

bool XmlParser::parseDictionary(const OpenTag &tag, PlistValue &value, int depth)
{
    QList<PlistDictionary::Entry> entries;
    if (!tag.isEmpty) {
        for (;;) {
            if (!skipMisc())
                return false;
            // The end tag is accepted only where a key could start. After a key, parseNextValue
            // finds it instead and sets closed, which is reported as a missing value.
            if (startsWith(u"</")) {
                if (!parseCloseTag(tag))
                    return false;
                break;
            }
            if (atEnd())
                return fail(tag.at, u"<dict> is not closed"_s);
            if (*m_pos != u'<')
                return fail(m_pos, u"text outside of an element"_s);
            OpenTag keyTag;
            if (!parseOpenTag(keyTag))
                return false;
            // Keys and values must alternate, so any other element here is an error.
            if (keyTag.tag != Tag::Key)
                return fail(keyTag.at, u"a <key> was expected"_s);
            QString key;
            if (!parseText(keyTag, key))
                return false;
            PlistValue item;
            bool closed = false;
            if (!parseNextValue(item, depth + 1, tag, closed))
                return false;
            if (closed)
                return fail(keyTag.at, u"a key without a value"_s);
            entries.emplaceBack(std::move(key), std::move(item));
        }
    }
    PlistDictionary dictionary = PlistDictionary::fromEntries(std::move(entries)); // the last of repeated keys wins
    // A keyed archive's reference is written as a one-entry map.
    if (dictionary.size() == 1) {
        // Done after repeated keys are merged, as size() counts distinct keys. A map of CF$UID to
        // <integer>5</integer> becomes the uid 5; with a value of another type it stays a map.
        const PlistValue *uid = dictionary.value(u"CF$UID"_s);
        if (uid && uid->type() == PlistValue::Type::Integer) {
            value = PlistValue::fromUid(uid->toUnsigned());
            return true;
        }
    }
    value = PlistValue(std::move(dictionary));
    return true;
}

bool XmlParser::parseText(const OpenTag &tag, QString &text)
{
    // Leaves text as it was passed in; both callers pass a fresh string, so <string/> gives the
    // empty text.
    if (tag.isEmpty)
        return true;
    const char16_t *run = m_pos;
    while (!atEnd() && *m_pos != u'<' && *m_pos != u'&')
        ++m_pos;
    if (startsWith(u"</")) { // the common case: plain text
        text = QString(reinterpret_cast<const QChar *>(run), m_pos - run);
        return parseCloseTag(tag);
    }
    // The slow path, for text with entities or CDATA, is put together from runs: a&amp;b is
    // appended as "a", "&" and "b". Each pass of the loop starts at '<', at '&' or at the end of
    // the text.
    text.append(reinterpret_cast<const QChar *>(run), m_pos - run);
    for (;;) {
        if (atEnd())
            return fail(tag.at, u"<%1> is not closed"_s.arg(tag.name));
        if (*m_pos == u'&') {
            if (!parseEntity(text))
                return false;
        } else if (startsWith(u"<![CDATA[")) {
            // 9 is the length of <![CDATA[ and the 3 below that of ]]>. What lies between is taken
            // literally, so entities in it are not decoded.
            m_pos += 9;
            const qsizetype end = QStringView(m_pos, m_end).indexOf(u"]]>");
            if (end < 0)
                return fail(m_pos - 9, u"unterminated CDATA section"_s);
            text.append(reinterpret_cast<const QChar *>(m_pos), end);
            m_pos += end + 3;
        } else if (startsWith(u"</")) {
            return parseCloseTag(tag);
        } else if (*m_pos == u'<') {
            // Any other markup inside text is an error, comments included.
            return fail(m_pos, u"markup inside <%1>"_s.arg(tag.name));
        }
        run = m_pos;
        while (!atEnd() && *m_pos != u'<' && *m_pos != u'&')
            ++m_pos;
        text.append(reinterpret_cast<const QChar *>(run), m_pos - run);
    }
}

bool XmlParser::parseEntity(QString &text)
{
    const char16_t *at = m_pos++;
    // Looking only ten characters ahead keeps a stray '&' from pairing with a distant semicolon or
    // searching the whole text.
    const qsizetype semicolon = QStringView(m_pos, qMin(m_end, m_pos + 10)).indexOf(u';');
    if (semicolon < 0)
        return fail(at, u"unknown entity"_s);
    const QStringView name(m_pos, semicolon);
    m_pos += semicolon + 1;
    static const std::pair<QStringView, char16_t> named[] = {
        {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}};
    for (const auto &[entity, character] : named) {
        if (name == entity) {
            text.append(QChar(character));
            return true;
        }
    }
    // &#123; and &#x7B; (lower-case x only), at most eight characters before ';'.
    if (name.size() < 2 || name.size() > 8 || name[0] != u'#')
        return fail(at, u"unknown entity"_s);
    // For &#x7B; the name is #x7B and the digits 7B, read in base 16 as 123; &#123; gives the same
    // '{'.
    const bool hex = name[1] == u'x';
    const QStringView digits = name.mid(hex ? 2 : 1);
    // A sign is refused beforehand because toUInt would accept a leading '+'.
    bool ok = !digits.isEmpty() && digits[0] != u'+' && digits[0] != u'-';
    const uint code = ok ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
    if (!ok || code > 0x10FFFF)
        return fail(at, u"malformed character reference"_s);
    // fromUcs4 writes a surrogate pair above 0xFFFF: &#x1F600; becomes the two units D83D DE00.
    const char32_t character = code;
    text.append(QString::fromUcs4(&character, 1));
    return true;
}

bool XmlParser::rawContent(const OpenTag &tag, QStringView &content)
{
    const char16_t *start = m_pos;
    while (!atEnd() && *m_pos != u'<')
        ++m_pos;
    content = QStringView(start, m_pos);
    // The content ended at the first '<', so a comment, a CDATA section or a child element in it
    // fails here.
    return parseCloseTag(tag);
}

// Reads optional leading space, a sign, and decimal or 0x digits into an unsigned magnitude, and
// applies the sign at the end. Space after the digits is an error.
bool XmlParser::parseInteger(const OpenTag &tag, QStringView content, PlistValue &value)
{
    qsizetype i = 0;
    // For this element the platform counts every byte below 0x21 and 0x7F-0xA0 as leading space.
    while (i < content.size() && (content[i].unicode() < 0x21 || (content[i].unicode() >= 0x7F && content[i].unicode() <= 0xA0)))
        ++i;
    bool negative = false;
    if (i < content.size() && (content[i] == u'+' || content[i] == u'-'))
        negative = content[i++] == u'-';
    int base = 10;
    if (i + 1 < content.size() && content[i] == u'0' && (content[i + 1] == u'x' || content[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Catches empty content, space alone, a lone sign and a bare 0x.
    if (i >= content.size())
        return fail(tag.at, u"malformed integer"_s);
    quint64 magnitude = 0;
    for (; i < content.size(); ++i) {
        const char16_t c = content[i].unicode();
        int digit = c >= u'0' && c <= u'9' ? c - u'0' : -1;
        if (base == 16 && digit < 0)
            digit = c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                                                    : -1;
        if (digit < 0)
            return fail(tag.at, u"malformed integer"_s);
        // Tested before multiplying, as the product would wrap. In base 10, 1844674407370955161
        // may still take the digit 5, which gives 2^64 - 1, but with 6 the bound drops to
        // 1844674407370955160 and the number is refused.
        if (magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return fail(tag.at, u"integer out of range"_s);
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (!negative) {
        value = PlistValue::fromUnsigned(magnitude);
        return true;
    }
    // The negative range reaches one further than the positive, so a magnitude of 2^63 is allowed.
    if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
        return fail(tag.at, u"integer out of range"_s);
    // The subtraction wraps in unsigned arithmetic, which is well defined: 5 becomes 2^64 - 5, and
    // the cast makes it -5. Negating a signed value instead would overflow for 2^63.
    value = PlistValue(qint64(0 - magnitude));
    return true;
}

bool XmlParser::parseReal(const OpenTag &tag, QStringView content, PlistValue &value)
{
    // The whole content must match, in any case; with a space around it, a word fails below as
    // malformed.
    static const std::pair<QStringView, double> words[] = {
        {u"nan", std::numeric_limits<double>::quiet_NaN()},
        {u"inf", HUGE_VAL},
        {u"+inf", HUGE_VAL},
        {u"-inf", -HUGE_VAL},
        {u"infinity", HUGE_VAL},
        {u"+infinity", HUGE_VAL},
        {u"-infinity", -HUGE_VAL},
    };
    for (const auto &[word, real] : words) {
        if (content.compare(word, Qt::CaseInsensitive) == 0) {
            value = PlistValue(real);
            return true;
        }
    }
    // A decimal number that uses the whole content; from_chars ignores the locale.
    QByteArray latin1 = content.toLatin1();
    const char *begin = latin1.constData();
    // from_chars does not take a leading '+', so it is stepped over. In "+-5" it is kept, because
    // skipping it would let the rest pass as -5.
    if (latin1.startsWith('+') && latin1.size() > 1 && latin1[1] != '-')
        ++begin;
    double real = 0;
    const auto [end, error] = std::from_chars(begin, latin1.constData() + latin1.size(), real);
    // end must be the end of the content, so trailing characters, even a space, make the number
    // malformed.
    if (latin1.isEmpty() || error == std::errc::invalid_argument || end != latin1.constData() + latin1.size()
        || content.size() != latin1.size())
        return fail(tag.at, u"malformed real"_s);
    value = PlistValue(real); // out of range gives the platform's ±infinity or 0 too
    return true;
}

bool XmlParser::parseDate(const OpenTag &tag, QStringView content, PlistValue &value)
{
    // Exactly YYYY-MM-DDTHH:MM:SSZ; the year may have any number of digits and a leading '-'.
    if (content.size() < 17)
        return fail(tag.at, u"malformed date"_s);
    // The last 16 characters have a fixed layout and the year is what precedes them:
    // 2001-01-01T00:00:00Z splits into 2001 and -01-01T00:00:00Z. The minimum of 17 leaves at
    // least one character for the year.
    const QStringView year = content.left(content.size() - 16);
    const QStringView rest = content.right(16);
    const bool negativeYear = year.startsWith(u'-');
    qint64 yearValue = 0;
    for (qsizetype i = negativeYear ? 1 : 0; i < year.size(); ++i) {
        // The bound is tested before the next digit is added, so the year stays at or below
        // 9999999999 and its seconds, about 3.2e17, fit in 64 bits.
        if (year[i] < u'0' || year[i] > u'9' || yearValue > 999999999)
            return fail(tag.at, u"malformed date"_s);
        yearValue = yearValue * 10 + (year[i].unicode() - u'0');
    }
    // The year was a lone '-' without digits.
    if (year.size() == (negativeYear ? 1 : 0))
        return fail(tag.at, u"malformed date"_s);
    if (negativeYear)
        yearValue = -yearValue;
    // Reads two digits of rest at a fixed offset; false if either is not a digit.
    auto digitsAt = [&](qsizetype at, int &result) {
        result = 0;
        for (qsizetype i = at; i < at + 2; ++i) {
            if (rest[i] < u'0' || rest[i] > u'9')
                return false;
            result = result * 10 + (rest[i].unicode() - u'0');
        }
        return true;
    };
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const bool ok = rest[0] == u'-' && rest[3] == u'-' && rest[6] == u'T' && rest[9] == u':' && rest[12] == u':'
                    && rest[15] == u'Z' && digitsAt(1, month) && digitsAt(4, day) && digitsAt(7, hour)
                    && digitsAt(10, minute) && digitsAt(13, second);
    // The month must be 1 to 12, as daysFromCivil expects. Day and time parts are simply added up,
    // so hour 24 gives midnight of the next day.
    if (!ok || month < 1 || month > 12)
        return fail(tag.at, u"malformed date"_s);
    const qint64 seconds = daysFromCivil(yearValue, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // Moves the origin from 1970 to 2001-01-01, the reference date of fromAbsoluteTime: 11323 days
    // of 86400 seconds are 978307200.
    value = PlistValue::fromAbsoluteTime(double(seconds - 978307200));
    return true;
}

bool XmlParser::parseData(const OpenTag &tag, QStringView content, PlistValue &value)
{
    // Characters outside the alphabet are skipped; a non-ASCII one is an error; '=' ends the data.
    QByteArray bytes;
    // Four characters give three bytes. Line breaks and other skipped characters count too, so
    // this is an upper estimate.
    bytes.reserve(content.size() * 3 / 4);
    quint32 group = 0;
    int count = 0;
    for (const QChar character : content) {
        const char16_t c = character.unicode();
        if (c >= 0x80)
            return fail(tag.at, u"non-ASCII character in <data>"_s);
        if (c == u'=')
            break;
        const int bits = base64Value(c);
        if (bits < 0)
            continue;
        // Four characters of six bits fill 24 bits, written high byte first: TWFu has the values
        // 19, 22, 5 and 46 and gives the bytes of "Man".
        group = (group << 6) | quint32(bits);
        if (++count == 4) {
            bytes.append(char(group >> 16)).append(char(group >> 8)).append(char(group));
            group = 0;
            count = 0;
        }
    }
    // Two leftover characters hold 12 bits, one byte and 4 bits to drop: TQ== gives 1232 >> 4 =
    // 77, 'M'. Three hold 18 bits, two bytes and 2 bits to drop. A single one has too few bits for
    // a byte and adds nothing.
    if (count == 2)
        bytes.append(char(group >> 4));
    else if (count == 3)
        bytes.append(char(group >> 10)).append(char(group >> 2));
    value = PlistValue(bytes);
    return true;
}

// Line and column are worked out from the offset only here, so parsing itself need not count
// lines.
bool XmlParser::fail(const char16_t *at, const QString &text, Failure::Kind kind)
{
    const TextPosition position = textPosition(m_text, at - m_begin);
    m_failure = failure(kind, text, {}, position.line, position.column);
    return false;
}

} // namespace

// The text has to stay valid only during the call, since the result holds no views into it.
Result<PlistValue> readXmlPropertyList(QStringView text)
{
    return XmlParser(text).parseDocument();
}

} // namespace qm
