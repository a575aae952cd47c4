/*
 * Finds which geometry of a base document differs in an earlier version of it. Objects are paired
 * by ID and their geometry children by element name and key; each pair whose source text differs
 * becomes a Change. Element indexes in the result refer to the base tree, while the texts come
 * from the previous one. replacedElements() then reduces the changes to the map the writer takes.
 */
#include "tools/previouslayout.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Where geometry lives: the document format's <rect>, <size> and <point> children of an object; the
// archive format's frame and size strings.
bool isGeometry(const XmlElement &e, XibDocument::Format format)
{
    // Geometry is later matched by its key, so an element without one could not be paired.
    if (!e.hasAttribute(u"key"))
        return false;
    if (format == XibDocument::Format::Document)
        return e.name == u"rect" || e.name == u"size" || e.name == u"point";
    static const QSet<QString> keys{u"NSFrame"_s, u"NSFrameSize"_s, u"NSWindowRect"_s, u"NSMinSize"_s,
                                    u"NSMaxSize"_s, u"NSWindowContentMinSize"_s, u"NSWindowContentMaxSize"_s};
    return e.name == u"string" && keys.contains(e.attributeValue(u"key"));
}

QString rawText(const XmlTree &tree, int element)
{
    // `end` is exclusive, so the difference is the element's length in the source text.
    const XmlElement &e = tree.at(element);
    return tree.text.mid(e.start, e.end - e.start);
}

} // namespace

QHash<int, QString> PreviousLayout::replacedElements() const
{
    QHash<int, QString> replaced;
    for (const Change &change : changes)
        replaced.insert(change.element, change.text);
    return replaced;
}

PreviousLayout previousLayout(const XibDocument &base, const XibDocument &previous)
{
    PreviousLayout layout;
    // The two formats write geometry as different elements, so nothing could be carried over.
    if (base.format != previous.format)
        return layout;
    for (auto it = base.objectsById.cbegin(); it != base.objectsById.cend(); ++it) {
        // -1 stands for an ID the previous version lacks, as element indexes start at 0.
        const int earlier = previous.objectsById.value(it.key(), -1);
        if (earlier < 0)
            continue;
        const XmlElement &object = base.tree.at(it.value());
        const XmlElement &previousObject = previous.tree.at(earlier);
        // The same ID on another kind of object is no match, and its geometry is not taken over.
        if (object.name != previousObject.name || object.attributeValue(u"class") != previousObject.attributeValue(u"class"))
            continue;
        for (int child : object.children) {
            const XmlElement &c = base.tree.at(child);
            if (!isGeometry(c, base.format))
                continue;
            // The lookup goes by name and key, so the order of the children may differ between the
            // versions.
            const int match = previous.tree.child(earlier, c.name, c.attributeValue(u"key"));
            if (match < 0)
                continue;
            const QString text = rawText(previous.tree, match);
            // Compared as written, not as numbers: "10" against "10.0" counts as a change.
            if (text != rawText(base.tree, child))
                layout.changes.append({child, it.value(), c.attributeValue(u"key"), text, previous.tree.at(match).text});
        }
    }
    return layout;
}

} // namespace qm
