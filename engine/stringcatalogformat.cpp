/*
 * Turns a string catalog's texts for one target language into entries, and sets the entries'
 * translations back into that language's column. Reading and writing each load the catalog from
 * the file's path. What joins the two is the entry key: both walk the forms for the same language
 * and its plural categories and build the key with the same function, so a change to one side
 * alone would leave translations unmatched. A text's state becomes the entry's done mark, and the
 * mark the state.
 */
#include "engine/stringcatalogformat.h"

#include "engine/inputmap.h"
#include "engine/keyedentry.h"
#include "engine/locfile.h"
#include "formats/pluralcategories.h"
#include "formats/propertylist.h"
#include "formats/stringcatalog.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr QStringView kTranslated = u"translated";

Result<StringCatalog> catalogAtPath(const QString &path)
{
    return readFileWith(path, &StringCatalog::fromData);
}

// The place of a plural form among its siblings: the key and the path above the category.
QString pluralGroup(const CatalogForm &form)
{
    // The path must not be empty, since its last step is removed; callers ask isPluralForm()
    // first. For "device.mac.plural.one" the group is the key and "device.mac", so the forms of
    // another device do not mix with these.
    CatalogForm parent = form;
    parent.path.removeLast();
    return form.key + u'\x1f' + parent.pathLabel();
}

// Whether a keyed entry's form is a path of steps ("device.mac.plural.one"): a plain key may end in
// a bracket of its own.
bool isFormPath(const QString &form)
{
    // Steps are pairs of a kind and a name: "device.mac.plural.one" has its kinds at 0 and 2 and
    // passes, while "beta" has no name after it and fails.
    const QStringList parts = form.split(u'.');
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString &kind = parts.at(i);
        if (i + 1 >= parts.size() || (kind != u"plural" && kind != u"device" && kind != u"substitutions"))
            return false;
    }
    return true;
}

bool isPluralForm(const CatalogForm &form)
{
    return !form.path.isEmpty() && form.path.back().kind == u"plural";
}

// The translated plural forms of the target column, by their group: what a category the column
// lacks is pre-filled from.
QHash<QString, QList<std::pair<QString, QString>>> translatedPluralForms(const QList<CatalogForm> &forms)
{
    QHash<QString, QList<std::pair<QString, QString>>> groups;
    for (const CatalogForm &form : forms) {
        if (isPluralForm(form) && form.translation)
            groups[pluralGroup(form)].append({form.path.back().name, *form.translation});
    }
    return groups;
}

std::optional<QString> nearestSibling(const QList<std::pair<QString, QString>> &siblings, const QString &category)
{
    QStringList available;
    for (const auto &sibling : siblings)
        available.append(sibling.first);
    // With no siblings the loop below has nothing to match, so the result is none whatever
    // category comes back.
    const QString nearest = nearestPluralCategory(category, available);
    for (const auto &[name, text] : siblings) {
        if (name == nearest)
            return text;
    }
    return std::nullopt;
}

} // namespace

QStringList StringCatalogFormat::extensions() const
{
    return {u"xcstrings"_s};
}

QString StringCatalogFormat::entryKey(const CatalogForm &form)
{
    return form.path.isEmpty() ? form.key : form.key + u" ["_s + form.pathLabel() + u']';
}

void StringCatalogFormat::readCatalog(LocFile &file, const StringCatalog &catalog, const StringCatalog *previous,
                                      const PlistDictionary *dictionary, const QString &language)
{
    const QStringList categories = pluralCategoriesForLanguage(language);
    const QList<CatalogForm> forms = catalog.forms(language, categories);
    QHash<QString, QString> previousTranslations;
    if (previous) {
        // Asked for with the same language and categories, so that its entry keys can match those
        // of the catalog being read.
        for (const CatalogForm &form : previous->forms(language, categories)) {
            if (form.translation)
                previousTranslations.insert(entryKey(form), *form.translation);
        }
    }
    // Collected from the column's stored texts alone, so a pre-filled text never becomes the start
    // of another.
    const auto siblings = translatedPluralForms(forms);
    for (const CatalogForm &form : forms) {
        const QString key = entryKey(form);
        LocEntry *entry = file.appendEntry(keyedEntry(key, form.sourceText));
        entry->setComment(form.comment);
        // The first source that has a text wins: the column itself, the previous catalog, the
        // nearest plural form, the dictionary. A text from the column is done only in the
        // translated state.
        if (form.translation) {
            entry->setLocalizedText(*form.translation);
            entry->setCheck(form.state == kTranslated);
        } else if (const auto found = previousTranslations.constFind(key); found != previousTranslations.cend()) {
            // Done whatever its state was in the previous catalog, as the map keeps only the text.
            entry->setLocalizedText(*found);
            entry->setCheck(true);
        } else if (const std::optional<QString> nearest =
                       isPluralForm(form) ? nearestSibling(siblings.value(pluralGroup(form)), form.path.back().name)
                                          : std::nullopt) {
            // A category the column lacks starts from its nearest one, for the translator to check.
            entry->setLocalizedText(*nearest);
            entry->setCheck(false);
        } else {
            translateFromDictionary(*entry, dictionary);
        }
    }
}

