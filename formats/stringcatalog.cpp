/*
 * Lists the translatable texts of a JSON string catalog and writes translations back into the same
 * parsed document. fromData accepts a document only if its root has a "strings" object, which the
 * later methods rely on. forms walks each key's source localization and the target's side by side
 * and gives one CatalogForm per text, with the path of steps that leads to it. setForm takes such
 * a path, follows it in the target language, making the nodes that are not there, and data
 * serialises the result.
 */
#include "formats/stringcatalog.h"

#include "formats/pluralcategories.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Root, "strings", a key, its "localizations", a language: each language's texts are parsed only
// when that language is looked into, and written back as they were read while it is not changed.
constexpr int LanguageDepth = 4;

// Null for a null or non-object parent, a missing member and a member of another type alike, so
// calls can be nested along a path and tested once at the end.
const JsonValue *objectMember(const JsonValue *object, QStringView key)
{
    if (!object || !object->isObject())
        return nullptr;
    const JsonValue *value = object->member(key);
    return value && value->isObject() ? value : nullptr;
}

QString stringMember(const JsonValue *object, QStringView key)
{
    const JsonValue *value = object && object->isObject() ? object->member(key) : nullptr;
    return value && value->isString() ? value->text() : QString();
}

// The node one step below a localization (or a form of it), or null.
const JsonValue *stepInto(const JsonValue *node, const CatalogStep &step)
{
    // A substitution lies two levels down, substitutions then its name, and a variation three: the
    // step plural, few leads to variations, plural, few.
    if (step.kind == u"substitutions")
        return objectMember(objectMember(node, u"substitutions"), step.name);
    return objectMember(objectMember(objectMember(node, u"variations"), step.kind), step.name);
}

// The source's structure decides which forms exist: a variation only the target has is not listed.
// The key, comment, categories and list are held by reference, so they must outlive the collector;
// forms makes a new one for each key.
class FormCollector {
public:
    FormCollector(const QString &key, const QString &comment, const QStringList &categories, QList<CatalogForm> &forms)
        : m_key(key)
        , m_comment(comment)
        , m_categories(categories)
        , m_forms(forms)
    {
    }

    // The forms below a source node, with the target's node at the same place (either may be null).
    void collect(const JsonValue *source, const JsonValue *target, const QList<CatalogStep> &path)
    {
        const JsonValue *variations = objectMember(source, u"variations");
        const JsonValue *substitutions = objectMember(source, u"substitutions");
        // A null source ends here too, so a key without a source localization still gives one
        // form.
        if (!variations && !substitutions) {
            add(source, target, path);
            return;
        }
        // A node can have a text of its own beside its substitutions or variations; that text
        // comes first, under the node's own path.
        if (objectMember(source, u"stringUnit"))
            add(source, target, path);
        if (variations) {
            for (const JsonValue::Member &kind : variations->members()) {
                if (!kind.second.isObject())
                    continue;
                if (kind.first == u"plural")
                    collectPlural(kind.second, target, path);
                else
                    collectEach(kind.first, kind.second, target, path);
            }
        }
        if (substitutions)
            collectEach(u"substitutions"_s, *substitutions, target, path);
    }

private:
    void collectPlural(const JsonValue &forms, const JsonValue *target, const QList<CatalogStep> &path)
    {
        QStringList available;
        for (const JsonValue::Member &member : forms.members())
            available.append(member.first);
        // The target's categories are walked, not the source's. With a source of one and other and
        // a target of one, few and other, few is shown the source's "other" text, while its path
        // and translation are those of few, which is where setForm will write.
        for (const QString &category : m_categories) {
            const JsonValue *source = objectMember(&forms, nearestPluralCategory(category, available));
            const CatalogStep step{u"plural"_s, category};
            collect(source, stepInto(target, step), path + QList<CatalogStep>{step});
        }
    }

    void collectEach(const QString &kind, const JsonValue &members, const JsonValue *target,
                     const QList<CatalogStep> &path)
    {
        for (const JsonValue::Member &member : members.members()) {
            if (!member.second.isObject())
                continue;
            const CatalogStep step{kind, member.first};
            collect(&member.second, stepInto(target, step), path + QList<CatalogStep>{step});
        }
    }

    void add(const JsonValue *source, const JsonValue *target, const QList<CatalogStep> &path)
    {
        CatalogForm form;
        form.key = m_key;
        form.path = path;
        form.comment = m_comment;
        const JsonValue *sourceUnit = objectMember(source, u"stringUnit");
        const JsonValue *sourceValue = sourceUnit ? sourceUnit->member(u"value") : nullptr;
        // Without a source text the key itself is the text.
        form.sourceText = sourceValue && sourceValue->isString() ? sourceValue->text() : m_key;
        // With no unit in the target, translation and state keep their initial values.
        if (const JsonValue *unit = objectMember(target, u"stringUnit")) {
            if (const JsonValue *value = unit->member(u"value"); value && value->isString())
                form.translation = value->text();
            form.state = stringMember(unit, u"state");
        }
        m_forms.append(std::move(form));
    }

    const QString &m_key;
    const QString &m_comment;
    const QStringList &m_categories;
    QList<CatalogForm> &m_forms;
};

