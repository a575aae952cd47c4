/*
 * Parses XML into a flat list of elements that know their character ranges in the decoded text, so
 * that a caller can change parts of it and leave the rest alone. readXmlTree decodes the bytes,
 * lets QXmlStreamReader check and split the text, and takes the tag positions from the reader's
 * offsets; scanAttributes then finds the raw range of each attribute. Elements refer to each other
 * by index, in the order of their start tags. encode turns text back into bytes with the encoding
 * and byte order mark noted on reading.
 */
#include "tools/xmltree.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace qm {

// The pointer leads into this element's attribute list, so it lasts only while that list is
// unchanged.
const XmlAttribute *XmlElement::attribute(QStringView attributeName) const
{
    for (const XmlAttribute &a : attributes)
        if (a.name == attributeName)
            return &a;
    return nullptr;
}

// A missing attribute and an empty one both compare equal to an empty string; use attribute()
// where the difference matters.
QString XmlElement::attributeValue(QStringView attributeName) const
{
    const XmlAttribute *a = attribute(attributeName);
    return a ? a->value : QString();
}

// Looks at direct children only and returns the first match, or -1. A null key accepts any child
// of that name.
int XmlTree::child(int parent, QStringView name, QStringView key) const
{
    for (int index : elements.at(parent).children) {
        const XmlElement &e = elements.at(index);
        if (e.name == name && (key.isNull() || e.attributeValue(u"key") == key))
            return index;
    }
    return -1;
}

QByteArray XmlTree::encode(const QString &documentText) const
{
    QStringEncoder encoder(isUtf16 ? (isBigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE)
                                   : QStringConverter::Utf8,
                           hadByteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(documentText);
}

namespace {

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The raw name and value ranges of the attributes in a start tag that the stream reader has
// already found well-formed; the decoded values come from the reader.
bool scanAttributes(const QString &text, XmlElement &element, const QXmlStreamAttributes &decoded)
{
    qsizetype i = element.start + 1;
    // Leaves out the closing '>' or '/>'. For a self-closing tag a with b="1" at offset 0,
    // startTagEnd is 10 and tagEnd 8; the attribute gets start 2, valueStart 6 and valueEnd 7, the
    // closing quote.
    const qsizetype tagEnd = element.startTagEnd - (element.selfClosing ? 2 : 1);
    while (i < tagEnd && !isXmlSpace(text.at(i)))
        ++i;
    while (i < tagEnd) {
        const qsizetype spaceStart = i;
        while (i < tagEnd && isXmlSpace(text.at(i)))
            ++i;
        if (i >= tagEnd)
            break;
        const qsizetype nameStart = i;
        while (i < tagEnd && text.at(i) != u'=' && !isXmlSpace(text.at(i)))
            ++i;
        XmlAttribute attribute;
        attribute.name = text.mid(nameStart, i - nameStart);
        attribute.start = spaceStart;
        while (i < tagEnd && text.at(i) != u'"' && text.at(i) != u'\'')
            ++i;
        if (i >= tagEnd)
            return false;
        // Either quote may open the value and the same one must close it, so the other kind can
        // occur inside.
        const QChar quote = text.at(i);
        attribute.valueStart = ++i;
        while (i < tagEnd && text.at(i) != quote)
            ++i;
        if (i >= tagEnd)
            return false;
        attribute.valueEnd = i++;
        attribute.value = decoded.value(attribute.name).toString();
        element.attributes.append(std::move(attribute));
    }
    // A different count means that this scan and the reader disagree; failing here keeps wrong
    // ranges out of the tree.
    return element.attributes.size() == decoded.size();
}

Result<QString> decode(const QByteArray &bytes, XmlTree &tree)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    // Without a byte order mark the bytes are taken as UTF-8.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        tree.isUtf16 = true;
        tree.isBigEndian = bytes.startsWith("\xFE\xFF");
        encoding = tree.isBigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
        tree.hadByteOrderMark = true;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        tree.hadByteOrderMark = true;
    }
    // Stateless makes an incomplete sequence at the end an error too, since no later call could
    // complete it.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return failure(Failure::Kind::Malformed, u"the text is not valid %1"_s.arg(tree.isUtf16 ? u"UTF-16"_s : u"UTF-8"_s));
    return text;
}

} // namespace

Result<XmlTree> readXmlTree(const QByteArray &bytes, const QStringList &textElements)
{
    XmlTree tree;
    Result<QString> text = decode(bytes, tree);
    if (!text)
        return text.failure();
    tree.text = std::move(text.value());

    QXmlStreamReader reader(tree.text);
    // With namespaces on, the reader would report xmlns declarations apart from the attributes,
    // and the count in scanAttributes would not match.
    reader.setNamespaceProcessing(false);
    QList<int> open;
    auto malformed = [&reader](const QString &why) {
        return failure(Failure::Kind::Malformed, why, QString(), int(reader.lineNumber()), int(reader.columnNumber()));
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qsizetype offset = reader.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            // The offset has to stand just past the closing '>', as the tag's ranges are derived
            // from it.
            if (offset < 2 || offset > tree.text.size() || tree.text.at(offset - 1) != u'>')
                return malformed(u"unexpected position of a start tag"_s);
            XmlElement element;
            element.name = reader.qualifiedName().toString();
            element.startTagEnd = offset;
            // XML forbids a raw '<' inside a tag, so the last one before the offset opens this
            // tag. A '>' may occur in a value and would be no such landmark.
            element.start = tree.text.lastIndexOf(u'<', offset - 1);
            element.selfClosing = tree.text.at(offset - 2) == u'/';
            element.parent = open.isEmpty() ? -1 : open.last();
            if (element.start < 0 || !scanAttributes(tree.text, element, reader.attributes()))
                return malformed(u"unexpected form of a start tag"_s);
            // Taken before the append, so it is the new element's own index. Parents are appended
            // before their children, which puts the root at 0.
            const int index = int(tree.elements.size());
            if (element.parent >= 0)
                tree.elements[element.parent].children.append(index);
            tree.elements.append(std::move(element));
            open.append(index);
        } else if (token == QXmlStreamReader::EndElement) {
            // The reader reports an end for a self-closing tag as well, so each start has its
            // entry on the stack to take off.
            XmlElement &element = tree.elements[open.takeLast()];
            element.end = offset;
            if (!element.selfClosing && (offset > tree.text.size() || tree.text.at(offset - 1) != u'>'))
                return malformed(u"unexpected position of an end tag"_s);
        } else if (token == QXmlStreamReader::Characters && !open.isEmpty()) {
            // The text of one element can arrive in several tokens, so it is appended and not
            // assigned.
            XmlElement &element = tree.elements[open.last()];
            if (textElements.contains(element.name))
                element.text += reader.text();
        }
    }
    // A syntax error ends the loop just as the end of the text does, and is told apart only here.
    if (reader.hasError())
        return malformed(reader.errorString());
    if (tree.elements.isEmpty())
        return failure(Failure::Kind::Malformed, u"the document has no element"_s);
    return tree;
}

} // namespace qm
