/*
 * Gathers the typed setting constants into one uniform table and registers their defaults. An
 * overload of declaration() for each kind of setting turns a constant into a row of key, type and
 * default. registerDefaultsTable() then passes on just the rows that have a default, so an invalid
 * QVariant is what marks a setting without one.
 */
#include "platform/defaultstable.h"

#include "platform/userdefaults.h"

#include <QVariantMap>

#include <cmath>

namespace qm {

namespace {

// A switch always has a default to register, even when it is false.
SettingDeclaration declaration(const BooleanSetting &setting)
{
    return {setting.key, SettingType::Boolean, setting.defaultValue};
}

SettingDeclaration declaration(const IntegerSetting &setting)
{
    // The default is stored as an int, so it must fit in one although the field is wider.
    return {setting.key, SettingType::Integer, setting.defaultValue ? QVariant(int(*setting.defaultValue)) : QVariant()};
}

// A whole number is registered as an integer, as the number fields store it.
SettingDeclaration declaration(const NumberSetting &setting)
{
    // A default of 60 equals its truncated value and becomes the integer 60; 0.5 truncates to 0
    // and stays a double. The row's type is Number in both cases.
    QVariant value;
    if (setting.defaultValue)
        value = std::trunc(*setting.defaultValue) == *setting.defaultValue ? QVariant(int(*setting.defaultValue))
                                                                           : QVariant(*setting.defaultValue);
    return {setting.key, SettingType::Number, value};
}

SettingDeclaration declaration(const TextSetting &setting)
{
    return {setting.key, SettingType::Text, {}};
}

SettingDeclaration declaration(const DataSetting &setting)
{
    return {setting.key, SettingType::Data, {}};
}

SettingDeclaration declaration(const TextListSetting &setting)
{
    return {setting.key, SettingType::TextList, {}};
}

} // namespace

const QList<SettingDeclaration> &defaultsTable()
{
    using namespace settings;
    // Built at the first call and shared by all later ones. A new setting has to be listed here
    // too, or its default is never registered.
    static const QList<SettingDeclaration> table = {
        declaration(ignoreEmptyWords),
        declaration(ignoreLocalizedWords),
        declaration(continuousSpellChecking),
        declaration(baseLanguage),
        declaration(targetLanguage),
        declaration(autosaveInterval),
        declaration(ibtoolPath),
        declaration(nibtoolPath),
        declaration(systemVersion),
        declaration(mainWindowFrame),
        declaration(preferenceWindowFrame),
        declaration(dictBrowserWindowFrame),
        declaration(toolbarConfiguration),
        declaration(recentDocuments),
    };
    return table;
}

void registerDefaultsTable(UserDefaults &defaults)
{
    QVariantMap registered;
    for (const SettingDeclaration &row : defaultsTable()) {
        // Of the 14 rows, the three switches, the two languages and the autosave interval pass.
        // The other eight keys stay out of the map, rather than going in with an empty value.
        if (row.defaultValue.isValid())
            registered.insert(QString(row.key), row.defaultValue);
    }
    defaults.registerDefaults(registered);
}

} // namespace qm
