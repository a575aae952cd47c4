#pragma once

#include <QString>
#include <QStringList>

namespace qm {

// CLDR's plural categories of a language, from ICU, in the order zero, one, two, few, many, other.
// The language is a folder's code ("fr", "pt-BR", "zh-Hans", "zh_TW"); one ICU does not know gets
// "other" alone, as every language has it.
QStringList pluralCategoriesForLanguage(const QString &language);

// The category of `available` that stands in for `category`: itself, else "other" (the form for
// every number not named), else the closest in the order above; empty when none is available.
QString nearestPluralCategory(const QString &category, const QStringList &available);

} // namespace qm
