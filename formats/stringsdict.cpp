/*
 * Draws the plural rules out of a property list and writes that list back with new texts. Reading
 * keeps the whole parsed root beside the rules found in it, each with its variables and their
 * forms. Writing walks the root again and looks the given rules up by key, so the root decides
 * which entries appear: a given rule or variable it has no place for is not written. The object
 * itself is not changed by writing.
 */
#include "formats/stringsdict.h"

#include "formats/propertylist.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr QStringView kFormatKey = u"NSStringLocalizedFormatKey";
constexpr QStringView kSpecTypeKey = u"NSStringFormatSpecTypeKey";
constexpr QStringView kPluralRuleType = u"NSStringPluralRuleType";

bool isPluralVariable(const PlistValue &value)
{
    return value.isDictionary() && value.dictionary().string(kSpecTypeKey.toString()) == kPluralRuleType;
}

// The keys of a variable that hold forms: all but NSStringFormatSpecTypeKey and
// NSStringFormatValueTypeKey, which stay.
bool isFormKey(const QString &key)
{
    return !key.startsWith(u"NSStringFormat");
}

const PluralRule *ruleFor(const QList<PluralRule> &rules, const QString &key)
{
    for (const PluralRule &rule : rules) {
        if (rule.key == key)
            return &rule;
    }
    return nullptr;
}

const PluralVariable *variableFor(const PluralRule &rule, const QString &name)
{
    for (const PluralVariable &variable : rule.variables) {
        if (variable.name == name)
            return &variable;
    }
    return nullptr;
}

// Kept members go in first, then the forms in the order given. No old form is carried over: a
// variable read with "one" and "other" and given only "other" comes out without "one".
PlistDictionary variableWithForms(const PlistDictionary &variable, const PluralVariable &forms)
{
    PlistDictionary written;
    for (const auto &[key, value] : variable) {
        if (!isFormKey(key))
            written.insert(key, value);
    }
    for (const auto &[category, text] : forms.forms)
        written.insert(category, text);
    return written;
}

} // namespace

// A category present with an empty text gives an empty string, not nullopt, so callers can tell
// the two apart.
std::optional<QString> PluralVariable::form(const QString &category) const
{
    for (const auto &[name, text] : forms) {
        if (name == category)
            return text;
    }
    return std::nullopt;
}

QStringList PluralVariable::categories() const
{
    QStringList names;
    for (const auto &form : forms)
        names.append(form.first);
    return names;
}

Result<StringsDict> StringsDict::fromData(const QByteArray &bytes)
{
    Result<PlistValue> list = readPropertyList(bytes);
    if (!list)
        return list.failure();
    if (!list->isDictionary())
        return failure(Failure::Kind::Malformed, u"a property list that is no map of plural rules"_s);
    StringsDict file;
    file.m_root = list->dictionary();
    for (const auto &[key, value] : file.m_root) {
        if (!value.isDictionary())
            continue;
        const PlistDictionary &map = value.dictionary();
        // An entry without a text here gives no rule, but it still stands in m_root and is written
        // back from there.
        const PlistValue *format = map.value(kFormatKey.toString());
        if (!format || !format->isString())
            continue;
        PluralRule rule{key, format->toString(), {}};
        for (const auto &[name, variable] : map) {
            if (!isPluralVariable(variable))
                continue;
            PluralVariable forms{name, {}};
            for (const auto &[category, text] : variable.dictionary()) {
                if (isFormKey(category) && text.isString())
                    forms.forms.append({category, text.toString()});
            }
            rule.variables.append(std::move(forms));
        }
        file.m_rules.append(std::move(rule));
    }
    return file;
}

QByteArray StringsDict::dataWithRules(const QList<PluralRule> &rules) const
{
    PlistDictionary root;
    for (const auto &[key, value] : m_root) {
        const PluralRule *rule = ruleFor(rules, key);
        if (!rule || !value.isDictionary()) {
            root.insert(key, value);
            continue;
        }
        PlistDictionary map;
        for (const auto &[name, member] : value.dictionary()) {
            // Null for a member that is no plural variable as well as for one the rule does not
            // name; both are then copied with their contents untouched.
            const PluralVariable *variable = isPluralVariable(member) ? variableFor(*rule, name) : nullptr;
            if (name == kFormatKey)
                map.insert(name, rule->formatKey);
            else if (variable)
                map.insert(name, variableWithForms(member.dictionary(), *variable));
            else
                map.insert(name, member);
        }
        root.insert(key, map);
    }
    return xmlPropertyListData(root);
}

} // namespace qm
