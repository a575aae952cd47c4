/*
 * Turns TMX bytes into a TmxDocument and a TmxDocument back into TMX bytes. Reading moves one
 * QXmlStreamReader forward through nested loops: the root hands over to header and body, and a
 * <tu> goes to readUnit, which uses up that element so that the loop above it can go on. Writing
 * walks the units in their order and stops with a failure at a unit after which the writer reports
 * a character it could not write.
 */
#include "formats/tmxdocument.h"

#include "formats/xmltext.h"
#include "formats/xmlwriter.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Expects the reader on a <tu> start tag. A <tuv> without a language or a <seg> still gives a
// variant, with that part empty; of two <seg> elements the later text replaces the earlier.
TmxUnit readUnit(QXmlStreamReader &reader)
{
    TmxUnit unit;
    while (nextChildElement(reader)) {
        if (reader.name() != u"tuv") {
            skipElement(reader);
            continue;
        }
        TmxVariant variant;
        // XML binds the prefix xml to this namespace, so the attribute is looked up by namespace
        // and local name.
        variant.language = reader.attributes().value(u"http://www.w3.org/XML/1998/namespace"_s, u"lang"_s).toString();
        if (variant.language.isEmpty()) // TMX 1.1 named it lang
            variant.language = reader.attributes().value(u"lang"_s).toString();
        while (nextChildElement(reader)) {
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
    if (bytes.size() > maximumTmxSize)
        return failure(Failure::Kind::LimitExceeded, u"the TMX file is larger than this program reads"_s);
    QXmlStreamReader reader(bytes);
    TmxDocument document;
    const std::optional<Failure> problem = readRootElement(
        reader, u"not a TMX document"_s, [&] { return reader.name() == u"tmx"; },
        [&] {
            while (nextChildElement(reader)) {
                if (reader.name() == u"header") {
                    const QXmlStreamAttributes attributes = reader.attributes();
                    document.sourceLanguage = attributes.value(u"srclang"_s).toString();
                    document.toolName = attributes.value(u"creationtool"_s).toString();
                    document.toolVersion = attributes.value(u"creationtoolversion"_s).toString();
                    // The attributes must be taken before this, since it moves the reader off the
                    // start tag they belong to.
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
    // A problem found late, such as XML cut off in the body, drops the units already collected.
    if (problem)
        return *problem;
    return document;
}

Result<QByteArray> tmxData(const TmxDocument &document)
{
    // An estimate of the output's size: one unit with two variants of 10 characters gives 2 * (10
    // + 60) = 140, then 140 + 35 + 30 = 205.
    qsizetype textSize = 0;
    for (const TmxUnit &unit : document.units) {
        for (const TmxVariant &variant : unit.variants)
            textSize += variant.text.size() + 60;
    }
    XmlWriter writer(textSize + textSize / 4 + 30 * document.units.size());
    writer.startElement("tmx"_L1);
    writer.attribute("version"_L1, u"1.4");
    writer.startElement("header"_L1);
    writer.attribute("creationtool"_L1, document.toolName);
    writer.attribute("creationtoolversion"_L1, document.toolVersion);
    writer.attribute("segtype"_L1, u"sentence");
    writer.attribute("o-tmf"_L1, u"strings");
    writer.attribute("adminlang"_L1, u"en");
    writer.attribute("srclang"_L1, document.sourceLanguage);
    writer.attribute("datatype"_L1, u"plaintext");
    writer.endElement();
    writer.startElement("body"_L1);
    for (const TmxUnit &unit : document.units) {
        writer.startElement("tu"_L1);
        for (const TmxVariant &variant : unit.variants) {
            writer.startElement("tuv"_L1);
            writer.attribute("xml:lang"_L1, variant.language);
            writer.textElement("seg"_L1, variant.text);
            writer.endElement();
        }
        writer.endElement();
        // Asked after each unit, so that the failure can quote the first variant of the unit just
        // written.
        if (const char32_t code = writer.unwritableCharacter())
            return unwritableText(code, u"the pair \"%1\""_s.arg(unit.variants.isEmpty() ? QString() : unit.variants.front().text));
    }
    return writer.finish();
}

} // namespace qm
