#pragma once

#include <QString>

namespace qm {

// The application's localized string table (":/English.lproj/Localizable.strings"): the text for a
// key, or the key itself when the table lacks it or the program carries no table.
QString localizedString(const QString &key);

// The first line that makes a .strings source a property list in disguise.
QString plistHeader();

} // namespace qm
