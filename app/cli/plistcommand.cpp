/*
 * Reads one property list or strings file and prints it as JSON, as old-style property list text,
 * or as a bare count of its root entries. runPlistCommand sorts out the options and reads the file
 * into a PlistValue; one of two printers then walks that value recursively, appending to a single
 * string that goes to the output stream in one piece. Both printers pass the nesting level down as
 * they recurse, and that level alone decides the indentation. Wrong usage ends in usageError, and
 * a file that cannot be read gives a message and status 1.
 */
#include "app/cli/plistcommand.h"

#include "formats/plisttextreader.h"
#include "formats/propertylist.h"

#include <cmath>

using namespace Qt::StringLiterals;
using qm::PlistValue;

namespace qmcli {

namespace {

// Pads to the four digits that both escape forms need: 0x1F becomes 001F. A char16_t never needs
// more than four.
QString hex4(char16_t unit)
{
    return QString::number(unit, 16).toUpper().rightJustified(4, u'0');
}

// JSON keeps the map's order, which QJsonObject would not; texts stay texts, data and dates are tagged.
class JsonPrinter {
public:
    // The text collects in m_out, which is not cleared, so one printer serves one call;
    // runPlistCommand makes a fresh temporary each time.
    QString print(const PlistValue &value)
    {
        write(value, 0);
        m_out += u'\n';
        return m_out;
    }

private:
    // Two spaces a level: level 2 starts the next line with four spaces.
    void newLine(int level)
    {
        m_out += u'\n';
        m_out += QString(level * 2, u' ');
    }

    void writeString(const QString &text)
    {
        m_out += u'"';
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A high surrogate followed by a low one is a single character beyond U+FFFF and may
            // stand in JSON as it is. U+1F600 is D83D DE00: both units are copied in one pass and
            // the index steps over DE00, which would otherwise be met alone and escaped. The
            // length test keeps text[i + 1] inside the string when a high surrogate comes last.
            const bool pairedHigh = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            if (c == u'"' || c == u'\\') {
                m_out += u'\\';
                m_out += c;
            } else if (c == u'\n') {
                m_out += u"\\n"_s;
            } else if (c == u'\t') {
                m_out += u"\\t"_s;
            } else if (c == u'\r') {
                m_out += u"\\r"_s;
            } else if (c.unicode() < 0x20 || (c.isSurrogate() && !pairedHigh)) {
                m_out += u"\\u"_s + hex4(c.unicode()); // control characters and lone surrogates
            } else {
                m_out += c;
                if (pairedHigh)
                    m_out += text[++i];
            }
        }
        m_out += u'"';
    }

    // Wraps a value JSON has no type for in an object with one key, so that a reader can tell it
    // from a plain text. With quoted false the value goes in bare, which is right only for text
    // that is already valid JSON, such as the number in {"CF$UID": 5}.
    void writeTagged(const QString &tag, const QString &value, bool quoted)
    {
        m_out += u"{\""_s + tag + u"\": "_s;
        if (quoted)
            writeString(value);
        else
            m_out += value;
        m_out += u'}';
    }

    void write(const PlistValue &value, int level)
    {
        switch (value.type()) {
        case PlistValue::Type::String:
            writeString(value.toString());
            break;
        case PlistValue::Type::Integer:
            m_out += value.isUnsigned() ? QString::number(value.toUnsigned()) : QString::number(value.toInteger());
            break;
        case PlistValue::Type::Real:
            // FloatingPointShortest gives the fewest digits that read back as the same double, so
            // 0.1 prints as 0.1 and not with seventeen digits.
            m_out += std::isfinite(value.toReal()) ? QString::number(value.toReal(), 'g', QLocale::FloatingPointShortest)
                                                   : u"null"_s; // JSON has no NaN or infinity
            break;
        case PlistValue::Type::Boolean:
            m_out += value.toBool() ? u"true"_s : u"false"_s;
            break;
        case PlistValue::Type::Date:
            writeTagged(u"$date"_s, value.toDateTime().toString(Qt::ISODate), true);
            break;
        case PlistValue::Type::Data:
            writeTagged(u"$data"_s, QString::fromLatin1(value.toData().toBase64()), true);
            break;
        case PlistValue::Type::Uid:
            writeTagged(u"CF$UID"_s, QString::number(value.toUid()), false);
            break;
        case PlistValue::Type::Array: {
            m_out += u'[';
            const qm::PlistArray &array = value.array();
            for (qsizetype i = 0; i < array.size(); ++i) {
                // The comma goes before each item but the first, so none trails after the last,
                // which JSON forbids. An empty array gets no line breaks and prints as [].
                m_out += i ? u","_s : QString();
                newLine(level + 1);
                write(array.at(i), level + 1);
            }
            if (!array.isEmpty())
                newLine(level);
            m_out += u']';
            break;
        }
        case PlistValue::Type::Dictionary: {
            m_out += u'{';
            // Does the work of the index in the array case. If it is still true after the loop,
            // the map was empty and prints as {}.
            bool first = true;
            for (const auto &[key, item] : value.dictionary()) {
                m_out += first ? QString() : u","_s;
                first = false;
                newLine(level + 1);
                writeString(key);
                m_out += u": "_s;
                write(item, level + 1);
            }
            if (!first)
                newLine(level);
            m_out += u'}';
            break;
        }
        }
    }

