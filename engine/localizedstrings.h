#pragma once

#include <QString>

class QLocale;

namespace qm {

// The application's localized string table, the one of the system's language
// (":/French.lproj/Localizable.strings"), else English: the text for a key, the English text when that
// table lacks it, or the key itself when neither has it.
QString localizedString(const QString &key);
// The table the program carries for a locale's language; the English one for another language.
QString localizedStringsPath(const QLocale &locale);

// The first line that makes a .strings source a property list in disguise.
QString plistHeader();

} // namespace qm
