#pragma once

#include "engine/translationcheck.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qm {

class LocEntry;
class LocFile;

// The problems of the entries of one file, for views that ask per row and per paint: an entry is
// checked again only when its base word or translation differs from the texts last checked.
class EntryProblemCache {
public:
    // Forgets every entry; `file` decides whether a translation left equal to its base text counts.
    void reset(const LocFile *file);
    // The entry's translation may be new: the file may hold translations from now on.
    void noteChanged(const LocEntry *entry);
    const QList<TranslationProblem> &problemsOf(const LocEntry *entry) const;

private:
    struct Checked {
        QString base;
        QString translation;
        bool otherTranslations = false;
        bool valid = false;
        QList<TranslationProblem> problems;
    };
    const LocFile *m_file = nullptr;
    mutable QHash<const LocEntry *, Checked> m_checked;
    mutable bool m_otherTranslations = false;
    mutable bool m_otherTranslationsKnown = false;
};

// True when the list holds an error; the messages of the list, one per line.
bool holdsError(const QList<TranslationProblem> &problems);
QString problemMessages(const QList<TranslationProblem> &problems);

} // namespace qm
