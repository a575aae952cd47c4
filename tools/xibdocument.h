#pragma once

#include "platform/result.h"
#include "tools/xmltree.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace qm {

// Where the value of one text sits in the document's XML, which decides how a new value is written.
struct XibValueSite {
    enum class Form {
        Attribute,   // attribute `name` of element `host`
        StringChild, // a <string key="name"> child (`holder`) of `host`, which could take an attribute
        Content,     // the content of element `holder`, which must stay an element
        Reference,   // a <reference key="name" ref="..."/> (`holder`) to a string shared elsewhere
    };
    Form form = Form::Attribute;
    int host = -1;
    int holder = -1;
    QString name;
};

// One localizable text: what ibtool reports for it, what nibtool reports for it, and where it is.
struct XibText {
    QString className; // as ibtool prints it
    QString objectId;
    QString property; // after the point in the key
    QString value;

    QString nibClassName; // the object as nibtool knew it: the control of a cell, the custom class
    QString nibObjectId;
    QString nibProperty;
    bool nibHasLabel = false;

    XibValueSite site;

    QString key() const { return objectId + u'.' + property; }
    // The property as ibtool writes it in the comment: segment labels carry the ID in front.
    QString commentProperty() const;
};

// An interface file in xib form (the document format of current Xcode or the older archive format)
// and its localizable texts, in document order; empty texts are left out.
struct XibDocument {
    enum class Format {
        Document,
        Archive
    };
    Format format = Format::Document;
    XmlTree tree;
    QList<XibText> texts;
    // Localizable texts on objects without an object ID: no strings file can name them.
    int textsWithoutObjectId = 0;
    // Every object by its object ID (the element's id, or in the archive format its record's number).
    QHash<QString, int> objectsById;
};

// The pure core: bytes in, texts out. A file that is not an interface file, or not well-formed
// XML, is a failure.
Result<XibDocument> readXib(const QByteArray &bytes);

} // namespace qm
