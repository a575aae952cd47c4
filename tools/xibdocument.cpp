/*
 * Turns the XML of a Cocoa xib file into a flat list of its non-empty localizable texts, each with
 * the identity that two tools report for it and the place in the XML where its value sits. readXib
 * parses the bytes, tells the two formats apart by the root element and runs the Extractor for
 * that format, which fills the document's texts, objectsById and textsWithoutObjectId. Both
 * formats end in add(), which drops empty values and fills in the nibtool side. Places and objects
 * are kept as element indexes into the document's own tree, so a text has meaning only together
 * with that document.
 */
#include "tools/xibdocument.h"

#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace qm {

// With object ID 12 and property ibShadowedLabels[0] this gives 12.ibShadowedLabels[0]; a property
// such as title comes back as it is.
QString XibText::commentProperty() const
{
    return property.startsWith(u"ibShadowedLabels["_s) ? objectId + u'.' + property : property;
}

namespace {

// Lenient as the tools are: white space is dropped, and one stray character at the end (seen in
// real files) is ignored.
QString decodeBase64Text(QStringView encoded)
{
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (QChar c : encoded)
        if (!c.isSpace())
            bytes.append(char(c.unicode() & 0x7F));
    // Base64 comes in groups of four characters. The five characters YWJjZ leave a remainder of 1,
    // too little for a byte, so the last one is cut and YWJj decodes to abc.
    if (bytes.size() % 4 == 1)
        bytes.chop(1);
    // A remainder of 2 or 3 is a group without its padding: YWJjZA gets two '=' and decodes to
    // abcd.
    while (bytes.size() % 4 != 0)
        bytes.append('=');
    return QString::fromUtf8(QByteArray::fromBase64(bytes));
}

// textField becomes NSTextField. The check comes first because an empty name has no character at
// position 0.
QString className(const QString &elementName)
{
    return elementName.isEmpty() ? QString() : u"NS"_s + elementName.at(0).toUpper() + elementName.mid(1);
}

// Reads one format's texts out of the tree; shared helpers for both formats live here.
class Extractor {
public:
    // Keeps references to the document and its tree, so the tree has to be in the document already
    // and the document has to outlive the extractor.
    explicit Extractor(XibDocument &document)
        : m_doc(document)
        , m_tree(document.tree)
    {
    }

    void extractDocumentFormat();
    void extractArchiveFormat();

private:
    // The identity that goes into the nib fields of a text. It can be another object than the
    // text's own className and objectId name, since a cell reports as its control.
    struct NibObject {
        QString className;
        QString objectId;
        bool hasLabel = false;
    };

    void add(XibText text, const NibObject &nib);
    void addDocumentProperty(int host, const QString &ibClass, const QString &objectId, const QString &property,
                             const QString &xmlName, const NibObject &nib);
    void addBindingPlaceholders(int binding, const NibObject &nib);
    NibObject documentNibObject(int element) const;
    QString documentStringValue(int element) const;

    int archiveChild(int object, QStringView key) const;
    int archiveResolve(int element) const;
    bool archiveValue(int object, QStringView key, XibValueSite &site, QString &value) const;
    NibObject archiveNibObject(int object, const QString &objectId) const;