void StringCatalogFormat::applyEntries(StringCatalog &catalog, const LocFile &file, const QString &language)
{
    const QStringList categories = pluralCategoriesForLanguage(language);
    const QHash<QString, const LocEntry *> entries = keyedEntries(file.allEntries());
    for (const CatalogForm &form : catalog.forms(language, categories)) {
        const LocEntry *entry = entries.value(entryKey(form));
        if (!entry)
            continue;
        // For a stored "Dateien" in state new, an entry not done keeps that state while its text
        // is the same, and gets needs_review once it is "Akten". A stored text in state translated
        // whose entry is no longer done gets needs_review even when unchanged.
        const QString translation = entry->localizedText().value_or(QString());
        QString state;
        if (entry->isDone())
            state = kTranslated.toString();
        else if (form.translation && *form.translation == translation && !form.state.isEmpty() && form.state != kTranslated)
            state = form.state; // untouched: new, needs_review and stale stay what they were
        else if (form.translation || (!translation.isEmpty() && translation != form.sourceText))
            state = u"needs_review"_s;
        else
            continue; // never translated: the column stays without the text
        // A column without the text compares unequal even to an empty translation, so a done entry
        // with an empty text is still set.
        if (form.translation == translation && form.state == state)
            continue;
        catalog.setForm(form.key, form.path, language, categories, translation, state);
    }
}

void StringCatalogFormat::read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
                               const FormatEnvironment &environment) const
{
    const Result<StringCatalog> catalog = catalogAtPath(file.path());
    // The early returns end the reading with finishReadingFile() too, as the normal way out does.
    if (!catalog) {
        file.setInitError(catalog.failure().describe());
        file.finishReadingFile();
        return;
    }
    if (environment.targetLanguage.isEmpty()) {
        file.setInitError(u"the target language has no code to name its column in the catalog"_s);
        file.finishReadingFile();
        return;
    }
    // The catalog itself given as its previous version is read as none.
    const bool itself = QFileInfo(previousPath) == QFileInfo(file.path());
    // Nothing is lost when the catalog is its own previous version: readCatalog() asks the column
    // first, and the map would hold the same texts.
    const std::optional<StringCatalog> previous =
        recordedInput(file, readPreviousVersion(itself ? QString() : previousPath, catalogAtPath));
    const std::optional<PlistDictionary> dictionary = recordedInput(file, readInputMap(dictionaryPath));
    readCatalog(file, *catalog, previous ? &*previous : nullptr, dictionary ? &*dictionary : nullptr,
                environment.targetLanguage);
    // An error set earlier is not replaced by this more general one.
    if (file.allEntries().isEmpty() && file.initError().isEmpty())
        file.setInitError(u"the catalog holds no text to translate"_s);
    file.finishReadingFile();
}

Result<PlistDictionary> StringCatalogFormat::write(const LocFile &file, const QString &folder,
                                                   const FormatEnvironment &environment) const
{
    Result<StringCatalog> catalog = catalogAtPath(file.path());
    if (!catalog)
        return catalog.failure();
    if (environment.targetLanguage.isEmpty())
        return failure(Failure::Kind::Unsupported, u"the target language has no code to name its column"_s,
                       file.path());
    applyEntries(*catalog, file, environment.targetLanguage);
    if (Status written = writeFileAtomically(QDir(folder).filePath(file.fileName()), catalog->data()); !written)
        return written.failure();
    return file.dictionaryWithEntries();
}

QStringList StringCatalogFormat::exchangeIds(const LocFile &file) const
{
    QStringList ids = entryKeys(file);
    for (QString &id : ids) {
        const std::optional<KeyedForm> form = formOfKeyedEntryKey(id);
        // "Files [plural.one]" becomes "Files|==|plural.one"; a plain key such as "Open [beta]"
        // stays whole, because "beta" is no path of steps.
        if (form && isFormPath(form->form))
            id = form->key + u"|==|"_s + form->form;
    }
    return ids;
}

} // namespace qm
