/*
 * Prints what one property list or strings file holds as old-style text, as JSON or as a bare
 * count of root entries. runPlistCommand checks the words, reads the file into a PlistValue and
 * hands it to one of two printers. Each printer walks the value recursively in its write method,
 * passing the nesting level down for the indent, and appends to a Utf8Buffer of its own. The
 * finished bytes go in one piece to the device under the output stream. A printer serves a single
 * print call, because take hands the bytes away without setting the count back.
 */
#include "app/cli/plistcommand.h"

#include "formats/plisttextreader.h"
#include "formats/propertylist.h"

#include <QIODevice>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;
using qm::PlistValue;

namespace qmcli {

namespace {

QString hex4(char16_t unit)
{
    return QString::number(unit, 16).toUpper().rightJustified(4, u'0');
}

// The printed text as UTF-8 in one buffer that grows geometrically: ASCII goes in as it is, texts
// through the encoder a standard output stream uses.
class Utf8Buffer {
public:
    void put(char c) { *room(1) = c; }
    // N counts the literal's closing zero byte, so N - 1 bytes are copied: the literal null is an
    // array of 5 and adds 4.
    template<size_t N>
    void put(const char (&literal)[N])
    {
        std::memcpy(room(N - 1), literal, N - 1);
    }
    void put(QStringView text)
    {
        // requiredSpace is an upper bound, so room moves m_used too far. The end that
        // appendToBuffer returns then sets m_used to the bytes really written; without that step,
        // unset bytes would stand between the texts.
        char *start = room(m_encoder.requiredSpace(text.size()));
        m_used = m_encoder.appendToBuffer(start, text) - m_bytes.constData();
    }
    void indent(int count, char c) { std::fill_n(room(count), count, c); }
    QByteArray take()
    {
        m_bytes.truncate(m_used);
        return std::move(m_bytes);
    }

private:
    // Claims size bytes and returns where they start. The caller must fill them before the next
    // call, since a resize can move the buffer. From empty, a claim of 1 byte makes 4097; when
    // those are full, the next byte makes 8194, and from there doubling outgrows the fixed 4096.
    char *room(qsizetype size)
    {
        if (m_bytes.size() - m_used < size)
            m_bytes.resize(std::max(m_bytes.size() * 2, m_used + size + 4096));
        char *at = m_bytes.data() + m_used;
        m_used += size;
        return at;
    }

    QByteArray m_bytes; // the first m_used bytes are printed, the rest is room
    qsizetype m_used = 0;
    // Stateless, so half a surrogate pair at the end of one text is not held back and joined to
    // the start of the next.
    QStringEncoder m_encoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

// JSON keeps the map's order, which QJsonObject would not; texts stay texts, data and dates are tagged.
class JsonPrinter {
public:
    QByteArray print(const PlistValue &value)
    {
        write(value, 0);
        m_out.put('\n');
        return m_out.take();
    }

private:
    void newLine(int level)
    {
        m_out.put('\n');
        m_out.indent(level * 2, ' ');
    }

    // Copies stretches that need no escape in one go instead of character by character. For a"b
    // the quote at index 1 first sends out a, then its own escape, and run moves to 2; the b
    // follows after the loop.
    void writeString(QStringView text)
    {
        m_out.put('"');
        qsizetype run = 0; // the start of the characters that need no escape
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A proper pair is stepped over whole, so that its low half is not met alone on the
            // next turn and escaped.
            const bool pairedHigh = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            if (pairedHigh) {
                ++i;
                continue;
            }
            const bool control = c.unicode() < 0x20 || c.isSurrogate(); // lone surrogates too
            if (!control && c != u'"' && c != u'\\')
                continue;
            m_out.put(text.sliced(run, i - run));
            run = i + 1;
            if (c == u'"' || c == u'\\') {
                m_out.put('\\');
                m_out.put(char(c.unicode()));
            } else if (c == u'\n') {
                m_out.put("\\n");
            } else if (c == u'\t') {
                m_out.put("\\t");
            } else if (c == u'\r') {
                m_out.put("\\r");
            } else {
                m_out.put("\\u");
                m_out.put(hex4(c.unicode()));
            }
        }
        // The stretch after the last escape, or the whole text when nothing needed one.
        m_out.put(text.sliced(run));
        m_out.put('"');
    }

