/*
 * Looks a key up in the table of the system's language, then in the English one, and falls back to
 * the key itself, both tables being loaded together at the first look-up and kept until the
 * program ends.
 */
#include "engine/localizedstrings.h"

#include "formats/propertylist.h"

#include <QFile>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

PlistDictionary tableAt(const QString &path)
{
    // A table that cannot be read counts as empty, so look-ups pass on to the next one.
    return dictionaryWithContentsOfFile(path).value_or(PlistDictionary());
}

// The table of the system's language, and English beneath it for a text it lacks.
const std::pair<PlistDictionary, PlistDictionary> &tables()
{
    static const std::pair<PlistDictionary, PlistDictionary> both = [] {
        const QString english = localizedStringsPath(QLocale(QLocale::English));
        const QString own = localizedStringsPath(QLocale::system());
        // On an English system the first table stays empty, since the second already holds the
        // same texts. A language without a table of its own ends here too, as its path is the
        // English one.
        return std::pair(own == english ? PlistDictionary() : tableAt(own), tableAt(english));
    }();
    return both;
}

} // namespace

QString localizedStringsPath(const QLocale &locale)
{
    const QString path = u":/"_s + QLocale::languageToString(locale.language()) + u".lproj/Localizable.strings"_s;
    return QFile::exists(path) ? path : u":/English.lproj/Localizable.strings"_s;
}

QString localizedString(const QString &key)
{
    for (const PlistDictionary *table : {&tables().first, &tables().second}) {
        const PlistValue *value = table->value(key);
        if (value && value->isString())
            return value->toString();
    }
    return key;
}

QString plistHeader()
{
    return localizedString(u"plistHeader"_s);
}

} // namespace qm
