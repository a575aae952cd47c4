#pragma once

#include <QString>

#include <optional>

namespace qm {

// What earlier versions of the program merged into dictionaries that is no translation of a text:
// keys of identifier-keyed tables and interface-tool files, comment text taken for a key, class
// names taken for a translation, and texts left untranslated.
enum class DictionaryPollution {
    IdentifierKey,  // "0m7-3r-twH.title", "12.title", "general.cancel"
    CommentKey,     // "/* Class"
    ClassNameValue, // "NSButtonCell"
    Untranslated,   // "Open" = "Open"
};

// Why the pair does not belong in a dictionary of texts; none for a pair that does.
std::optional<DictionaryPollution> dictionaryPollutionOf(const QString &key, const QString &value);
QString dictionaryPollutionName(DictionaryPollution pollution);

} // namespace qm
