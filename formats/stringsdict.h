#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace qm {

// One plural variable of a rule: its name in the format key ("%#@files@") and its text per category.
struct PluralVariable {
    QString name;
    QList<std::pair<QString, QString>> forms; // category -> text, in the file's order

    std::optional<QString> form(const QString &category) const;
    QStringList categories() const;
};

// One key of a plural rules file: its format key's text and its plural variables.
struct PluralRule {
    QString key;
    QString formatKey;
    QList<PluralVariable> variables;
};

// A plural rules file (.stringsdict, a property list): every key whose map holds
// NSStringLocalizedFormatKey, with the variables of type NSStringPluralRuleType. What is
// not a rule, and a variable's NSStringFormatSpecTypeKey and NSStringFormatValueTypeKey, are kept
// as read and written back.
class StringsDict {
public:
    // Fails for bytes that are no property list, or a list that is no map of rules.
    static Result<StringsDict> fromData(const QByteArray &bytes);

    const QList<PluralRule> &rules() const { return m_rules; }
    // The XML form of the file with each rule's format key and forms replaced by those of `rules`
    // (matched by key and variable name): a variable then holds exactly the categories given there.
    QByteArray dataWithRules(const QList<PluralRule> &rules) const;

private:
    PlistDictionary m_root;
    QList<PluralRule> m_rules;
};

} // namespace qm