    // Writes a map of one pair on a single line, such as {"CF$UID": 5}. The tag goes out
    // unescaped, so it must be a literal without quotes or backslashes; an unquoted value must
    // already be valid JSON.
    template<size_t N>
    void writeTagged(const char (&tag)[N], const QString &value, bool quoted)
    {
        m_out.put("{\"");
        m_out.put(tag);
        m_out.put("\": ");
        if (quoted)
            writeString(value);
        else
            m_out.put(value);
        m_out.put('}');
    }

    void write(const PlistValue &value, int level)
    {
        switch (value.type()) {
        case PlistValue::Type::String:
            writeString(value.text());
            break;
        case PlistValue::Type::Integer:
            // An unsigned integer has a reader of its own because the upper half of its range does
            // not fit a signed one.
            m_out.put(value.isUnsigned() ? QString::number(value.toUnsigned()) : QString::number(value.toInteger()));
            break;
        case PlistValue::Type::Real:
            // FloatingPointShortest gives the fewest digits that read back as the same number, so
            // 0.1 prints as 0.1 and not with a tail of rounding digits.
            if (std::isfinite(value.toReal()))
                m_out.put(QString::number(value.toReal(), 'g', QLocale::FloatingPointShortest));
            else
                m_out.put("null"); // JSON has no NaN or infinity
            break;
        case PlistValue::Type::Boolean:
            if (value.toBool())
                m_out.put("true");
            else
                m_out.put("false");
            break;
        case PlistValue::Type::Date:
            // Qt::ISODate writes whole seconds; a fraction of a second is not shown.
            writeTagged("$date", value.toDateTime().toString(Qt::ISODate), true);
            break;
        case PlistValue::Type::Data:
            writeTagged("$data", QString::fromLatin1(value.toData().toBase64()), true);
            break;
        case PlistValue::Type::Uid:
            writeTagged("CF$UID", QString::number(value.toUid()), false);
            break;
        case PlistValue::Type::Array: {
            m_out.put('[');
            const qm::PlistArray &array = value.array();
            for (qsizetype i = 0; i < array.size(); ++i) {
                // The comma goes before each value but the first, so none trails, which JSON would
                // refuse. An empty array skips both line breaks and prints as [].
                if (i)
                    m_out.put(',');
                newLine(level + 1);
                write(array.at(i), level + 1);
            }
            if (!array.isEmpty())
                newLine(level);
            m_out.put(']');
            break;
        }
        case PlistValue::Type::Dictionary: {
            m_out.put('{');
            bool first = true;
            // The loop has no index, so first does that work: it places the commas and, still true
            // at the end, keeps an empty map on one line as {}.
            for (const auto &[key, item] : value.dictionary()) {
                if (!first)
                    m_out.put(',');
                first = false;
                newLine(level + 1);
                writeString(key);
                m_out.put(": ");
                write(item, level + 1);
            }
            if (!first)
                newLine(level);
            m_out.put('}');
            break;
        }
        }
    }

