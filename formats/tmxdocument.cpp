/*
 * Turns TMX bytes into units holding a text per language variant, and such units back into TMX.
 * Reading is one forward pass: the nested loops share a single stream reader, so each child
 * element is either read or skipped before the next is asked for. Writing makes a fresh header
 * from the document's tool and source language with fixed values for the rest, so other header
 * attributes of a file that was read do not come back.
 */
#include "formats/tmxdocument.h"

#include "formats/xmltext.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

TmxUnit readUnit(QXmlStreamReader &reader)
{
    TmxUnit unit;
    while (nextChildElement(reader)) {
        if (reader.name() != u"tuv") {
            skipElement(reader);
            continue;
        }
        TmxVariant variant;
        // XML itself binds the xml prefix to this namespace, so xml:lang is found without a
        // declaration in the file.
        variant.language = reader.attributes().value(u"http://www.w3.org/XML/1998/namespace"_s, u"lang"_s).toString();
        if (variant.language.isEmpty()) // TMX 1.1 named it lang
            variant.language = reader.attributes().value(u"lang"_s).toString();
        while (nextChildElement(reader)) {
            // With several seg children the last one wins; with none the variant is still added,
            // with an empty text.
            if (reader.name() == u"seg")
                variant.text = elementTextWithInlineMarkup(reader);
            else
                skipElement(reader);
        }
        unit.variants.append(variant);
    }
    return unit;
}

} // namespace

Result<TmxDocument> readTmx(const QByteArray &bytes)
{
    // Checked before any parsing; a file of exactly the maximum size is still read.
    if (bytes.size() > maximumTmxSize)
        return failure(Failure::Kind::LimitExceeded, u"the TMX file is larger than this program reads"_s);
    QXmlStreamReader reader(bytes);
    TmxDocument document;
    // The second lambda fills document by reference while the root is read. On a problem the
    // failure is returned and whatever was filled in by then is dropped.
    const std::optional<Failure> problem = readRootElement(
        reader, u"not a TMX document"_s, [&] { return reader.name() == u"tmx"; },
        [&] {
            while (nextChildElement(reader)) {
                if (reader.name() == u"header") {
                    // Taken before skipElement moves the reader on, since the reader holds only
                    // the attributes of its current start element.
                    const QXmlStreamAttributes attributes = reader.attributes();
                    document.sourceLanguage = attributes.value(u"srclang"_s).toString();
                    document.toolName = attributes.value(u"creationtool"_s).toString();
                    document.toolVersion = attributes.value(u"creationtoolversion"_s).toString();
                    skipElement(reader);
                } else if (reader.name() == u"body") {
                    while (nextChildElement(reader)) {
                        if (reader.name() == u"tu")
                            document.units.append(readUnit(reader));
                        else
                            skipElement(reader);
                    }
                } else {
                    skipElement(reader);
                }
            }
        });
    if (problem)
        return *problem;
    return document;
}

QByteArray tmxData(const TmxDocument &document)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(u"1.0"_s);
    writer.writeStartElement(u"tmx"_s);
    writer.writeAttribute(u"version"_s, u"1.4"_s);
    // The writer leaves an empty element's tag open until the next element, so the attributes that
    // follow still belong to header.
    writer.writeEmptyElement(u"header"_s);
    writer.writeAttribute(u"creationtool"_s, document.toolName);
    writer.writeAttribute(u"creationtoolversion"_s, document.toolVersion);
    writer.writeAttribute(u"segtype"_s, u"sentence"_s);
    writer.writeAttribute(u"o-tmf"_s, u"strings"_s);
    writer.writeAttribute(u"adminlang"_s, u"en"_s);
    writer.writeAttribute(u"srclang"_s, document.sourceLanguage);
    writer.writeAttribute(u"datatype"_s, u"plaintext"_s);
    writer.writeStartElement(u"body"_s);
    for (const TmxUnit &unit : document.units) {
        writer.writeStartElement(u"tu"_s);
        for (const TmxVariant &variant : unit.variants) {
            writer.writeStartElement(u"tuv"_s);
            writer.writeAttribute(u"xml:lang"_s, variant.language);
            writeExactTextElement(writer, QString(), u"seg"_s, variant.text);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

} // namespace qm
