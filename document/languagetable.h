#pragma once

#include "engine/word.h"
#include "formats/plistvalue.h"

#include <QList>
#include <QString>

#include <optional>

namespace qm {

class PopUpButton;

// The Language table (the resource ":/LanguageTable.plist"): keys "01", "02", ... whose values hold
// "name", "key" and "abbreviation", read on first use; none when the resource is missing.
std::optional<PlistDictionary> languageDictionary();

// The table's key of a language number: its decimal text, with "0" in front of a single character.
QString languageTableKey(qint64 number);
// The text under `field` ("name", "key", "abbreviation") of the number's entry, or none.
Word languageField(const std::optional<PlistDictionary> &table, std::optional<qint64> number, const QString &field);

// Empties every pop-up, then gives each, in the table's key order, one item per language titled with
// its name and tagged with its number (the position in that order, from 1).
void setLanguageNameForPopupButtons(const QList<PopUpButton *> &popUps);
void setLanguageNameForPopupButtons(const QList<PopUpButton *> &popUps, const std::optional<PlistDictionary> &table);

// The number of the language named by its number, key, display name or abbreviation (in that order
// of preference; letter case counts only when two languages differ by it alone), or none.
std::optional<qint64> languageNumberForText(const QString &text);
// The number of the language a language folder's name stands for ("fr", "French", "pt-BR",
// "zh_TW", "zh-Hant", with or without ".lproj"; "_" and "-" alike), or none: "Base" is no language.
std::optional<qint64> languageNumberForFolderName(const QString &name);

} // namespace qm