    Utf8Buffer m_out;
};

// The old-style text form, as the platform describes a value; a map at the root is a braced map.
class TextPrinter {
public:
    QByteArray print(const PlistValue &value)
    {
        write(value, 0);
        m_out.put('\n');
        return m_out.take();
    }

private:
    // A text goes bare when all its characters may stand unquoted. The empty text must be quoted,
    // since bare it would leave nothing to read between the equals sign and the semicolon.
    void writeString(QStringView text)
    {
        if (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return qm::isUnquotedStringCharacter(c.unicode()); })) {
            m_out.put(text);
            return;
        }
        m_out.put('"');
        qsizetype run = 0; // the start of the characters that need no escape
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // Characters beyond ASCII stay as they are and reach the output as UTF-8; control
            // characters, quotes and backslashes are escaped.
            if (c.unicode() >= 0x20 && c != u'"' && c != u'\\')
                continue;
            m_out.put(text.sliced(run, i - run));
            run = i + 1;
            if (c == u'"' || c == u'\\') {
                m_out.put('\\');
                m_out.put(char(c.unicode()));
            } else if (c == u'\n') {
                m_out.put("\\n");
            } else if (c == u'\t') {
                m_out.put("\\t");
            } else if (c == u'\r') {
                m_out.put("\\r");
            } else {
                m_out.put("\\U");
                m_out.put(hex4(c.unicode()));
            }
        }
        m_out.put(text.sliced(run));
        m_out.put('"');
    }

    // Expects the cursor to stand where the value begins: the caller has written the indent, and
    // the level is used for the lines inside and for the closing bracket.
    void write(const PlistValue &value, int level)
    {
        switch (value.type()) {
        case PlistValue::Type::String:
            writeString(value.text());
            break;
        case PlistValue::Type::Integer:
            m_out.put(value.isUnsigned() ? QString::number(value.toUnsigned()) : QString::number(value.toInteger()));
            break;
        case PlistValue::Type::Real:
            m_out.put(QString::number(value.toReal(), 'g', QLocale::FloatingPointShortest));
            break;
        case PlistValue::Type::Boolean:
            // This form has no booleans, so true and false look the same as the integers 1 and 0.
            m_out.put(value.toBool() ? '1' : '0');
            break;
        case PlistValue::Type::Date:
            // The +0000 is fixed text in the format, not taken from the value, so the time must
            // already be in UTC.
            writeString(value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss +0000"_s));
            break;
        case PlistValue::Type::Data:
            m_out.put('<');
            m_out.put(QString::fromLatin1(value.toData().toHex()));
            m_out.put('>');
            break;
        case PlistValue::Type::Uid:
            m_out.put("{CF$UID = ");
            m_out.put(QString::number(value.toUid()));
            m_out.put(";}");
            break;
        case PlistValue::Type::Array:
            m_out.put("(\n");
            for (qsizetype i = 0; i < value.array().size(); ++i) {
                m_out.indent(level + 1, '\t');
                write(value.array().at(i), level + 1);
                // Commas separate an array's values and the last has none, while in a map below
                // each pair ends in a semicolon, the last one included.
                if (i + 1 < value.array().size())
                    m_out.put(",\n");
                else
                    m_out.put('\n');
            }
            m_out.indent(level, '\t');
            m_out.put(')');
            break;
        case PlistValue::Type::Dictionary:
            m_out.put("{\n");
            for (const auto &[key, item] : value.dictionary()) {
                m_out.indent(level + 1, '\t');
                writeString(key);
                m_out.put(" = ");
                write(item, level + 1);
                m_out.put(";\n");
            }
            m_out.indent(level, '\t');
            m_out.put('}');
            break;
        }
    }

    Utf8Buffer m_out;
};

// What --count prints: a map's pairs, an array's values; a lone value is one entry.
qsizetype rootEntryCount(const PlistValue &value)
{
    // Counts the root level alone: a map with one key that holds an array of three values gives 1.
    switch (value.type()) {
    case PlistValue::Type::Array:
        return value.array().size();
    case PlistValue::Type::Dictionary:
        return value.dictionary().size();
    default:
        return 1;
    }
}

} // namespace

int runPlistCommand(CommandContext &context)
{
    QStringList arguments = context.arguments;
    // removeAll lets an option stand before or after the file and be repeated. What is left must
    // be one word, and a word that still begins with two dashes is refused as an unknown option
    // instead of being tried as a file name.
    const bool json = arguments.removeAll(u"--json"_s) > 0;
    const bool count = arguments.removeAll(u"--count"_s) > 0;
    if (arguments.size() != 1 || arguments.first().startsWith(u"--") || (json && count))
        return usageError(context);
    // Kept until the process ends: freeing a large list object by object takes a tenth of the run,
    // and the system takes the memory back at once.
    const qm::Result<PlistValue> &value = *new qm::Result<PlistValue>(qm::readPropertyListFile(arguments.first()));
    if (!value) {
        context.err << value.failure().describe() << '\n';
        return 1;
    }
    if (count) {
        context.out << rootEntryCount(*value) << '\n';
        return 0;
    }
    const QByteArray printed = json ? JsonPrinter().print(*value) : TextPrinter().print(*value);
    // The bytes go past the stream straight to its device, so text still waiting in the stream has
    // to leave first or it would come out after them. The stream must have a device; one that
    // writes into a string has none.
    context.out.flush();
    context.out.device()->write(printed);
    return 0;
}

} // namespace qmcli
