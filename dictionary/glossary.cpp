/*
 * Takes glossary texts apart by plain string search instead of an XML parser. readGlossarySets()
 * cuts the text at each opening marker and pulls two elements with their loc attributes out of
 * each piece; a part it cannot find becomes none, so it has no error to report.
 * checkGlossaryData() is the strict counterpart: it works on the raw bytes, checks the encoding
 * and counts markers. Neither function calls the other, and they share no state.
 */
#include "dictionary/glossary.h"

#include "engine/textoperations.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Where "<name" opens an element of that name (not one whose name merely begins with it), or -1.
qsizetype findElement(QStringView text, QStringView name)
{
    const QString opening = u"<"_s + name.toString();
    for (qsizetype at = text.indexOf(opening, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(opening, at + 1, Qt::CaseInsensitive)) {
        const qsizetype next = at + opening.size();
        // The name ends the text, so no character is left to prove that it is complete, and no
        // later match can exist.
        if (next == text.size())
            return -1;
        const QChar c = text.at(next);
        // Searching for "base", "<baseline>" is passed over because "l" follows the name, while
        // "<base>", "<base loc=" and "<base/>" are accepted.
        if (c.isSpace() || c == u'>' || c == u'/')
            return at;
    }
    return -1;
}

// The text an XML character reference or one of the five named entities stands for; none for
// anything else, which then stays as it is.
std::optional<QString> entityText(QStringView name)
{
    static const std::pair<QStringView, QStringView> named[] = {
        {u"amp", u"&"}, {u"lt", u"<"}, {u"gt", u">"}, {u"quot", u"\""}, {u"apos", u"'"}};
    // The comparison is exact, so "&AMP;" is not decoded.
    for (const auto &[entity, text] : named) {
        if (name == entity)
            return text.toString();
    }
    if (name.size() < 2 || name.front() != u'#')
        return std::nullopt;
    bool ok = false;
    // "#x41" is read from its third character in base 16 and "#65" from its second in base 10;
    // both give 65, the letter A.
    const bool hex = name.at(1) == u'x' || name.at(1) == u'X';
    const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    // Zero, values above the last Unicode code point and surrogate halves are no characters, so
    // such a reference stays as written.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    const char32_t character = code;
    return QString::fromUcs4(&character, 1);
}

QString decodedEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Without a later ";" the end is -1 and the "&" is copied as plain text. The limit of 10
        // leaves room for the longest named entity and for "&#x10FFFF;", where the distance is 9.
        const qsizetype end = text.at(i) == u'&' ? text.indexOf(u';', i + 1) : -1;
        const std::optional<QString> replaced =
            end > i && end - i <= 10 ? entityText(QStringView(text).mid(i + 1, end - i - 1)) : std::nullopt;
        if (replaced) {
            decoded += *replaced;
            // Jumping to the ";" keeps the result from being decoded again: "&amp;lt;" becomes
            // "&lt;", not "<".
            i = end;
        } else {
            decoded += text.at(i);
        }
    }
    return decoded;
}

// The content of the first element of that name: after its tag's ">", before the next "<", with
// its entities decoded ("Hello &amp; bye" is "Hello & bye").
Word elementText(QStringView set, QStringView name)
{
    const qsizetype at = findElement(set, name);
    if (at < 0)
        return std::nullopt;
    // Starting at the tag makes the first ">" the one that ends this tag, not one from an earlier
    // element.
    const Word raw = substringFromTo(set.mid(at), u">", u"<");
    return raw ? Word(decodedEntities(*raw)) : raw;
}

// Matches the name, one space and loc with a double quote as one piece, so loc has to be the first
// attribute.
Word elementLanguage(QStringView set, QStringView name)
{
    return substringFromTo(set, QString(u"<"_s + name.toString() + u" loc=\""_s), u"\"");
}

} // namespace

std::vector<GlossarySet> readGlossarySets(QStringView text)
{
    std::vector<GlossarySet> sets;
    const QStringView marker = u"<TranslationSet>";
    qsizetype from = 0;
    while (true) {
        const qsizetype next = text.indexOf(marker, from);
        // A length of -1 takes the rest of the text. A text without a marker therefore still
        // yields one set, and the result is never empty.
        const QStringView set = text.mid(from, next < 0 ? -1 : next - from);
        sets.push_back({elementText(set, u"base"), elementLanguage(set, u"base"), elementText(set, u"tran"),
                        elementLanguage(set, u"tran")});
        if (next < 0)
            break;
        from = next + marker.size();
    }
    return sets;
}

Status checkGlossaryData(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // Asked only after the bytes have been turned into a QString, because that conversion is what
    // finds the errors.
    if (decoder.hasError())
        return failure(Failure::Kind::Malformed, u"the glossary is not UTF-8 text"_s);
    const qsizetype opened = text.count(u"<TranslationSet>"_s);
    if (opened == 0)
        return failure(Failure::Kind::Malformed, u"the glossary holds no translation set"_s);
    // Only the totals are compared, not the nesting: two openings with one closing fail, while
    // surplus closings pass.
    if (text.count(u"</TranslationSet>"_s) < opened)
        return failure(Failure::Kind::Malformed, u"a translation set of the glossary is not closed"_s);
    return success();
}

} // namespace qm
