/*
 * Moves a QXmlStreamReader through a document token by token and refuses XML the exchange formats
 * do not accept. readRootElement runs the outer loop and hands the reader to a callback, which can
 * walk the root with nextChildElement and read or skip each child. The helpers share nothing but
 * the reader's position. On a problem they just stop, so the reader has to stay on that token
 * until xmlProblem is asked about it again.
 */
#include "formats/xmltext.h"

using namespace Qt::StringLiterals;

namespace qm {

Failure malformedXml(const QXmlStreamReader &reader, const QString &text)
{
    return failure(Failure::Kind::Malformed, text, {}, int(reader.lineNumber()), int(reader.columnNumber()));
}

std::optional<Failure> xmlProblem(const QXmlStreamReader &reader)
{
    // A bare <!DOCTYPE tmx SYSTEM "tmx14.dtd"> (which translate-toolkit writes) is harmless, since the
    // reader fetches nothing; an internal subset is where entities, and their expansion, come from.
    const bool declaresEntities = reader.tokenType() == QXmlStreamReader::DTD
                                  && (!reader.entityDeclarations().isEmpty() || reader.text().contains(u'['));
    // The predefined references, such as the one for an ampersand, arrive as Characters tokens and
    // so pass this test.
    if (declaresEntities || reader.tokenType() == QXmlStreamReader::EntityReference)
        return failure(Failure::Kind::LimitExceeded,
                       u"a document type declaration or entity is not accepted in an exchange file"_s, {},
                       int(reader.lineNumber()));
    if (reader.hasError()) {
        const QString text = reader.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                 ? u"the XML ends before the document does (truncated?)"_s
                                 : u"malformed XML: "_s + reader.errorString();
        return malformedXml(reader, text);
    }
    return std::nullopt;
}

std::optional<Failure> readRootElement(QXmlStreamReader &reader, const QString &notThisFormat,
                                       const std::function<bool()> &isRoot, const std::function<void()> &readRoot)
{
    bool sawRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (std::optional<Failure> problem = xmlProblem(reader))
            return problem;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // A start tag met here after the root can be a child that readRoot left unread, so
        // readRoot has to consume everything up to the root's end tag.
        if (sawRoot || !isRoot())
            return failure(Failure::Kind::Unsupported, notThisFormat, {}, int(reader.lineNumber()));
        sawRoot = true;
        readRoot();
        // readRoot returns nothing: a problem that stopped it early is reported from here.
        if (std::optional<Failure> problem = xmlProblem(reader))
            return problem;
    }
    if (!sawRoot)
        return failure(Failure::Kind::Unsupported, notThisFormat);
    return std::nullopt;
}

// Depth starts at 1 for the start tag already read. For "a", an inline element holding "b", then
// "c", it goes 1, 2, 1, 0 and the result is "abc". A problem ends the loop with the text gathered
// so far.
QString elementTextWithInlineMarkup(QXmlStreamReader &reader)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Most elements hold one piece of text: taken whole, without growing a string for it.
            if (text.isEmpty())
                text = reader.text().toString();
            else
                text += reader.text();
            break;
        default:
            if (xmlProblem(reader))
                return text;
            break;
        }
    }
    return text;
}

// The caller must take each child up to its end tag before asking again; otherwise grandchildren
// come back as children, and the child's end tag is taken for the parent's.
bool nextChildElement(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            return true;
        if (token == QXmlStreamReader::EndElement || xmlProblem(reader))
            return false;
    }
    return false;
}

// Stops on the skipped element's own end tag, where nextChildElement can go on to the next
// sibling.
void skipElement(QXmlStreamReader &reader)
{
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
        else if (xmlProblem(reader))
            return;
    }
}

} // namespace qm
