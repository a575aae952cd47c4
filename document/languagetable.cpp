#include "document/languagetable.h"

#include "engine/localizedstrings.h"

#include "document/popupbutton.h"
#include "formats/propertylist.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

std::optional<PlistDictionary> readLanguageDictionary()
{
    QFile resource(u":/LanguageTable.plist"_s);
    if (!resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    Result<PlistValue> table = readPropertyList(resource.readAll());
    if (!table || !table->isDictionary())
        return std::nullopt;
    return table->dictionary();
}

} // namespace

std::optional<PlistDictionary> languageDictionary()
{
    // Built into the program, so read once: every search and every file read asks for it.
    static const std::optional<PlistDictionary> table = readLanguageDictionary();
    return table;
}

QString languageTableKey(qint64 number)
{
    // 7 becomes "07" and 12 stays "12". The padding goes by text length, so -1, already two
    // characters, stays "-1".
    const QString text = QString::number(number);
    return text.size() == 1 ? u'0' + text : text;
}

Word languageField(const std::optional<PlistDictionary> &table, std::optional<qint64> number, const QString &field)
{
    if (!table || !number)
        return std::nullopt;
    const PlistValue *entry = table->value(languageTableKey(*number));
    if (!entry || !entry->isDictionary())
        return std::nullopt;
    const PlistValue *text = entry->dictionary().value(field);
    if (!text || !text->isString())
        return std::nullopt;
    return text->toString();
}

void setLanguageNameForPopupButtons(const QList<PopUpButton *> &popUps)
{
    setLanguageNameForPopupButtons(popUps, languageDictionary());
}

void setLanguageNameForPopupButtons(const QList<PopUpButton *> &popUps, const std::optional<PlistDictionary> &table)
{
    for (PopUpButton *popUp : popUps)
        popUp->removeAllItems();
    if (!table)
        return;
    QStringList keys = table->keys();
    std::sort(keys.begin(), keys.end()); // plain text order: "01" < "02" < ... < "10"
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const PlistValue *entry = table->value(keys.at(i));
        const QString name = entry && entry->isDictionary() ? entry->dictionary().string(u"name"_s) : QString();
        for (PopUpButton *popUp : popUps) {
            popUp->addItemWithTitle(localizedString(name));
            popUp->setTagOfItemAtIndex(i, int(i + 1));
        }
    }
}

std::optional<qint64> languageNumberForText(const QString &text)
{
    const std::optional<PlistDictionary> table = languageDictionary();
    if (!table)
        return std::nullopt;
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    // "3" is accepted when the table has "03". A number without an entry goes on to be compared as
    // text.
    if (isNumber && table->contains(languageTableKey(number)))
        return number;
    // All three fields are tried with exact case before any is tried without, so an exact
    // abbreviation wins over a key that differs in case.
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const QString &field : {u"key"_s, u"name"_s, u"abbreviation"_s}) {
            for (const auto &[key, entry] : *table) {
                const QString value = entry.dictionary().string(field);
                bool isKey = false;
                const qint64 entryNumber = key.toLongLong(&isKey);
                // Empty fields are passed over, or an empty text would match the first entry
                // lacking that field.
                if (isKey && !value.isEmpty() && value.compare(text, sensitivity) == 0)
                    return entryNumber;
            }
        }
    }
    return std::nullopt;
}

std::optional<qint64> languageNumberForFolderName(const QString &name)
{
    QString language = name;
    // ".lproj" has six characters: "fr.lproj" leaves "fr".
    if (language.endsWith(u".lproj"))
        language.chop(6);
    // languageNumberForText() would take a folder called "12" for language 12, so plain numbers
    // are turned away first.
    bool isNumber = false;
    (void)language.toLongLong(&isNumber);
    if (language.isEmpty() || isNumber || language == u"Base")
        return std::nullopt;
    // "zh_TW" is tried as it stands, then as "zh-TW"; the first spelling found wins.
    for (const QString &spelling :
         {language, QString(language).replace(u'_', u'-'), QString(language).replace(u'-', u'_')}) {
        if (const std::optional<qint64> number = languageNumberForText(spelling))
            return number;
    }
    return std::nullopt;
}

} // namespace qm