    XibDocument &m_doc;
    const XmlTree &m_tree;
    // Covers every element with an id attribute, strings included. It is filled completely before
    // any lookup, since a reference may point further down the file.
    QHash<QString, int> m_byId;          // archive references
    // Holds only objects that a record names, so absence from it marks an object whose texts
    // cannot be addressed.
    QHash<QString, QString> m_objectIds; // archive reference -> objectID
};

// The one way into the list for both formats. Callers leave the nib fields empty, since they are
// overwritten here.
void Extractor::add(XibText text, const NibObject &nib)
{
    if (text.value.isEmpty())
        return;
    text.nibClassName = nib.className;
    text.nibObjectId = nib.objectId;
    text.nibHasLabel = nib.hasLabel;
    // A column's title is headerCell.title in the text's own key but plain title on the nibtool
    // side.
    text.nibProperty = text.property == u"headerCell.title" ? u"title"_s : text.property;
    m_doc.texts.append(std::move(text));
}

QString Extractor::documentStringValue(int element) const
{
    const XmlElement &e = m_tree.at(element);
    return e.attributeValue(u"base64-UTF8") == u"YES" ? decodeBase64Text(e.text) : e.text;
}

// The host is the element that carries the value and may differ from the object the text belongs
// to: a header cell, a segment or an accessibility element has its text filed under the ID and
// class of its owner. The attribute is tried first, then a string child with that key; with
// neither, no text is added.
void Extractor::addDocumentProperty(int host, const QString &ibClass, const QString &objectId,
                                    const QString &property, const QString &xmlName, const NibObject &nib)
{
    XibText text{ibClass, objectId, property, {}, {}, {}, {}, false, {}};
    text.site.host = host;
    text.site.name = xmlName;
    if (const XmlAttribute *attribute = m_tree.at(host).attribute(xmlName)) {
        text.site.form = XibValueSite::Form::Attribute;
        text.value = attribute->value;
    } else if (const int child = m_tree.child(host, u"string", xmlName); child >= 0) {
        text.site.form = XibValueSite::Form::StringChild;
        // Only this branch sets the holder. In the attribute form it stays -1, so look at the form
        // before using it.
        text.site.holder = child;
        text.value = documentStringValue(child);
    } else {
        return;
    }
    add(std::move(text), nib);
}

// The placeholders are strings in the options dictionary of a binding. For a binding with id 9,
// the string under NSNullPlaceholder becomes 9.ibShadowedIsNilPlaceholder.
void Extractor::addBindingPlaceholders(int binding, const NibObject &nib)
{
    static const std::array<std::pair<QStringView, QStringView>, 5> placeholders{{
        {u"NSNullPlaceholder", u"ibShadowedIsNilPlaceholder"},
        {u"NSMultipleValuesPlaceholder", u"ibShadowedMultipleValuesPlaceholder"},
        {u"NSNoSelectionPlaceholder", u"ibShadowedNoSelectionPlaceholder"},
        {u"NSNotApplicablePlaceholder", u"ibShadowedNotApplicablePlaceholder"},
        {u"NSDisplayPattern", u"ibShadowedDisplayPattern"},
    }};
    const int options = m_tree.child(binding, u"dictionary", u"options");
    if (options < 0)
        return;
    const QString objectId = m_tree.at(binding).attributeValue(u"id");
    for (const auto &[key, property] : placeholders) {
        const int holder = m_tree.child(options, u"string", key);
        if (holder < 0)
            continue;
        XibText text{u"CocoaBindingsConnection"_s, objectId, property.toString(), documentStringValue(holder), {}, {}, {}, false, {}};
        // The string is an entry of a dictionary and must stay an element, hence Content and not
        // StringChild; host and holder are both the string itself.
        text.site = {XibValueSite::Form::Content, holder, holder, key.toString()};
        add(std::move(text), nib);
    }
}

// nibtool knew no separate cells: a control's cell reports as the control.
Extractor::NibObject Extractor::documentNibObject(int element) const
{
    // These kinds get hasLabel false. The test is made on the element that is finally reported, so
    // for a cell the control's name decides.
    static const QStringList unlabelled{u"menu"_s, u"menuItem"_s, u"tableColumn"_s, u"toolbarItem"_s,
                                        u"tabViewItem"_s, u"binding"_s};
    int object = element;
    const XmlElement &e = m_tree.at(element);
    // A buttonCell with the key cell inside a button with id 5 reports as id 5 and NSButton. A
    // cell with another key, or whose parent has no id, stands for itself.
    if (e.attributeValue(u"key") == u"cell" && e.parent >= 0 && m_tree.at(e.parent).hasAttribute(u"id"))
        object = e.parent;
    const XmlElement &o = m_tree.at(object);
    NibObject nib;
    nib.objectId = o.attributeValue(u"id");
    nib.className = o.name == u"binding"             ? u"NSNibBindingConnector"_s
                    : o.hasAttribute(u"customClass") ? o.attributeValue(u"customClass")
                                                     : className(o.name);
    nib.hasLabel = !unlabelled.contains(o.name);
    return nib;
}

// One walk is enough here, as this format needs no references resolved. Within one object the
// texts follow the order of the table, then come header or segment texts, the tool tip and the
// accessibility texts.
void Extractor::extractDocumentFormat()
{
    struct Row {
        QStringView element;
        std::array<QStringView, 3> properties;
    };
    // Unused property slots are null views, which the loops skip. The tableColumn row has none,
    // because its text sits on the header cell and is read separately.
    static const std::array<Row, 12> table{{
        {u"menu", {u"title"}},
        {u"menuItem", {u"title"}},
        {u"window", {u"title"}},
        {u"viewController", {u"title"}},
        {u"buttonCell", {u"alternateTitle", u"title"}},
        {u"textFieldCell", {u"placeholderString", u"title"}},
        {u"searchFieldCell", {u"placeholderString", u"title"}},
        {u"comboBoxCell", {u"title"}},
        {u"box", {u"title"}},
        {u"tabViewItem", {u"label"}},
        {u"toolbarItem", {u"label", u"paletteLabel", u"toolTip"}},
        {u"tableColumn", {}},
    }};
    for (int i = 0; i < m_tree.elements.size(); ++i) {
        const XmlElement &e = m_tree.at(i);
        const QString objectId = e.attributeValue(u"id");
        if (!objectId.isEmpty())
            m_doc.objectsById.insert(objectId, i);
        // A key needs an object ID, so such an element can only add to the count. Parts like
        // header cells and segments have their texts read through the owner instead.
        if (objectId.isEmpty()) {
            for (const Row &row : table)
                if (row.element == e.name)
                    for (QStringView property : row.properties)
                        if (!property.isEmpty() && !e.attributeValue(property).isEmpty())
                            ++m_doc.textsWithoutObjectId;
            continue;
        }
        if (e.name == u"binding") {
            addBindingPlaceholders(i, documentNibObject(i));
            continue;
        }
        const NibObject nib = documentNibObject(i);
        const QString ibClass = className(e.name);
        for (const Row &row : table)
            if (row.element == e.name)
                for (QStringView property : row.properties)
                    if (!property.isEmpty())
                        addDocumentProperty(i, ibClass, objectId, property.toString(), property.toString(), nib);
        // The value is on the header cell but the key is the column's: for a column with id 7 it
        // is 7.headerCell.title.
        if (e.name == u"tableColumn") {
            if (const int header = m_tree.child(i, u"tableHeaderCell", u"headerCell"); header >= 0)
                addDocumentProperty(header, ibClass, objectId, u"headerCell.title"_s, u"title"_s, nib);
        } else if (e.name == u"segmentedCell") {
            if (const int segments = m_tree.child(i, u"segments"); segments >= 0) {
                const QList<int> &children = m_tree.at(segments).children;
                // n walks all children while segment numbers the segment elements alone, and a
                // segment without a label still uses up its number. With labels on the first and
                // third of three segments, the properties are ibShadowedLabels[0] and
                // ibShadowedLabels[2].
                for (int n = 0, segment = 0; n < children.size(); ++n)
                    if (m_tree.at(children.at(n)).name == u"segment")
                        addDocumentProperty(children.at(n), ibClass, objectId,
                                            u"ibShadowedLabels[%1]"_s.arg(segment++), u"label"_s, nib);
            }
        }
        // The table already gives a toolbar item's toolTip under its own name; reading it again
        // would put two texts on one attribute.
        if (e.name != u"toolbarItem" && e.name != u"menuItem")
            addDocumentProperty(i, ibClass, objectId, u"ibShadowedToolTip"_s, u"toolTip"_s, nib);
        if (const int accessibility = m_tree.child(i, u"accessibility"); accessibility >= 0) {
            addDocumentProperty(accessibility, ibClass, objectId, u"ibExternalAccessibilityDescription"_s,
                                u"description"_s, nib);
            addDocumentProperty(accessibility, ibClass, objectId, u"ibExternalAccessibilityHelp"_s, u"help"_s, nib);
        }
    }
}

// Matches by key alone, whatever the element's name, because a value can stand in place as a
// string or object or be given by a reference.
int Extractor::archiveChild(int object, QStringView key) const
{
    for (int index : m_tree.at(object).children)
        if (m_tree.at(index).attributeValue(u"key") == key)
            return index;
    return -1;
}

// Follows one step only. A missing child (-1) is passed through, and an unknown target or one that
// is itself a reference gives -1, so callers test the result once and no chain can run in a
// circle.
int Extractor::archiveResolve(int element) const
{
    if (element < 0 || m_tree.at(element).name != u"reference")
        return element;
    const int target = m_byId.value(m_tree.at(element).attributeValue(u"ref"), -1);
    return target >= 0 && m_tree.at(target).name != u"reference" ? target : -1;
}

// Reads the string under a key of an archived object, in place or through a reference. The outputs
// are written only when the result is true.
bool Extractor::archiveValue(int object, QStringView key, XibValueSite &site, QString &value) const
{
    const int child = archiveChild(object, key);
    int holder = archiveResolve(child);
    if (holder < 0)
        return false;
    // A string can also be stored as an object whose characters child, under NS.bytes, has the
    // text; that child then becomes the holder.
    if (m_tree.at(holder).name == u"object") {
        holder = m_tree.child(holder, u"characters", u"NS.bytes");
        if (holder < 0)
            return false;
    } else if (m_tree.at(holder).name != u"string") {
        return false;
    }
    const XmlElement &h = m_tree.at(holder);
    value = h.attributeValue(u"type") == u"base64-UTF8" ? decodeBase64Text(h.text) : h.text;
    // For a shared string the site names the reference element and not the string it leads to, so
    // a new value replaces this one use and the other users keep theirs. The child index is valid
    // here, since a missing child would have made the holder -1 too.
    const bool shared = m_tree.at(child).name == u"reference";
    site = {shared ? XibValueSite::Form::Reference : XibValueSite::Form::Content, object, shared ? child : holder,
            key.toString()};
    return true;
}

// Needs m_objectIds complete: a cell stands for its control only if a record gives that control an
// ID, otherwise it keeps its own class and ID.
Extractor::NibObject Extractor::archiveNibObject(int object, const QString &objectId) const
{
    static const QStringList unlabelled{u"NSMenu"_s, u"NSMenuItem"_s, u"NSTableColumn"_s, u"NSToolbarItem"_s,
                                        u"NSTabViewItem"_s};
    NibObject nib{m_tree.at(object).attributeValue(u"class"), objectId, false};
    const XmlElement &e = m_tree.at(object);
    if (e.attributeValue(u"key") == u"NSCell" && e.parent >= 0 && m_tree.at(e.parent).name == u"object") {
        const QString controlId = m_objectIds.value(m_tree.at(e.parent).attributeValue(u"id"));
        if (!controlId.isEmpty())
            nib = {m_tree.at(e.parent).attributeValue(u"class"), controlId, false};
    }
    // A window template names the window's class in the characters child under NSWindowClass;
    // without one, NSWindow is used.
    if (nib.className == u"NSWindowTemplate") {
        const int windowClass = archiveChild(object, u"NSWindowClass");
        const int characters = windowClass >= 0 ? m_tree.child(windowClass, u"characters") : -1;
        nib.className = characters >= 0 ? m_tree.at(characters).text : u"NSWindow"_s;
    }
    // Tested last, since the class may by now be that of the control or the window.
    nib.hasLabel = !unlabelled.contains(nib.className);
    return nib;
}

// Works in passes because references can point forward: the first indexes ids and collects
// records, the second ties object IDs to elements, the third reads the texts in record order. The
// last loop only counts.
void Extractor::extractArchiveFormat()
{
    struct Row {
        QStringView archiveClass;
        QStringView ibClass;
        std::array<std::pair<QStringView, QStringView>, 3> properties; // property, archive key
        QStringView innerKey;                                          // the text sits on the object under this key
    };
    // For NSBox and NSTableColumn the inner key leads to the cell that has the text, while class
    // and ID stay those of the box or column.
    static const std::array<Row, 11> table{{
        {u"NSMenu", u"NSMenu", {{{u"title", u"NSTitle"}}}, {}},
        {u"NSMenuItem", u"NSMenuItem", {{{u"title", u"NSTitle"}}}, {}},
        {u"NSWindowTemplate", u"NSWindow", {{{u"title", u"NSWindowTitle"}}}, {}},
        {u"NSButtonCell", u"NSButtonCell", {{{u"alternateTitle", u"NSAlternateContents"}, {u"title", u"NSContents"}}}, {}},
        {u"NSTextFieldCell", u"NSTextFieldCell", {{{u"placeholderString", u"NSPlaceholderString"}, {u"title", u"NSContents"}}}, {}},
        {u"NSSearchFieldCell", u"NSSearchFieldCell", {{{u"placeholderString", u"NSPlaceholderString"}, {u"title", u"NSContents"}}}, {}},
        {u"NSComboBoxCell", u"NSComboBoxCell", {{{u"placeholderString", u"NSPlaceholderString"}, {u"title", u"NSContents"}}}, {}},
        {u"NSTableColumn", u"NSTableColumn", {{{u"headerCell.title", u"NSContents"}}}, u"NSHeaderCell"},
        {u"NSBox", u"NSBox", {{{u"title", u"NSContents"}}}, u"NSTitleCell"},
        {u"NSTabViewItem", u"NSTabViewItem", {{{u"label", u"NSLabel"}}}, {}},
        {u"NSToolbarItem", u"NSToolbarItem", {{{u"label", u"NSToolbarItemLabel"}, {u"paletteLabel", u"NSToolbarItemPaletteLabel"}, {u"toolTip", u"NSToolbarItemToolTip"}}}, {}},
    }};
    QList<std::pair<QString, QString>> records; // reference, objectID, in record order
    for (int i = 0; i < m_tree.elements.size(); ++i) {
        const XmlElement &e = m_tree.at(i);
        if (e.hasAttribute(u"id"))
            m_byId.insert(e.attributeValue(u"id"), i);
        if (e.name == u"object" && e.attributeValue(u"class") == u"IBObjectRecord") {
            // Interface Builder 3 wrote <int key="objectID">; later versions of the archive format
            // (Xcode 5's, for one) write the same number as <string key="id">.
            int objectId = m_tree.child(i, u"int", u"objectID");
            if (objectId < 0)
                objectId = m_tree.child(i, u"string", u"id");
            const int object = m_tree.child(i, u"reference", u"object");
            // A record with number 12 for the object with id 345 is stored as {345, 12}; one that
            // lacks either part is passed over.
            if (objectId >= 0 && object >= 0)
                records.append({m_tree.at(object).attributeValue(u"ref"), m_tree.at(objectId).text.trimmed()});
        }
    }
    for (const auto &[reference, objectId] : records) {
        m_objectIds.insert(reference, objectId);
        if (const int object = m_byId.value(reference, -1); object >= 0)
            m_doc.objectsById.insert(objectId, object);
    }
    // Returns the texts instead of adding them, so that the same lookup serves both the listing
    // and the count of texts without an ID.
    const auto textsOf = [&](int object, const QString &objectId) {
        QList<std::pair<XibText, NibObject>> texts;
        const QString archiveClass = m_tree.at(object).attributeValue(u"class");
        for (const Row &row : table) {
            if (row.archiveClass != archiveClass)
                continue;
            const int holder = row.innerKey.isEmpty() ? object : archiveResolve(archiveChild(object, row.innerKey));
            if (holder < 0)
                break;
            const NibObject nib = archiveNibObject(object, objectId);
            for (const auto &[property, key] : row.properties) {
                XibText text{row.ibClass.toString(), objectId, property.toString(), {}, {}, {}, {}, false, {}};
                // Empty keys come from unused slots and must be kept out: a missing attribute
                // reads as an empty string, so an empty key would match a child that has no key at
                // all.
                if (!key.isEmpty() && archiveValue(holder, key, text.site, text.value))
                    texts.append({std::move(text), nib});
            }
        }
        return texts;
    };
    for (const auto &[reference, objectId] : records) {
        const int object = m_byId.value(reference, -1);
        if (object < 0 || m_tree.at(object).name != u"object")
            continue;
        for (auto &[text, nib] : textsOf(object, objectId))
            add(std::move(text), nib);
    }
    // Texts on objects that no record names cannot be addressed by a strings file.
    for (int i = 0; i < m_tree.elements.size(); ++i) {
        const XmlElement &e = m_tree.at(i);
        // An object without an ID of its own is a part of another (a box's title cell), read with it.
        if (e.name != u"object" || !e.hasAttribute(u"id") || m_objectIds.contains(e.attributeValue(u"id")))
            continue;
        // add() is not involved here, so empty values have to be filtered in this loop.
        for (const auto &[text, nib] : textsOf(i, QString()))
            if (!text.value.isEmpty())
                ++m_doc.textsWithoutObjectId;
    }
}

} // namespace

