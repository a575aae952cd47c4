#pragma once

#include "formats/orderedjson.h"
#include "platform/result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// One step from a localization down to one of its forms: a plural category ("plural", "one"), a
// device ("device", "mac") or a substitution of a string with several plural arguments
// ("substitutions", "files").
struct CatalogStep {
    QString kind;
    QString name;
    bool operator==(const CatalogStep &) const = default;
};

// One text of a catalog as a translator sees it: a key's plain unit, or one form of its variations
// for the target language (its own plural categories, the source's devices and substitutions).
struct CatalogForm {
    QString key;
    QList<CatalogStep> path; // empty for the plain unit
    QString sourceText;      // the source language's value, else the key
    QString comment;
    std::optional<QString> translation; // the target's value, when it has one
    QString state;                      // the target's state, empty when it has none

    // "plural.one", "device.mac.plural.other", "substitutions.files.plural.few"; empty for a plain unit.
    QString pathLabel() const;
};

// A string catalog (.xcstrings), read whole and written back in Xcode's layout with only what was set
// changed, so that a catalog whose target column is already complete comes back byte for byte.
class StringCatalog {
public:
    // Fails for text that is not JSON, or JSON that holds no "strings" object.
    static Result<StringCatalog> fromData(const QByteArray &bytes);

    QString sourceLanguage() const;
    // Every form of every key to translate, in the catalog's order; keys marked shouldTranslate false
    // are left out. A plural form takes the source's text for its category, else the source's "other".
    QList<CatalogForm> forms(const QString &language, const QStringList &pluralCategories) const;
    // Sets the target's unit of one form, making what is missing in Xcode's key order; the plural
    // forms on the way keep exactly pluralCategories.
    void setForm(const QString &key, const QList<CatalogStep> &path, const QString &language,
                 const QStringList &pluralCategories, const QString &value, const QString &state);
    QByteArray data() const;

private:
    JsonValue *localizationsOf(const QString &key);
    JsonDocument m_document;
    QHash<QString, qsizetype> m_keyRows; // the row of each key in "strings", made by the first change
};

} // namespace qm
