#include "tools/compilednib.h"

#include "formats/plistbinarywriter.h"

#include <QSet>

#include <utility>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

bool isObjectElement(const XmlElement &e)
{
    return e.name == u"object" || e.name == u"array" || e.name == u"reference";
}

// Walks the designable file's objects and the archive's in step.
class ObjectPairing {
public:
    ObjectPairing(const XmlTree &tree, const KeyedArchive &archive)
        : m_tree(tree)
        , m_archive(archive)
    {
        for (int i = 0; i < tree.elements.size(); ++i)
            if (tree.at(i).hasAttribute(u"id"))
                m_byId.insert(tree.at(i).attributeValue(u"id"), i);
    }

    QHash<int, qsizetype> pairs() &&
    {
        const std::optional<qsizetype> data = m_archive.top(u"IB.objectdata"_s);
        const int roots = rootObjects();
        if (!data || roots < 0)
            return {};
        const std::optional<qsizetype> owner = m_archive.reference(*data, u"NSRoot"_s);
        const QList<int> &rootElements = m_tree.at(roots).children;
        if (!owner || rootElements.isEmpty())
            return {};
        pair(rootElements.front(), *owner);
        // The other top objects are those whose parent is the owner, each matched to the next root
        // element of its class.
        QList<qsizetype> tops;
        const auto objects = m_archive.reference(*data, u"NSObjectsKeys"_s);
        const auto parents = m_archive.reference(*data, u"NSObjectsValues"_s);
        const auto objectList = objects ? m_archive.elements(*objects) : std::nullopt;
        const auto parentList = parents ? m_archive.elements(*parents) : std::nullopt;
        if (objectList && parentList && objectList->size() == parentList->size())
            for (qsizetype i = 0; i < objectList->size(); ++i)
                if (parentList->at(i) == *owner && objectList->at(i) != *owner)
                    tops.append(objectList->at(i));
        for (int element : rootElements.sliced(1)) {
            const int root = resolved(element);
            if (root < 0 || m_paired.contains(root))
                continue;
            for (qsizetype i = 0; i < tops.size(); ++i) {
                if (sameClass(root, tops.at(i))) {
                    pair(root, tops.takeAt(i));
                    break;
                }
            }
        }
        return std::move(m_paired);
    }

private:
    int rootObjects() const
    {
        for (int i = 0; i < m_tree.elements.size(); ++i)
            if (m_tree.at(i).name == u"array" && m_tree.at(i).attributeValue(u"key") == u"IBDocument.RootObjects")
                return i;
        return -1;
    }

    int resolved(int element) const
    {
        for (int hops = 0; element >= 0 && m_tree.at(element).name == u"reference" && hops < 8; ++hops)
            element = m_byId.value(m_tree.at(element).attributeValue(u"ref"), -1);
        return element >= 0 && m_tree.at(element).name != u"reference" ? element : -1;
    }

    // A custom class is archived as a class swapper that names the class it stands in for.
    bool sameClass(int element, qsizetype index) const
    {
        const QString designed = m_tree.at(element).attributeValue(u"class");
        if (m_tree.at(element).name == u"array" || designed.isEmpty())
            return true;
        const QString compiled = m_archive.className(index);
        if (compiled == u"NSClassSwapper") {
            const std::optional<qsizetype> original = m_archive.reference(index, u"NSOriginalClassName"_s);
            return original && m_archive.text(*original) == designed;
        }
        return compiled == designed;
    }

    void pair(int first, qsizetype firstIndex)
    {
        QList<std::pair<int, qsizetype>> pending{{first, firstIndex}};
        while (!pending.isEmpty()) {
            const auto [start, index] = pending.takeLast();
            const int element = resolved(start);
            if (element < 0 || m_paired.contains(element) || m_pairedIndexes.contains(index)
                || !m_archive.object(index).isDictionary() || !sameClass(element, index))
                continue;
            m_paired.insert(element, index);
            m_pairedIndexes.insert(index);
            const XmlElement &e = m_tree.at(element);
            if (e.name == u"array") {
                const std::optional<QList<qsizetype>> items = m_archive.elements(index);
                if (!items || items->size() != e.children.size())
                    continue;
                for (qsizetype i = 0; i < items->size(); ++i)
                    if (isObjectElement(m_tree.at(e.children.at(i))))
                        pending.append({e.children.at(i), items->at(i)});
                continue;
            }
            for (int child : e.children) {
                const XmlElement &c = m_tree.at(child);
                if (!isObjectElement(c) || !c.hasAttribute(u"key"))
                    continue;
                if (const std::optional<qsizetype> target = m_archive.reference(index, c.attributeValue(u"key")))
                    pending.append({child, *target});
            }
        }
    }

