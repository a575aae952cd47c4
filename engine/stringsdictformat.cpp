/*
 * Turns the plural rules of a file into entries for the target language's categories, and builds
 * the localized file from the source's rules and those entries. Reading and writing each load the
 * source from the file's path and walk its rules, variables and categories in the same way.
 * Translations are found again by entry key, not by position, so the key functions and the
 * categories must agree on both ways.
 */
#include "engine/stringsdictformat.h"

#include "engine/inputmap.h"
#include "engine/keyedentry.h"
#include "engine/locfile.h"
#include "formats/pluralcategories.h"
#include "formats/propertylist.h"
#include "formats/stringsdict.h"
#include "platform/files.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr QStringView kFormatKey = u"NSStringLocalizedFormatKey";

QString formatEntryKey(const PluralRule &rule)
{
    return rule.key + u" ["_s + kFormatKey.toString() + u']';
}

QString formEntryKey(const PluralRule &rule, const PluralVariable &variable, const QString &category)
{
    return rule.key + u" ["_s + variable.name + u'.' + category + u']';
}

const PluralRule *ruleNamed(const StringsDict *file, const QString &key)
{
    // Null stands for no previous version. variableNamed() takes a null rule likewise, so
    // readRules() can chain the two without checks of its own.
    if (!file)
        return nullptr;
    for (const PluralRule &rule : file->rules()) {
        if (rule.key == key)
            return &rule;
    }
    return nullptr;
}

const PluralVariable *variableNamed(const PluralRule *rule, const QString &name)
{
    if (!rule)
        return nullptr;
    for (const PluralVariable &variable : rule->variables) {
        if (variable.name == name)
            return &variable;
    }
    return nullptr;
}

Result<StringsDict> rulesAtPath(const QString &path)
{
    return readFileWith(path, &StringsDict::fromData);
}

// The base text stands in when there is no entry or the entry has no translation; an empty
// translation counts as a text and is kept.
QString translationOf(const QHash<QString, const LocEntry *> &entries, const QString &key, const QString &base)
{
    const LocEntry *entry = entries.value(key);
    const Word translation = entry ? entry->localizedText() : std::nullopt;
    return translation ? *translation : base;
}

} // namespace

QStringList StringsDictFormat::extensions() const
{
    return {u"stringsdict"_s};
}

void StringsDictFormat::readRules(LocFile &file, const StringsDict &source, const StringsDict *previous,
                                  const PlistDictionary *dictionary, const QStringList &categories)
{
    for (const PluralRule &rule : source.rules()) {
        const PluralRule *previousRule = ruleNamed(previous, rule.key);
        LocEntry *format = file.appendEntry(keyedEntry(formatEntryKey(rule), rule.formatKey));
        // The rule is matched by its key alone, so the previous format is taken as done even if
        // the source's format has changed since.
        if (previousRule) {
            format->setLocalizedText(previousRule->formatKey);
            format->setCheck(true);
        } else {
            translateFromDictionary(*format, dictionary);
        }
        for (const PluralVariable &variable : rule.variables) {
            const PluralVariable *previousVariable = variableNamed(previousRule, variable.name);
            for (const QString &category : categories) {
                // A target category the source lacks borrows the source's nearest form: with one
                // and other in the source, few gets the text of one of these. Where no form is
                // found the base is empty.
                const QString base =
                    variable.form(nearestPluralCategory(category, variable.categories())).value_or(QString());
                LocEntry *entry = file.appendEntry(keyedEntry(formEntryKey(rule, variable, category), base));
                if (!previousVariable) {
                    translateFromDictionary(*entry, dictionary);
                    continue;
                }
                const QString nearest = nearestPluralCategory(category, previousVariable->categories());
                // A variable that is there but has no form to start from is treated like a missing
                // one.
                if (nearest.isEmpty()) {
                    translateFromDictionary(*entry, dictionary);
                    continue;
                }
                // With only one and other in the previous version, one is filled and done, while
                // few gets the nearest text and is left not done.
                entry->setLocalizedText(previousVariable->form(nearest).value_or(QString()));
                // A category the previous version lacks starts from its nearest one, for the translator
                // to check.
                entry->setCheck(nearest == category);
            }
        }
    }
}

QByteArray StringsDictFormat::localizedData(const StringsDict &source, const LocFile &file,
                                            const QStringList &categories)
{
    const QHash<QString, const LocEntry *> entries = keyedEntries(file.allEntries());
    QList<PluralRule> rules;
    for (const PluralRule &rule : source.rules()) {
        PluralRule localized{rule.key, translationOf(entries, formatEntryKey(rule), rule.formatKey), {}};
        for (const PluralVariable &variable : rule.variables) {
            PluralVariable forms{variable.name, {}};
            for (const QString &category : categories) {
                // The same choice as in readRules(), so that an entry without a translation is
                // written with the base text it was made with.
                const QString base =
                    variable.form(nearestPluralCategory(category, variable.categories())).value_or(QString());
                // One form per target category and no others: the source's form for one is dropped
                // when the target has only other.
                forms.forms.append({category, translationOf(entries, formEntryKey(rule, variable, category), base)});
            }
            localized.variables.append(std::move(forms));
        }
        rules.append(std::move(localized));
    }
    return source.dataWithRules(rules);
}

void StringsDictFormat::read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
                             const FormatEnvironment &environment) const
{
    const Result<StringsDict> source = rulesAtPath(file.path());
    if (!source) {
        file.setInitError(source.failure().describe());
        file.finishReadingFile();
        return;
    }
    const std::optional<StringsDict> previous = recordedInput(file, readPreviousVersion(previousPath, rulesAtPath));
    const std::optional<PlistDictionary> dictionary = recordedInput(file, readInputMap(dictionaryPath));
    readRules(file, *source, previous ? &*previous : nullptr, dictionary ? &*dictionary : nullptr,
              pluralCategoriesForLanguage(environment.targetLanguage));
    // Set only when nothing earlier has recorded an error, which would tell more.
    if (file.allEntries().isEmpty() && file.initError().isEmpty())
        file.setInitError(u"the file holds no plural rule"_s);
    file.finishReadingFile();
}

Result<PlistDictionary> StringsDictFormat::write(const LocFile &file, const QString &folder,
                                                 const FormatEnvironment &environment) const
{
    const Result<StringsDict> source = rulesAtPath(file.path());
    if (!source)
        return source.failure();
    // The target language must be the one used at reading: a category that had no entry then is
    // written with its base text.
    const QByteArray bytes = localizedData(*source, file, pluralCategoriesForLanguage(environment.targetLanguage));
    if (Status written = writeFileAtomically(QDir(folder).filePath(file.fileName()), bytes); !written)
        return written.failure();
    return file.dictionaryWithEntries();
}

QStringList StringsDictFormat::exchangeIds(const LocFile &file) const
{
    QStringList ids = entryKeys(file);
    for (QString &id : ids) {
        const std::optional<KeyedForm> form = formOfKeyedEntryKey(id);
        if (!form)
            continue;
        const QString rule = u'/' + form->key + u":dict/"_s;
        // The last dot parts the variable from the category, so a variable name with a dot of its
        // own stays whole: "item.count.one" gives "item.count" and "one".
        const qsizetype dot = form->form.lastIndexOf(u'.');
        // A form that is neither the format key nor has a dot leaves the id as the plain entry
        // key.
        if (form->form == kFormatKey)
            id = rule + form->form + u":dict/:string"_s;
        else if (dot >= 0)
            id = rule + form->form.first(dot) + u":dict/"_s + form->form.sliced(dot + 1) + u":dict/:string"_s;
    }
    return ids;
}

} // namespace qm
