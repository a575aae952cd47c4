#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct Hunhandle;

namespace qm {

// Spelling of one language through Hunspell and the system's dictionaries ("fr.dic", "en_US.dic",
// ... in the dictionary folder), for the translation editor's continuous checking.
class SpellChecker {
public:
    static QString systemDictionaryFolder() { return QStringLiteral("/usr/share/hunspell"); }

    // The checker of a language abbreviation ("fr", "en", "pt-BR"), or none when no dictionary is
    // installed for it. Windows of the same language share one: a dictionary takes a while to load.
    static std::shared_ptr<SpellChecker> forLanguage(const QString &abbreviation,
                                                     const QString &dictionaryFolder = systemDictionaryFolder());
    // The dictionary base path ("…/fr") chosen for an abbreviation; empty when there is none.
    static QString dictionaryFor(const QString &abbreviation, const QString &dictionaryFolder);
    ~SpellChecker();

    bool isCorrect(const QString &word) const;

private:
    SpellChecker(Hunhandle *handle, bool utf8);

    Hunhandle *m_handle;
    bool m_utf8;
};

} // namespace qm