    const XmlTree &m_tree;
    const KeyedArchive &m_archive;
    QHash<QString, int> m_byId;
    QHash<int, qsizetype> m_paired;
    QSet<qsizetype> m_pairedIndexes;
};

// How often each object is referred to, anywhere in the archive.
QHash<qsizetype, int> referenceCounts(const KeyedArchive &archive)
{
    QHash<qsizetype, int> counts;
    QList<const PlistValue *> pending;
    for (qsizetype i = 0; i < archive.size(); ++i)
        pending.append(&archive.object(i));
    while (!pending.isEmpty()) {
        const PlistValue *value = pending.takeLast();
        if (value->type() == PlistValue::Type::Uid)
            ++counts[qsizetype(value->toUid())];
        else if (value->isArray())
            for (const PlistValue &element : value->array())
                pending.append(&element);
        else if (value->isDictionary())
            for (const auto &[key, element] : value->dictionary())
                pending.append(&element);
    }
    return counts;
}

// The text object in the form of the old one: a plain string, or the same mutable-string object.
PlistValue textObject(const PlistValue &old, const QString &text)
{
    if (!old.isDictionary())
        return text;
    PlistDictionary object = old.dictionary();
    object.insert(u"NS.string"_s, text);
    return object;
}

} // namespace

QHash<int, qsizetype> pairCompiledObjects(const XibDocument &designable, const KeyedArchive &archive)
{
    if (designable.format != XibDocument::Format::Archive)
        return {};
    return ObjectPairing(designable.tree, archive).pairs();
}

Result<QByteArray> localizedCompiledNib(const XibDocument &designable, const QHash<qsizetype, QString> &values,
                                        const QByteArray &keyedObjects)
{
    Result<KeyedArchive> archive = KeyedArchive::fromData(keyedObjects);
    if (!archive)
        return archive.failure();
    const QHash<int, qsizetype> paired = pairCompiledObjects(designable, *archive);

    struct Change {
        qsizetype owner;
        QString key;
        QString value;
    };
    QHash<qsizetype, QList<Change>> byText; // text object -> the properties that change it
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const XibText &text = designable.texts.at(it.key());
        if (text.value == it.value())
            continue;
        const auto owner = paired.constFind(text.site.host);
        const std::optional<qsizetype> target =
            owner == paired.cend() ? std::nullopt : archive->reference(*owner, text.site.name);
        if (!target || !archive->text(*target))
            return failure(Failure::Kind::Unsupported,
                           u"the compiled nib has no object for %1 (\"%2\"), so it would keep its old text"_s.arg(
                               text.key(), text.value));
        byText[*target].append({*owner, text.site.name, it.value()});
    }

    const QHash<qsizetype, int> counts = referenceCounts(*archive);
    for (auto it = byText.cbegin(); it != byText.cend(); ++it) {
        const PlistValue old = archive->object(it.key());
        const QList<Change> &changes = it.value();
        const bool oneValue = std::all_of(changes.cbegin(), changes.cend(),
                                          [&](const Change &c) { return c.value == changes.front().value; });
        if (oneValue && counts.value(it.key()) == changes.size()) {
            archive->replace(it.key(), textObject(old, changes.front().value));
            continue;
        }
        for (const Change &change : changes) {
            const qsizetype added = archive->append(textObject(old, change.value));
            PlistDictionary owner = archive->object(change.owner).dictionary();
            owner.insert(change.key, PlistValue::fromUid(quint64(added)));
            archive->replace(change.owner, owner);
        }
    }
    return binaryPropertyListData(archive->propertyList());
}

} // namespace qm