    QString m_out;
};

// The old-style text form, as the platform describes a value; a map at the root is a braced map.
class TextPrinter {
public:
    QString print(const PlistValue &value)
    {
        write(value, 0);
        m_out += u'\n';
        return m_out;
    }

private:
    void writeString(const QString &text)
    {
        // all_of is true for an empty range, so without the first test an empty text would print
        // as nothing at all; it has to appear as a pair of quotes.
        if (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return qm::isUnquotedStringCharacter(c.unicode()); })) {
            m_out += text;
            return;
        }
        m_out += u'"';
        for (const QChar c : text) {
            if (c == u'"' || c == u'\\') {
                m_out += u'\\';
                m_out += c;
            } else if (c == u'\n') {
                m_out += u"\\n"_s;
            } else if (c == u'\t') {
                m_out += u"\\t"_s;
            } else if (c == u'\r') {
                m_out += u"\\r"_s;
            } else if (c.unicode() < 0x20) {
                // This form writes the escape with a capital U, unlike JSON: the unit 0x07 becomes
                // \U0007.
                m_out += u"\\U"_s + hex4(c.unicode());
            } else {
                m_out += c;
            }
        }
        m_out += u'"';
    }

    void write(const PlistValue &value, int level)
    {
        // Items stand one tab deeper than the bracket that closes them: at level 0 they get one
        // tab and the closing bracket none.
        const QString indent(level + 1, u'\t');
        switch (value.type()) {
        case PlistValue::Type::String:
            writeString(value.toString());
            break;
        case PlistValue::Type::Integer:
            m_out += value.isUnsigned() ? QString::number(value.toUnsigned()) : QString::number(value.toInteger());
            break;
        case PlistValue::Type::Real:
            m_out += QString::number(value.toReal(), 'g', QLocale::FloatingPointShortest);
            break;
        case PlistValue::Type::Boolean:
            m_out += value.toBool() ? u"1"_s : u"0"_s;
            break;
        case PlistValue::Type::Date:
            // The +0000 is literal text in the format and converts nothing, so the time is
            // labelled as UTC just as toDateTime gives it.
            writeString(value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss +0000"_s));
            break;
        case PlistValue::Type::Data:
            m_out += u'<' + QString::fromLatin1(value.toData().toHex()) + u'>';
            break;
        case PlistValue::Type::Uid:
            m_out += u"{CF$UID = "_s + QString::number(value.toUid()) + u";}"_s;
            break;
        case PlistValue::Type::Array:
            m_out += u"(\n"_s;
            for (qsizetype i = 0; i < value.array().size(); ++i) {
                m_out += indent;
                write(value.array().at(i), level + 1);
                // Commas separate array values, so the last one has none; in the map case below, a
                // semicolon ends every pair, the last included.
                m_out += i + 1 < value.array().size() ? u",\n"_s : u"\n"_s;
            }
            m_out += QString(level, u'\t') + u')';
            break;
        case PlistValue::Type::Dictionary:
            m_out += u"{\n"_s;
            for (const auto &[key, item] : value.dictionary()) {
                m_out += indent;
                writeString(key);
                m_out += u" = "_s;
                write(item, level + 1);
                m_out += u";\n"_s;
            }
            m_out += QString(level, u'\t') + u'}';
            break;
        }
    }

    QString m_out;
};

// What --count prints: a map's pairs, an array's values; a lone value is one entry.
qsizetype rootEntryCount(const PlistValue &value)
{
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
    // A copy, because the options are taken out of it. Removing them by value lets them stand
    // before or after the file, and repeating one does no harm.
    QStringList arguments = context.arguments;
    const bool json = arguments.removeAll(u"--json"_s) > 0;
    const bool count = arguments.removeAll(u"--count"_s) > 0;
    // What remains has to be exactly one path. A remaining word that starts with two dashes is an
    // option this command does not know, and --json and --count ask for different outputs, so they
    // exclude each other.
    if (arguments.size() != 1 || arguments.first().startsWith(u"--") || (json && count))
        return usageError(context);
    const qm::Result<PlistValue> value = qm::readPropertyListFile(arguments.first());
    if (!value) {
        context.err << value.failure().describe() << '\n';
        return 1;
    }
    if (count) {
        context.out << rootEntryCount(*value) << '\n';
        return 0;
    }
    context.out << (json ? JsonPrinter().print(*value) : TextPrinter().print(*value));
    return 0;
}

} // namespace qmcli
