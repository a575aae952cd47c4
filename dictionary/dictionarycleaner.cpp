#include "dictionary/dictionarycleaner.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// An interface object's property ("0m7-3r-twH.title", "12.title", "45.ibShadowedLabels[0]") or a
// dotted identifier of a table keyed by the program ("general.cancel", "hwdec.auto-copy"): no
// spaces, no sentence punctuation, at least one dot between two parts.
bool isIdentifier(const QString &key)
{
    static const QRegularExpression identifier(
        u"^(?:[A-Za-z0-9]{3}-[A-Za-z0-9]{2}-[A-Za-z0-9]{3}|[0-9]+|[A-Za-z_][A-Za-z0-9_]*)(?:\\.[A-Za-z0-9_-]+(?:\\[[0-9]+\\])?)+$"_s);
    return identifier.match(key).hasMatch();
}

bool isClassName(const QString &value)
{
    static const QRegularExpression className(u"^(?:NS|UI|IB)[A-Z][A-Za-z]+$"_s);
    return className.match(value).hasMatch();
}

} // namespace

std::optional<DictionaryPollution> dictionaryPollutionOf(const QString &key, const QString &value)
{
    if (key.startsWith(u"/*") || key.startsWith(u"//"))
        return DictionaryPollution::CommentKey;
    if (isIdentifier(key))
        return DictionaryPollution::IdentifierKey;
    if (isClassName(value))
        return DictionaryPollution::ClassNameValue;
    if (key == value)
        return DictionaryPollution::Untranslated;
    return std::nullopt;
}

QString dictionaryPollutionName(DictionaryPollution pollution)
{
    switch (pollution) {
    case DictionaryPollution::IdentifierKey: return u"identifier key"_s;
    case DictionaryPollution::CommentKey: return u"comment taken for a key"_s;
    case DictionaryPollution::ClassNameValue: return u"class name taken for a translation"_s;
    case DictionaryPollution::Untranslated: return u"untranslated"_s;
    }
    return {};
}

} // namespace qm
