#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QVariant>

#include <optional>

namespace qm {

class UserDefaults;

// What a user default holds. Its readers and writers go through the UserDefaults accessor of that
// type, so that a key is never read as one type and written as another.
enum class SettingType {
    Boolean,
    Integer,
    Number,
    Text,
    Data,
    TextList
};

// A switch; a missing value reads as the default.
struct BooleanSetting {
    QLatin1StringView key;
    bool defaultValue = false;
};
struct IntegerSetting {
    QLatin1StringView key;
    std::optional<qint64> defaultValue;
};
// A number that may hold a fraction (a hand-edited settings file may say "0.5").
struct NumberSetting {
    QLatin1StringView key;
    std::optional<double> defaultValue;
};
// The keys below have no registered default: their readers tell a missing value from any stored one.
struct TextSetting {
    QLatin1StringView key;
};
struct DataSetting {
    QLatin1StringView key;
};
struct TextListSetting {
    QLatin1StringView key;
};

// Every user default of the program, once. The keys and the stored forms are those earlier versions
// wrote, so that a user's settings file keeps working.
namespace settings {

inline constexpr BooleanSetting ignoreEmptyWords{QLatin1StringView("IgnoreEmptyWords"), false};
inline constexpr BooleanSetting ignoreLocalizedWords{QLatin1StringView("IgnoreLocalizedWords"), false};
inline constexpr BooleanSetting continuousSpellChecking{QLatin1StringView("ContinuousSpellCheckingEnabled"), false};
// Language numbers of the Language table that new documents start with.
inline constexpr IntegerSetting baseLanguage{QLatin1StringView("BaseLanguage"), 1};
inline constexpr IntegerSetting targetLanguage{QLatin1StringView("TargetLanguage"), 2};
// Seconds between autosaves of an edited document; 0 turns autosave off.
inline constexpr NumberSetting autosaveInterval{QLatin1StringView("AutosaveInterval"), 60};
// Paths of the interface tools; none means the platform's own or the stand-in beside the program.
inline constexpr TextSetting ibtoolPath{QLatin1StringView("IBToolPath")};
inline constexpr TextSetting nibtoolPath{QLatin1StringView("NibToolPath")};
// A system version such as "10.4.11" in place of the running system's, for the choice of tool.
inline constexpr TextSetting systemVersion{QLatin1StringView("SystemVersion")};
// Window geometries, as QWidget::saveGeometry() gives them.
inline constexpr DataSetting mainWindowFrame{QLatin1StringView("NSWindow Frame MainWindow")};
inline constexpr DataSetting preferenceWindowFrame{QLatin1StringView("NSWindow Frame PreferenceWindow")};
inline constexpr DataSetting dictBrowserWindowFrame{QLatin1StringView("NSWindow Frame DictBrowserWindow")};
// The identifiers of the items the user placed in the document window's toolbar; none is the default set.
inline constexpr TextListSetting toolbarConfiguration{QLatin1StringView("NSToolbar Configuration MyToolbar")};
// Project files, the latest first.
inline constexpr TextListSetting recentDocuments{QLatin1StringView("NSRecentDocuments")};

} // namespace settings

// One row of the table: the key, what it holds and its registered default (invalid for none).
struct SettingDeclaration {
    QLatin1StringView key;
    SettingType type;
    QVariant defaultValue;
};

const QList<SettingDeclaration> &defaultsTable();

// Registers the table's defaults; every program and test does this before anything reads a setting.
void registerDefaultsTable(UserDefaults &defaults);

} // namespace qm
