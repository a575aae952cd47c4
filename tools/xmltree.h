#pragma once

#include "platform/result.h"

#include <QList>
#include <QString>

namespace qm {

// An XML document read into elements that remember where they sit in the decoded text, so that a
// writer can splice changed values into the text and leave every other character as it was.
struct XmlAttribute {
    QString name;
    QString value;            // decoded
    qsizetype start = 0;      // where the white space in front of the name begins
    qsizetype valueStart = 0; // the raw value, inside the quotes
    qsizetype valueEnd = 0;
};

struct XmlElement {
    QString name;
    QList<XmlAttribute> attributes;
    int parent = -1;
    QList<int> children;
    qsizetype start = 0;       // the '<' of the start tag
    qsizetype startTagEnd = 0; // after the start tag's '>'
    qsizetype end = 0;         // after the end tag (== startTagEnd for an empty-element tag)
    bool selfClosing = false;
    QString text; // the character content directly inside, kept for text-holding elements only

    const XmlAttribute *attribute(QStringView attributeName) const;
    QString attributeValue(QStringView attributeName) const; // empty when absent
    bool hasAttribute(QStringView attributeName) const { return attribute(attributeName); }
};

struct XmlTree {
    QString text;               // the decoded document
    QList<XmlElement> elements; // in document order; the root is elements[0]
    bool hadByteOrderMark = false;
    bool isUtf16 = false;
    bool isBigEndian = false;

    const XmlElement &at(int index) const { return elements.at(index); }
    // The first child element of `parent` with this name and, when given, this "key" attribute.
    int child(int parent, QStringView name, QStringView key = {}) const;
    // The document's bytes again, in the encoding they came in.
    QByteArray encode(const QString &documentText) const;
};

// Parses with QXmlStreamReader; elements whose names are in `textElements` keep their content.
// Bytes: UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark.
Result<XmlTree> readXmlTree(const QByteArray &bytes, const QStringList &textElements);

} // namespace qm
