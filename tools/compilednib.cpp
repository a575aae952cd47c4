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

// Two keyed archives of one interface walked in step from their object data, key by key.
QHash<qsizetype, qsizetype> pairArchives(const KeyedArchive &first, const KeyedArchive &second)
{
    QHash<qsizetype, qsizetype> paired;
    const std::optional<qsizetype> a = first.top(u"IB.objectdata"_s);
    const std::optional<qsizetype> b = second.top(u"IB.objectdata"_s);
    if (!a || !b)
        return paired;
    QSet<qsizetype> taken;
    QList<std::pair<qsizetype, qsizetype>> pending{{*a, *b}};
    while (!pending.isEmpty()) {
        const auto [i, j] = pending.takeLast();
        if (paired.contains(i) || taken.contains(j) || !first.object(i).isDictionary()
            || !second.object(j).isDictionary() || first.className(i) != second.className(j))
            continue;
        paired.insert(i, j);
        taken.insert(j);
        const std::optional<QList<qsizetype>> items = first.elements(i);
        const std::optional<QList<qsizetype>> otherItems = second.elements(j);
        if (items && otherItems && items->size() == otherItems->size())
            for (qsizetype n = 0; n < items->size(); ++n)
                pending.append({items->at(n), otherItems->at(n)});
        for (const auto &[key, value] : first.object(i).dictionary()) {
            const std::optional<qsizetype> from = first.reference(i, key);
            const std::optional<qsizetype> to = second.reference(j, key);
            if (from && to && key != u"$class")
                pending.append({*from, *to});
        }
    }
    return paired;
}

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
                                        const PreviousLayout &layout, const QByteArray &keyedObjects)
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
    // Geometry the compiled nib does not hold (a size it leaves to the class) has nothing to change.
    for (const PreviousLayout::Change &change : layout.changes) {
        const auto owner = paired.constFind(change.owner);
        const std::optional<qsizetype> target =
            owner == paired.cend() ? std::nullopt : archive->reference(*owner, change.key);
        if (target && archive->text(*target))
            byText[*target].append({*owner, change.key, change.value});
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

Result<CompiledOnlyTexts> compiledOnlyTexts(const QByteArray &keyedObjects, const XibDocument &baseDesignable,
                                            const QByteArray &baseKeyedObjects)
{
    Result<KeyedArchive> compiled = KeyedArchive::fromData(keyedObjects);
    if (!compiled)
        return compiled.failure();
    Result<KeyedArchive> base = KeyedArchive::fromData(baseKeyedObjects);
    if (!base)
        return base.failure();
    const QHash<int, qsizetype> designed = pairCompiledObjects(baseDesignable, *base);
    const QHash<qsizetype, qsizetype> alike = pairArchives(*base, *compiled);
    CompiledOnlyTexts texts;
    int &unmatched = texts.unmatched;
    for (const XibText &text : baseDesignable.texts) {
        const auto owner = designed.constFind(text.site.host);
        const auto other = owner == designed.cend() ? alike.cend() : alike.constFind(*owner);
        const std::optional<qsizetype> target =
            other == alike.cend() ? std::nullopt : compiled->reference(*other, text.site.name);
        const std::optional<QString> value = target ? compiled->text(*target) : std::nullopt;
        if (!value) {
            ++unmatched;
            continue;
        }
        if (value->isEmpty())
            continue;
        XibText found = text;
        found.value = *value;
        found.site = {};
        texts.texts.append(std::move(found));
    }
    if (texts.texts.isEmpty() && unmatched > 0)
        return failure(Failure::Kind::Unsupported, u"the compiled nib does not match the interface file that names its objects"_s);
    return texts;
}

} // namespace qm
