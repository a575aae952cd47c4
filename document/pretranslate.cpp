/*
 * Fills missing translations in a document from a dictionary and reports what was done as one line
 * of text. The path runs from the dictionary file through a suggestion index to a single edit over
 * the entries of all files. The edit's callback does the filtering, the look-up, the change and
 * the counting, and the calls share one summary and one cache of look-ups.
 */
#include "document/pretranslate.h"

#include "dictionary/suggestionindex.h"
#include "document/mydocument.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/propertylist.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// A translation equal to the base word counts as none, so "Cancel" still reading "Cancel" is
// picked unless the entry is marked done. An entry with an empty base word never is, as it holds
// nothing to look up.
bool hasNoTranslation(const LocEntry &entry)
{
    const Word base = entry.baseWord();
    const Word translation = entry.localizedWord();
    return !entry.isDone() && wordLength(base) > 0 && (wordLength(translation) == 0 || wordsEqual(translation, base));
}

} // namespace

QString PretranslationSummary::text() const
{
    QStringList bands;
    for (const auto &[band, count] : filledByBand) {
        const QString scores = band == 100 ? u"100"_s : QString::number(band) + u'-' + QString::number(band + 4);
        bands << scores + u": "_s + QString::number(count);
    }
    QString summary = localizedString(u"Filled %1 of %2 entries without a translation"_s).arg(filled).arg(untranslated);
    if (!bands.isEmpty())
        summary += u" ("_s + bands.join(u", "_s) + u')';
    summary += u'.';
    if (stopped)
        summary += u' ' + localizedString(u"Stopped before the end: the other entries are as they were."_s);
    return summary;
}

PretranslationSummary pretranslateFiles(MyDocument &document, const SuggestionIndex &index, int minimumScore,
                                        UserInterface *progress)
{
    // The progress is told every so many entries: a look-up takes microseconds.
    constexpr qsizetype kStep = 256;
    PretranslationSummary summary;
    QList<LocEntry *> entries;
    for (const std::unique_ptr<LocFile> &file : document.files())
        entries.append(file->allEntries());
    // Interface files repeat their texts ("OK", "Cancel"): each is looked up once.
    QHash<QString, std::vector<Suggestion>> found;
    if (progress)
        progress->beginProgress(localizedString(u"Pre-translate"_s), entries.size(), true);
    qsizetype seen = 0;
    // One step on the undo stack for the whole run.
    document.editEntries(localizedString(u"Pre-translate"_s), entries, [&](LocEntry &entry) {
        // The callback returns nothing and so cannot end the loop over the entries; after a stop
        // each further call leaves here at once.
        if (summary.stopped)
            return;
        // Entries are counted before any filter, so the steps match the total given to
        // beginProgress. With 600 entries the calls come at 256 and 512.
        if (progress && ++seen % kStep == 0 && !progress->advanceProgress(seen)) {
            summary.stopped = true;
            return;
        }
        if (!hasNoTranslation(entry))
            return;
        ++summary.untranslated;
        const QString text = wordText(entry.baseText());
        auto cached = found.find(text);
        // An empty result is stored too, so a repeated text without a suggestion is not searched
        // again.
        if (cached == found.end())
            cached = found.insert(text, index.suggestionsFor(text, 1, minimumScore));
        if (cached->empty())
            return;
        const Suggestion &best = cached->front();
        const QString translation = wordText(best.entry->value());
        // Such an entry is already in the untranslated count, which is one reason why filled can
        // stay below it.
        if (wordsEqual(entry.localizedText(), translation))
            return; // already what the dictionary says: nothing to review
        entry.setLocalizedText(translation);
        entry.setCheck(false);
        ++summary.filled;
        // A score of 87 gives 87 / 5 * 5 = 85; a band met for the first time starts from zero.
        ++summary.filledByBand[PretranslationSummary::bandOf(best.score)];
    });
    if (progress)
        progress->endProgress();
    return summary;
}

Result<PretranslationSummary> pretranslate(MyDocument &document, int minimumScore, UserInterface *progress)
{
    const Word path = document.dictionaryPath();
    if (!path)
        return failure(Failure::Kind::NotFound, u"the language pair has no dictionary"_s);
    const Result<PlistValue> read = readPropertyListFile(*path);
    if (!read)
        return read.failure();
    if (!read->isDictionary())
        return failure(Failure::Kind::Malformed, u"not a dictionary of texts"_s, *path);
    const SuggestionIndex index(dictEntriesOfMap(read->dictionary()));
    return pretranslateFiles(document, index, minimumScore, progress);
}

} // namespace qm
