/*
 * Keeps the result of each entry's translation check and repeats the check only when something it
 * rests on has changed: the two texts, or whether some entry of the file is translated. That
 * file-wide answer is worked out at the first question after a reset, or set early by a noted
 * change. The file is not owned and must stay valid while the cache may still scan it.
 */
#include "document/entryproblemcache.h"

#include "engine/locentry.h"
#include "engine/locfile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

bool isTranslated(const QString &base, const QString &translation)
{
    return !translation.isEmpty() && translation != base;
}

} // namespace

void EntryProblemCache::reset(const LocFile *file)
{
    m_file = file;
    m_checked.clear();
    m_otherTranslationsKnown = false;
}

void EntryProblemCache::noteChanged(const LocEntry *entry)
{
    // Only a first translation changes the answer; an undone one may leave it true a while, which
    // costs at most a warning more, never a scan per keystroke.
    if (entry && !m_otherTranslations && isTranslated(wordText(entry->baseWord()), wordText(entry->localizedWord())))
        m_otherTranslations = m_otherTranslationsKnown = true;
}

const QList<TranslationProblem> &EntryProblemCache::problemsOf(const LocEntry *entry) const
{
    static const QList<TranslationProblem> none;
    if (!entry)
        return none;
    // The scan runs at most once per reset and stops at the first translated entry.
    if (!m_otherTranslationsKnown) {
        const QList<LocEntry *> all = m_file ? m_file->allEntries() : QList<LocEntry *>();
        m_otherTranslations = std::any_of(all.cbegin(), all.cend(), [](const LocEntry *one) {
            return isTranslated(wordText(one->baseWord()), wordText(one->localizedWord()));
        });
        m_otherTranslationsKnown = true;
    }
    QString base = wordText(entry->baseWord());
    QString translation = wordText(entry->localizedWord());
    // A new entry gets an empty record here; its valid flag tells it from one that was checked
    // with empty texts.
    Checked &checked = m_checked[entry];
    if (checked.valid && checked.base == base && checked.translation == translation
        && checked.otherTranslations == m_otherTranslations)
        return checked.problems;
    checked.problems = checkTranslation(base, translation, m_otherTranslations);
    checked.base = std::move(base);
    checked.translation = std::move(translation);
    checked.otherTranslations = m_otherTranslations;
    checked.valid = true;
    // The reference points into the hash, so asking about another entry may invalidate it.
    return checked.problems;
}

bool holdsError(const QList<TranslationProblem> &problems)
{
    return std::any_of(problems.cbegin(), problems.cend(), [](const TranslationProblem &one) { return one.isError(); });
}

QString problemMessages(const QList<TranslationProblem> &problems)
{
    QStringList messages;
    for (const TranslationProblem &one : problems)
        messages.append(one.message);
    return messages.join(u'\n');
}

} // namespace qm
