/*
 * Works from one fixed order of plural categories that both functions share. The first filters
 * that order by the keywords ICU reports, so ICU's own order has no effect on the result; the
 * second measures closeness as a difference of positions in it. A failure to get the locale, rules
 * or keywords gives "other" alone, so the list returned is never empty.
 */
#include "formats/pluralcategories.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QStringList &categoryOrder()
{
    static const QStringList order = {u"zero"_s, u"one"_s, u"two"_s, u"few"_s, u"many"_s, u"other"_s};
    return order;
}

} // namespace

QStringList pluralCategoriesForLanguage(const QString &language)
{
    QString tag = language;
    // ICU parses a language tag here, whose parts are joined by hyphens: "zh_TW" goes in as
    // "zh-TW".
    tag.replace(u'_', u'-');
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    if (U_FAILURE(status) || locale.isBogus())
        return {u"other"_s};
    // ICU passes ownership of the rules, and below of the keywords, to the caller.
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status) || !rules)
        return {u"other"_s};
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    if (U_FAILURE(status) || !keywords)
        return {u"other"_s};
    QStringList found;
    while (const icu::UnicodeString *keyword = keywords->snext(status)) {
        if (U_FAILURE(status))
            break;
        found.append(QString::fromUtf16(keyword->getBuffer(), keyword->length()));
    }
    QStringList categories;
    for (const QString &category : categoryOrder()) {
        if (found.contains(category) || category == u"other")
            categories.append(category);
    }
    return categories;
}

QString nearestPluralCategory(const QString &category, const QStringList &available)
{
    if (available.contains(category))
        return category;
    if (available.contains(u"other"))
        return u"other"_s;
    const qsizetype at = categoryOrder().indexOf(category);
    QString nearest;
    // One more than the size, 7, exceeds any possible distance, so the first known candidate is
    // always taken.
    qsizetype distance = categoryOrder().size() + 1;
    for (const QString &candidate : available) {
        const qsizetype position = categoryOrder().indexOf(candidate);
        if (position < 0)
            continue;
        // Strictly less, so a tie keeps the earlier candidate: for "two" with "one" and "few"
        // available, both are 1 away and the one listed first wins.
        if (const qsizetype away = std::abs(position - at); away < distance) {
            distance = away;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace qm
