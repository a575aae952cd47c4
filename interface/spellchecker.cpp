/*
 * Finds a Hunspell dictionary for a language, loads it and checks single words against it.
 * forLanguage first has dictionaryFor settle the base path, then uses that path as the key to a
 * table of checkers already loaded. A checker lives as long as somebody holds it and frees its
 * Hunspell handle at the end.
 */
#include "interface/spellchecker.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>

#include <hunspell/hunspell.h>

using namespace Qt::StringLiterals;

namespace qm {

QString SpellChecker::dictionaryFor(const QString &abbreviation, const QString &dictionaryFolder)
{
    QString language = abbreviation;
    // Dictionary files are named with an underscore: "pt-BR" looks for "pt_BR".
    language.replace(u'-', u'_');
    // With a slash or a dot the abbreviation could name a path instead of a file of the folder.
    if (language.isEmpty() || language.contains(u'/') || language.contains(u'.'))
        return {};
    const QDir folder(dictionaryFolder);
    const auto exists = [&folder](const QString &name) {
        // Hunspell needs both files, the word list and the affix rules; a lone ".dic" does not
        // count.
        return QFileInfo::exists(folder.filePath(name + u".dic"_s)) && QFileInfo::exists(folder.filePath(name + u".aff"_s));
    };
    // "fr" itself, then the language's own country ("fr_FR", "de_DE"), then any country of it.
    QStringList candidates{language, language + u'_' + language.toUpper()};
    const QStringList others = folder.entryList({language + u"_*.dic"_s}, QDir::Files, QDir::Name);
    // When the folder holds only "en_GB" and "en_US", "en" tries "en", "en_EN", "en_GB", "en_US"
    // and settles on "en_GB", the first by name.
    for (const QString &name : others)
        candidates.append(QFileInfo(name).completeBaseName());
    for (const QString &candidate : candidates) {
        if (exists(candidate))
            return folder.filePath(candidate);
    }
    return {};
}

std::shared_ptr<SpellChecker> SpellChecker::forLanguage(const QString &abbreviation, const QString &dictionaryFolder)
{
    // Weak references let a dictionary go with its last user; an expired entry is simply loaded
    // again and replaced. No lock guards the table, so calls must not overlap on different
    // threads.
    static QHash<QString, std::weak_ptr<SpellChecker>> loaded;
    const QString base = dictionaryFor(abbreviation, dictionaryFolder);
    if (base.isEmpty())
        return nullptr;
    if (std::shared_ptr<SpellChecker> shared = loaded.value(base).lock())
        return shared;
    Hunhandle *handle = Hunspell_create(QFile::encodeName(base + u".aff"_s).constData(),
                                        QFile::encodeName(base + u".dic"_s).constData());
    if (!handle)
        return nullptr;
    // Upper case makes "utf-8" and "UTF-8" compare equal.
    const QByteArray encoding = QByteArray(Hunspell_get_dic_encoding(handle)).toUpper();
    // The constructor is private, which std::make_shared could not call.
    std::shared_ptr<SpellChecker> checker(new SpellChecker(handle, encoding == "UTF-8"));
    loaded.insert(base, checker);
    return checker;
}

SpellChecker::SpellChecker(Hunhandle *handle, bool utf8)
    : m_handle(handle)
    , m_utf8(utf8)
{
}

SpellChecker::~SpellChecker()
{
    Hunspell_destroy(m_handle);
}

bool SpellChecker::isCorrect(const QString &word) const
{
    // Dictionaries that are not UTF-8 are in Latin-1 here (the French and English ones are UTF-8).
    const QByteArray bytes = m_utf8 ? word.toUtf8() : word.toLatin1();
    return Hunspell_spell(m_handle, bytes.constData()) != 0;
}

} // namespace qm
