/*
 * Converts between XLIFF 1.2 bytes and an XliffDocument. Reading goes down the tree with one
 * shared QXmlStreamReader: readXliff() checks size and root, readFile() takes a file's attributes,
 * header and body, and readUnits() and readUnit() collect the translation units. As the reader
 * only moves forward, an element's attributes have to be read before its children or text. Writing
 * is a single pass of xliffData() over the same structure.
 */
#include "formats/xliffdocument.h"

#include "formats/xmltext.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString kNamespace = u"urn:oasis:names:tc:xliff:document:1.2"_s;

// Reads one element's children by name; every element the handler does not take is skipped with
// what it holds.
template<typename Handler>
void readChildren(QXmlStreamReader &reader, Handler handle)
{
    // A handler that returns true must have read its element to the end, and one that returns
    // false must not have moved the reader, because skipElement() then starts from that element.
    while (nextChildElement(reader)) {
        if (!handle(reader.name()))
            skipElement(reader);
    }
}

XliffUnit readUnit(QXmlStreamReader &reader)
{
    // A repeated source or target replaces the one before, while notes are joined with line
    // breaks: "a" and "b" become "a\nb".
    XliffUnit unit;
    unit.id = reader.attributes().value(u"id"_s).toString();
    readChildren(reader, [&](QStringView name) {
        if (name == u"source") {
            unit.source = elementTextWithInlineMarkup(reader);
        } else if (name == u"target") {
            // The state is an attribute of the target's start tag, so it is taken before reading
            // the text moves the reader on.
            unit.state = reader.attributes().value(u"state"_s).toString();
            unit.target = elementTextWithInlineMarkup(reader);
        } else if (name == u"note") {
            const QString note = elementTextWithInlineMarkup(reader);
            unit.note = unit.note.isEmpty() ? note : unit.note + u'\n' + note;
        } else {
            return false;
        }
        return true;
    });
    return unit;
}

// A body or a group: units, possibly in nested groups.
void readUnits(QXmlStreamReader &reader, QList<XliffUnit> &units)
{
    // Units of nested groups go into the same list in document order; the groups themselves leave
    // no trace in the result.
    readChildren(reader, [&](QStringView name) {
        if (name == u"trans-unit")
            units.append(readUnit(reader));
        else if (name == u"group")
            readUnits(reader, units);
        else
            return false;
        return true;
    });
}

XliffFile readFile(QXmlStreamReader &reader, XliffDocument &document)
{
    XliffFile file;
    const QXmlStreamAttributes attributes = reader.attributes();
    file.original = attributes.value(u"original"_s).toString();
    file.sourceLanguage = attributes.value(u"source-language"_s).toString();
    file.targetLanguage = attributes.value(u"target-language"_s).toString();
    file.datatype = attributes.value(u"datatype"_s).toString();
    readChildren(reader, [&](QStringView name) {
        if (name == u"header") {
            readChildren(reader, [&](QStringView child) {
                // The tool belongs to the whole document, though it stands in a file's header.
                // Once a tool-id that is not empty is stored, later tools are skipped, those of
                // later files included.
                if (child != u"tool" || !document.toolId.isEmpty())
                    return false;
                document.toolId = reader.attributes().value(u"tool-id"_s).toString();
                document.toolName = reader.attributes().value(u"tool-name"_s).toString();
                document.toolVersion = reader.attributes().value(u"tool-version"_s).toString();
                // The tool's attributes are all that is kept, but its element still has to be read
                // to the end before the handler returns true.
                skipElement(reader);
                return true;
            });
        } else if (name == u"body") {
            readUnits(reader, file.units);
        } else {
            return false;
        }
        return true;
    });
    return file;
}

} // namespace

Result<XliffDocument> readXliff(const QByteArray &bytes)
{
    // Checked before the parser is created, so an oversized file costs no parsing.
    if (bytes.size() > maximumXliffSize)
        return failure(Failure::Kind::LimitExceeded, u"the XLIFF file is larger than this program reads"_s);
    QXmlStreamReader reader(bytes);
    XliffDocument document;
    const std::optional<Failure> problem = readRootElement(
        reader, u"not an XLIFF 1.2 document"_s,
        [&] { return reader.name() == u"xliff" && reader.namespaceUri() == kNamespace; },
        [&] {
            readChildren(reader, [&](QStringView name) {
                if (name != u"file")
                    return false;
                document.files.append(readFile(reader, document));
                return true;
            });
        });
    // The document may be partly filled when a problem turns up; the failure is returned in its
    // place.
    if (problem)
        return *problem;
    return document;
}

QByteArray xliffData(const XliffDocument &document)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(u"1.0"_s);
    // Both namespaces are declared ahead of the root element, so they land on it: its descendants
    // need no prefix, and schemaLocation gets the xsi one.
    writer.writeDefaultNamespace(kNamespace);
    writer.writeNamespace(u"http://www.w3.org/2001/XMLSchema-instance"_s, u"xsi"_s);
    writer.writeStartElement(kNamespace, u"xliff"_s);
    writer.writeAttribute(u"version"_s, u"1.2"_s);
    writer.writeAttribute(u"http://www.w3.org/2001/XMLSchema-instance"_s, u"schemaLocation"_s,
                          kNamespace + u" http://docs.oasis-open.org/xliff/v1.2/os/xliff-core-1.2-strict.xsd"_s);
    for (const XliffFile &file : document.files) {
        writer.writeStartElement(kNamespace, u"file"_s);
        writer.writeAttribute(u"original"_s, file.original);
        writer.writeAttribute(u"source-language"_s, file.sourceLanguage);
        writer.writeAttribute(u"target-language"_s, file.targetLanguage);
        writer.writeAttribute(u"datatype"_s, file.datatype);
        // The same tool is written into the header of each file, and readFile() takes it from the
        // first that has an id.
        writer.writeStartElement(kNamespace, u"header"_s);
        writer.writeEmptyElement(kNamespace, u"tool"_s);
        writer.writeAttribute(u"tool-id"_s, document.toolId);
        writer.writeAttribute(u"tool-name"_s, document.toolName);
        writer.writeAttribute(u"tool-version"_s, document.toolVersion);
        // Closes the header. The tool was started with writeEmptyElement(), which needs no end of
        // its own.
        writer.writeEndElement();
        writer.writeStartElement(kNamespace, u"body"_s);
        for (const XliffUnit &unit : file.units) {
            writer.writeStartElement(kNamespace, u"trans-unit"_s);
            writer.writeAttribute(u"id"_s, unit.id);
            // Tells other XML tools that spaces and line breaks in the unit's text are
            // significant.
            writer.writeAttribute(u"xml:space"_s, u"preserve"_s);
            writeExactTextElement(writer, kNamespace, u"source"_s, unit.source);
            // A missing target and an empty one differ: the first writes no element, the second an
            // empty <target>. A state without a target is not written.
            if (unit.target) {
                writer.writeStartElement(kNamespace, u"target"_s);
                if (!unit.state.isEmpty())
                    writer.writeAttribute(u"state"_s, unit.state);
                writeExactText(writer, *unit.target);
                writer.writeEndElement();
            }
            if (!unit.note.isEmpty())
                writeExactTextElement(writer, kNamespace, u"note"_s, unit.note);
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

} // namespace qm
