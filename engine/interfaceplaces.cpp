/*
 * Walks the XML of an interface document once and notes a readable path for the objects that have
 * an id. A stack of open elements mirrors the nesting: elementAt() turns a start tag into a name,
 * a class and a label by looking at that stack, and the path joins the labels of the outer
 * elements with the object's own part. Parents must therefore be on the stack before their
 * children are looked at. Another root element or an XML error gives an empty result, not a
 * partial one.
 */
#include "engine/interfaceplaces.h"

#include <QList>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

struct Element {
    QString name;
    QString className;
    QString label; // what the element adds to the place of the objects inside it; empty for nothing
    bool isMenu = false;
};

// A custom class wins; otherwise the class is built from the tag, so "button" gives "NSButton".
QString classOf(const QString &elementName, const QXmlStreamAttributes &attributes)
{
    const QString custom = attributes.value("customClass"_L1).toString();
    if (!custom.isEmpty())
        return custom;
    return elementName.isEmpty() ? QString() : u"NS"_s + elementName.at(0).toUpper() + elementName.mid(1);
}

QString firstOf(std::initializer_list<QString> candidates)
{
    for (const QString &candidate : candidates) {
        if (!candidate.isEmpty())
            return candidate;
    }
    return {};
}

// The class of the control an element inside `open` belongs to: a cell stands for its control.
QString controlClass(const QList<Element> &open, qsizetype at)
{
    // A buttonCell inside a button gives the button's class. A cell directly under "objects" has
    // no control around it and keeps its own class.
    if (at > 0 && open.at(at).name.endsWith(u"Cell") && open.at(at - 1).name != u"objects")
        return open.at(at - 1).className;
    return open.at(at).className;
}

// `open` holds the elements the new one is in, outermost first.
Element elementAt(const QXmlStreamReader &reader, const QList<Element> &open)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString name = reader.name().toString();
    const QString title = attributes.value("title"_L1).toString();
    const QString userLabel = attributes.value("userLabel"_L1).toString();
    const Element *parent = open.isEmpty() ? nullptr : &open.constLast();
    const bool topLevel = parent && parent->name == u"objects";
    Element element{name, classOf(name, attributes), {}, false};
    if (name == u"menu") {
        element.isMenu = true;
        // A submenu goes by the title of the item that opens it, a pop-up button's menu by the button.
        if (attributes.value("systemMenu"_L1) == u"main")
            element.label = u"Main Menu"_s;
        else if (topLevel || !parent)
            element.label = firstOf({userLabel, title, element.className});
        else if (parent->name != u"menuItem")
            element.label = controlClass(open, open.size() - 1);
    } else if (name == u"menuItem") {
        element.isMenu = true;
        element.label = firstOf({title, userLabel});
    } else if (name == u"window" || name == u"panel") {
        element.label = firstOf({title, userLabel, element.className});
    } else if (name.endsWith(u"Controller")) {
        // Unlike a window, a controller does not fall back to the class made from its tag: with no
        // label, title or custom class it adds nothing to the path.
        element.label = firstOf({userLabel, title, attributes.value("customClass"_L1).toString()});
    } else if (topLevel && name.endsWith(u"View", Qt::CaseInsensitive)) {
        element.label = firstOf({userLabel, title, element.className});
    } else if (name == u"tabViewItem" || name == u"box") {
        element.label = firstOf({attributes.value("label"_L1).toString(), title, userLabel});
    }
    return element;
}

} // namespace

QHash<QString, QString> interfaceObjectPlaces(const QByteArray &document)
{
    QHash<QString, QString> places;
    QXmlStreamReader reader(document);
    QList<Element> open;
    bool isDocument = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Start tags that pass the root test are pushed below, and the reader reports an end
            // tag only for an open element, so the list is not empty here.
            open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // An empty stack means this is the root, whose name decides for the whole document.
        if (open.isEmpty())
            isDocument = reader.name() == u"document";
        if (!isDocument)
            return {};
        Element element = elementAt(reader, open);
        const QString id = reader.attributes().value("id"_L1).toString();
        // An element without an id gets no place but is still pushed, so its label reaches the
        // objects inside it.
        if (!id.isEmpty() && !element.className.isEmpty()) {
            QStringList path;
            for (const Element &outer : std::as_const(open)) {
                if (!outer.label.isEmpty())
                    path.append(outer.label);
            }
            // A menu item with neither title nor user label simply gets the path of the menu it is
            // in.
            if (element.isMenu) {
                if (!element.label.isEmpty())
                    path.append(element.label);
            } else {
                // controlClass() finds the control through the element before, so this one goes on
                // the list for a single call. A buttonCell in a button in the window "Welcome"
                // gives "Welcome > NSButton".
                open.append(element);
                path.append(controlClass(open, open.size() - 1));
                open.removeLast();
            }
            path.removeIf([](const QString &part) { return part.isEmpty(); });
            // A label twice in a row says nothing the first did not.
            path.erase(std::unique(path.begin(), path.end()), path.end());
            places.insert(id, path.join(u" > "_s));
        }
        open.append(std::move(element));
    }
    // An error also ends the loop, when places may already be partly filled.
    if (reader.hasError())
        return {};
    return places;
}

} // namespace qm
