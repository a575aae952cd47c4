#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// Of the BCP 47 codes an exchange file holds, the one that names the wanted language: the code
// itself (letter case and '_' for '-' aside), else, with the regions dropped on both sides ("fr-FR"
// for "fr", "pt" for "pt-BR"), the one code left; none when no code, or more than one, is left.
std::optional<QString> matchingLanguageCode(const QStringList &present, const QString &wanted);

} // namespace qm