// Assigns only when the member is not a string or its text differs.
void setString(JsonValue &object, const QString &key, const QString &text)
{
    JsonValue &member = object.memberInOrder(key);
    if (!member.isString() || member.text() != text)
        member = JsonValue::string(text);
}

} // namespace

// The steps plural, few give "plural.few"; a longer path goes on in the same way, and an empty one
// gives an empty label.
QString CatalogForm::pathLabel() const
{
    QStringList parts;
    for (const CatalogStep &step : path)
        parts << step.kind << step.name;
    return parts.join(u'.');
}

Result<StringCatalog> StringCatalog::fromData(const QByteArray &bytes)
{
    Result<JsonDocument> document = readJson(bytes, LanguageDepth);
    if (!document)
        return document.failure();
    // forms and localizationsOf dereference "strings" without a null check, so a document lacking
    // it must be refused here.
    if (!objectMember(&document->root, u"strings"))
        return failure(Failure::Kind::Malformed, u"a JSON text without the \"strings\" of a string catalog"_s);
    StringCatalog catalog;
    catalog.m_document = std::move(document).value();
    return catalog;
}

QString StringCatalog::sourceLanguage() const
{
    return stringMember(&m_document.root, u"sourceLanguage");
}

QList<CatalogForm> StringCatalog::forms(const QString &language, const QStringList &pluralCategories) const
{
    const QString source = sourceLanguage();
    QList<CatalogForm> forms;
    for (const JsonValue::Member &entry : objectMember(&m_document.root, u"strings")->members()) {
        // Only a JSON false leaves the key out; a missing member or one of another type does not.
        const JsonValue *translate = entry.second.isObject() ? entry.second.member(u"shouldTranslate") : nullptr;
        if (translate && translate->isBoolean() && !translate->toBool())
            continue;
        const JsonValue *localizations = objectMember(&entry.second, u"localizations");
        const QString comment = stringMember(&entry.second, u"comment");
        FormCollector collector(entry.first, comment, pluralCategories, forms);
        collector.collect(objectMember(localizations, source), objectMember(localizations, language), {});
    }
    return forms;
}

// Returns a pointer into the document, or null for a key the catalog lacks; keys are never added.
// The entry and its "localizations" are made objects if they were not.
JsonValue *StringCatalog::localizationsOf(const QString &key)
{
    QList<JsonValue::Member> &strings = m_document.root.member(u"strings")->members();
    // Built on the first look-up and kept; the rows stay right because nothing here adds, removes
    // or reorders keys.
    if (m_keyRows.isEmpty()) {
        for (qsizetype row = strings.size() - 1; row >= 0; --row)
            m_keyRows.insert(strings.at(row).first, row); // the first of a key written twice wins
    }
    const auto row = m_keyRows.constFind(key);
    if (row == m_keyRows.cend())
        return nullptr;
    JsonValue *entry = &strings[*row].second;
    if (!entry->isObject())
        *entry = JsonValue::object();
    JsonValue &localizations = entry->memberInOrder(u"localizations"_s);
    if (!localizations.isObject())
        localizations = JsonValue::object();
    return &localizations;
}

void StringCatalog::setForm(const QString &key, const QList<CatalogStep> &path, const QString &language,
                            const QStringList &pluralCategories, const QString &value, const QString &state)
{
    JsonValue *localizations = localizationsOf(key);
    if (!localizations)
        return;
    // A copy (its lists are shared, not copied): making the target's members moves the source's.
    const JsonValue *sourceNode = objectMember(localizations, sourceLanguage());
    const JsonValue sourceCopy = sourceNode ? *sourceNode : JsonValue();
    // Stays null when there is no source localization, so that stepInto gives null all the way
    // down and no field is copied.
    const JsonValue *source = sourceNode ? &sourceCopy : nullptr;
    JsonValue *node = &localizations->memberInOrder(language);
    for (const CatalogStep &step : path) {
        // A value of another type in the way is replaced by an empty object.
        if (!node->isObject())
            *node = JsonValue::object();
        source = stepInto(source, step);
        if (step.kind == u"substitutions") {
            node = &node->memberInOrder(u"substitutions"_s).memberInOrder(step.name);
            // A target's substitution names the same argument as the source's.
            for (const QString &field : {u"argNum"_s, u"formatSpecifier"_s}) {
                const JsonValue *given = source ? source->member(field) : nullptr;
                // Copied only where the target has no such field, so one already there is kept.
                if (given && !node->member(field))
                    node->memberInOrder(field) = *given;
            }
            continue;
        }
        JsonValue &forms = node->memberInOrder(u"variations"_s).memberInOrder(step.kind);
        // Categories the language does not use are dropped before the step's own member is looked
        // up, since removing members afterwards could shift the one node points to.
        if (step.kind == u"plural")
            forms.members().removeIf([&pluralCategories](const JsonValue::Member &member) {
                return !pluralCategories.contains(member.first);
            });
        node = &forms.memberInOrder(step.name);
    }
    if (!node->isObject())
        *node = JsonValue::object();
    JsonValue &unit = node->memberInOrder(u"stringUnit"_s);
    if (!unit.isObject())
        unit = JsonValue::object();
    setString(unit, u"state"_s, state);
    setString(unit, u"value"_s, value);
}

QByteArray StringCatalog::data() const
{
    return xcodeJsonData(m_document);
}

} // namespace qm