Result<XibDocument> readXib(const QByteArray &bytes)
{
    // Text is collected for these element names alone: string and characters hold values, and int
    // holds the number in a record.
    Result<XmlTree> tree = readXmlTree(bytes, {u"string"_s, u"characters"_s, u"int"_s});
    if (!tree)
        return tree.failure();
    XibDocument document;
    document.tree = std::move(tree.value());
    // The root is always index 0, and it exists because readXmlTree fails on a document without
    // elements.
    const XmlElement &root = document.tree.at(0);
    const QString type = root.attributeValue(u"type");
    // Both formats can carry the same type, so the root's name has to decide between them.
    if (root.name == u"document"
        && (type == u"com.apple.InterfaceBuilder3.Cocoa.XIB" || type == u"com.apple.InterfaceBuilder3.Cocoa.Storyboard.XIB"))
        document.format = XibDocument::Format::Document;
    else if (root.name == u"archive" && type == u"com.apple.InterfaceBuilder3.Cocoa.XIB")
        document.format = XibDocument::Format::Archive;
    else
        return failure(Failure::Kind::Unsupported, u"not a Cocoa interface file (xib)"_s);
    Extractor extractor(document);
    if (document.format == XibDocument::Format::Document)
        extractor.extractDocumentFormat();
    else
        extractor.extractArchiveFormat();
    return document;
}

} // namespace qm
