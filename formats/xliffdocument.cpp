/*
 * Converts XLIFF 1.2 between XML bytes and an XliffDocument. Reading descends from the root
 * through file, header and body to the units, with one stream reader passed down, so each level
 * must leave it at the end of the element it took. Writing puts out the same structure through an
 * XmlWriter and fails on text that it reports as unwritable. A round trip is not exact: groups are
 * flattened, several notes become one, and elements not handled here are dropped.
 */
#include "formats/xliffdocument.h"

#include "formats/xmltext.h"
#include "formats/xmlwriter.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString kNamespace = u"urn:oasis:names:tc:xliff:document:1.2"_s;

// Reads one element's children by name; every element the handler does not take is skipped with
// what it holds.
template<typename Handler>
void readChildren(QXmlStreamReader &reader, Handler handle)
{
    // A handler that returns true must have consumed the element to its end; one that returns
    // false must not have read into it, since skipElement then does so. Breaking either rule would
    // leave the reader at the wrong nesting level.
    while (nextChildElement(reader)) {
        if (!handle(reader.name()))
            skipElement(reader);
    }
}

XliffUnit readUnit(QXmlStreamReader &reader)
{
    XliffUnit unit;
    unit.id = reader.attributes().value(u"id"_s).toString();
    readChildren(reader, [&](QStringView name) {
        if (name == u"source") {
            unit.source = elementTextWithInlineMarkup(reader);
        } else if (name == u"target") {
            // Taken before the text, because reading the text moves the reader off the start tag
            // that holds the attributes.
            unit.state = reader.attributes().value(u"state"_s).toString();
            unit.target = elementTextWithInlineMarkup(reader);
        } else if (name == u"note") {
            const QString note = elementTextWithInlineMarkup(reader);
            // Notes are joined by line breaks: "A" then "B" becomes "A", a line break, "B". An
            // empty first note adds no leading break.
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
    // Units of nested groups land in the same list, in document order; the groups' own attributes
    // are not kept.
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
    // Taken while the reader still stands on the start tag, before the children are read.
    const QXmlStreamAttributes attributes = reader.attributes();
    file.original = attributes.value(u"original"_s).toString();
    file.sourceLanguage = attributes.value(u"source-language"_s).toString();
    file.targetLanguage = attributes.value(u"target-language"_s).toString();
    file.datatype = attributes.value(u"datatype"_s).toString();
    readChildren(reader, [&](QStringView name) {
        if (name == u"header") {
            readChildren(reader, [&](QStringView child) {
                // The tool is kept once for the whole document: the first with a non-empty id wins
                // and later ones are skipped, while one without an id is overwritten by the next.
                if (child != u"tool" || !document.toolId.isEmpty())
                    return false;
                document.toolId = reader.attributes().value(u"tool-id"_s).toString();
                document.toolName = reader.attributes().value(u"tool-name"_s).toString();
                document.toolVersion = reader.attributes().value(u"tool-version"_s).toString();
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
    if (bytes.size() > maximumXliffSize)
        return failure(Failure::Kind::LimitExceeded, u"the XLIFF file is larger than this program reads"_s);
    QXmlStreamReader reader(bytes);
    XliffDocument document;
    const std::optional<Failure> problem = readRootElement(
        reader, u"not an XLIFF 1.2 document"_s,
        [&] { return reader.name() == u"xliff" && reader.namespaceUri() == kNamespace; },
        [&] {
            // The namespace is checked on the root alone; below it, elements are matched by local
            // name.
            readChildren(reader, [&](QStringView name) {
                if (name != u"file")
                    return false;
                document.files.append(readFile(reader, document));
                return true;
            });
        });
    if (problem)
        return *problem;
    return document;
}

Result<QByteArray> xliffData(const XliffDocument &document)
{
    qsizetype textSize = 0;
    qsizetype unitCount = 0;
    for (const XliffFile &file : document.files) {
        unitCount += file.units.size();
        for (const XliffUnit &unit : file.units)
            textSize += unit.id.size() + unit.source.size() + unit.note.size() + (unit.target ? unit.target->size() : 0);
    }
    // A size estimate: one file with 10 units and 1000 characters of text gives 1000 + 250 + 1600
    // + 400 = 3250.
    XmlWriter writer(textSize + textSize / 4 + 160 * unitCount + 400 * document.files.size());
    writer.startElement("xliff"_L1);
    writer.attribute("xmlns"_L1, kNamespace);
    writer.attribute("xmlns:xsi"_L1, u"http://www.w3.org/2001/XMLSchema-instance");
    writer.attribute("version"_L1, u"1.2");
    writer.attribute("xsi:schemaLocation"_L1,
                     u"urn:oasis:names:tc:xliff:document:1.2 http://docs.oasis-open.org/xliff/v1.2/os/xliff-core-1.2-strict.xsd");
    for (const XliffFile &file : document.files) {
        writer.startElement("file"_L1);
        writer.attribute("original"_L1, file.original);
        writer.attribute("source-language"_L1, file.sourceLanguage);
        writer.attribute("target-language"_L1, file.targetLanguage);
        writer.attribute("datatype"_L1, file.datatype);
        writer.startElement("header"_L1);
        writer.startElement("tool"_L1);
        // Each file's header repeats the document's one tool.
        writer.attribute("tool-id"_L1, document.toolId);
        writer.attribute("tool-name"_L1, document.toolName);
        writer.attribute("tool-version"_L1, document.toolVersion);
        writer.endElement();
        writer.endElement();
        writer.startElement("body"_L1);
        for (const XliffUnit &unit : file.units) {
            writer.startElement("trans-unit"_L1);
            writer.attribute("id"_L1, unit.id);
            writer.attribute("xml:space"_L1, u"preserve");
            writer.textElement("source"_L1, unit.source);
            // A target that is set but empty still gets its element, which keeps it distinct from
            // a unit without a target.
            if (unit.target) {
                writer.startElement("target"_L1);
                if (!unit.state.isEmpty())
                    writer.attribute("state"_L1, unit.state);
                writer.text(*unit.target);
                writer.endElement();
            }
            if (!unit.note.isEmpty())
                writer.textElement("note"_L1, unit.note);
            writer.endElement();
            if (const char32_t code = writer.unwritableCharacter())
                return unwritableText(code, u"unit \"%1\" of \"%2\""_s.arg(unit.id, file.original));
        }
        writer.endElement();
        writer.endElement();
    }
    // Covers what was written after the last check in the unit loop, such as the attributes of a
    // file that has no units.
    if (const char32_t code = writer.unwritableCharacter())
        return unwritableText(code, u"the file names or languages"_s);
    return writer.finish();
}

} // namespace qm
