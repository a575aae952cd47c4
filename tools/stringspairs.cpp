/*
 * Turns the bytes of a strings file into key and value pairs, keeping what it can when the syntax
 * breaks part way. The whole text goes to the property list reader first. Only if that fails does
 * EntryScanner look for the end of the last complete entry, and the reader gets a second try on
 * the text up to there. The scanner decides just where to cut; the pairs themselves come from the
 * reader in both cases.
 */
#include "tools/stringspairs.h"

#include "platform/files.h"
#include "formats/plisttextreader.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

Result<QString> decodedStringsText(const QByteArray &bytes)
{
    // UTF-8 is assumed unless the first two bytes are a UTF-16 byte order mark.
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        encoding = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        encoding = QStringConverter::Utf16BE;
    // Stateless makes a sequence cut off at the end of the data an error, where the decoder would
    // otherwise wait for more input.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return failure(Failure::Kind::Malformed, u"the strings file is not valid UTF-8 or UTF-16"_s);
    return text;
}

// Where the last complete entry ends: a scan that knows only the token shapes, so that the prefix
// can go to the real reader.
class EntryScanner {
public:
    explicit EntryScanner(QStringView text)
        : m_text(text)
    {
    }

    // Gives the offset just past the last semicolon that closed an entry, or 0 if there was none.
    // For `"a" = "b"; "c" = "d` the first entry ends at 10; the value "d has no closing quote, so
    // token() fails and 10 is returned.
    qsizetype endOfCompleteEntries()
    {
        qsizetype lastEnd = 0;
        while (skipSpaceAndComments() && token()) {
            skipSpaceAndComments();
            // The value is optional: a key followed directly by a semicolon also counts as a
            // complete entry.
            if (peek(u'=')) {
                ++m_at;
                if (!skipSpaceAndComments() || !token())
                    break;
                skipSpaceAndComments();
            }
            if (!peek(u';'))
                break;
            // Moved only here, after a semicolon, so an entry broken off further on never extends
            // the prefix.
            lastEnd = ++m_at;
        }
        return lastEnd;
    }

private:
    bool peek(char16_t c) const { return m_at < m_text.size() && m_text.at(m_at) == c; }

    // False at the end of the text.
    bool skipSpaceAndComments()
    {
        while (m_at < m_text.size()) {
            if (m_text.at(m_at).isSpace()) {
                ++m_at;
            } else if (m_text.mid(m_at).startsWith(u"//")) {
                // Stops at the line break, which the next round skips as space.
                while (m_at < m_text.size() && m_text.at(m_at) != u'\n' && m_text.at(m_at) != u'\r')
                    ++m_at;
            } else if (m_text.mid(m_at).startsWith(u"/*")) {
                const qsizetype close = m_text.indexOf(u"*/", m_at + 2);
                m_at = close < 0 ? m_text.size() : close + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    bool token()
    {
        if (m_at >= m_text.size())
            return false;
        const QChar quote = m_text.at(m_at);
        if (quote == u'"' || quote == u'\'') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. If the backslash is the last character, the position passes the end and the
            // result is false, as for any unclosed string.
            for (++m_at; m_at < m_text.size(); ++m_at) {
                if (m_text.at(m_at) == u'\\')
                    ++m_at;
                else if (m_text.at(m_at) == quote)
                    return ++m_at, true;
            }
            return false;
        }
        const qsizetype start = m_at;
        while (m_at < m_text.size() && isUnquotedStringCharacter(m_text.at(m_at).unicode()))
            ++m_at;
        // At least one character is required; otherwise a stray sign would count as an empty
        // token.
        return m_at > start;
    }

    // Only a view: the text must outlive the scanner.
    QStringView m_text;
    qsizetype m_at = 0;
};

Result<QHash<QString, QString>> pairsOf(QStringView text)
{
    Result<PlistValue> value = readTextPropertyList(text);
    if (!value)
        return value.failure();
    if (!value->isDictionary())
        return failure(Failure::Kind::Malformed, u"not a strings file"_s);
    QHash<QString, QString> pairs;
    // Entries that are not strings are left out without an error.
    for (const auto &[key, entry] : value->dictionary())
        if (entry.isString())
            pairs.insert(key, entry.toString());
    return pairs;
}

} // namespace

Result<StringsPairs> stringsPairsFromData(const QByteArray &bytes)
{
    Result<QString> text = decodedStringsText(bytes);
    if (!text)
        return text.failure();
    // An empty or blank file is valid and has no pairs, so it does not go to the reader.
    if (text->trimmed().isEmpty())
        return StringsPairs{};
    Result<QHash<QString, QString>> pairs = pairsOf(*text);
    if (pairs)
        return StringsPairs{std::move(pairs.value()), std::nullopt};
    // With no complete entry the offset is 0, and the result is still a success: no pairs, plus
    // the problem.
    const qsizetype end = EntryScanner(*text).endOfCompleteEntries();
    Result<QHash<QString, QString>> before = end > 0 ? pairsOf(QStringView(*text).left(end))
                                                     : Result<QHash<QString, QString>>(QHash<QString, QString>());
    // If even the prefix cannot be read, the whole file fails, with the error from the full text
    // and not the one from the prefix.
    if (!before)
        return pairs.failure();
    return StringsPairs{std::move(before.value()), pairs.failure()};
}

Result<StringsPairs> readStringsPairs(const QString &path)
{
    Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure();
    Result<StringsPairs> pairs = stringsPairsFromData(*bytes);
    if (!pairs) {
        Failure f = pairs.failure();
        f.path = path;
        return f;
    }
    // The problem travels inside a successful result, so its path has to be set apart from the
    // failure above.
    if (pairs->problem)
        pairs->problem->path = path;
    return pairs;
}

} // namespace qm
