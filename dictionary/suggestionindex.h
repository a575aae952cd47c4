#pragma once

#include "dictionary/dictentry.h"
#include "dictionary/suggestionmatcher.h"
#include "formats/plistvalue.h"

#include <QStringView>

#include <cstddef>
#include <vector>

namespace qm {

// A pair of the dictionary offered for a text: the pair, its position in the list the index was
// built from, the score and the words of its key that differ from the text.
struct Suggestion {
    DictEntryPointer entry;
    int row = 0;
    int score = 0;
    QList<TextRange> differingWords;
};

// The suggestions of a dictionary's pairs for a text, best first. Built once from the list (it keeps
// the list's pairs, not their texts: rebuild it when the list or a key changes). Each token of every
// key is listed under a hash bucket, so a look-up visits only the pairs that share a token with the
// text, and scores exactly only the most promising of them: a pair that shares c of the tokens of a
// text of m, having n itself, scores at most c / max(m, n).
class SuggestionIndex {
public:
    static constexpr int maximumSuggestions = 9;
    static constexpr int defaultMinimumScore = 50;
    // Candidates scored exactly per look-up, and token comparisons those scores may take together.
    static constexpr int candidateCap = 500;
    static constexpr qsizetype comparisonBudget = qsizetype(1) << 24;

    SuggestionIndex() = default;
    // Pairs without a key or with an empty or missing translation are not suggested.
    explicit SuggestionIndex(const DictEntryList &entries);

    qsizetype pairCount() const { return m_entries.size(); }
    const DictEntryList &entries() const { return m_entries; }

    // At most `limit` pairs scoring `minimumScore` or more, by score and then by list order. A text
    // shorter than three characters only finds keys equal to it up to letter case and diacritics.
    std::vector<Suggestion> suggestionsFor(QStringView text, int limit = maximumSuggestions,
                                           int minimumScore = defaultMinimumScore) const;

    // The bytes of the index's own tables (the pairs themselves are shared with the list).
    size_t memoryUsage() const;

private:
    struct Candidate {
        int bound; // the highest score the pair can reach
        quint32 row;
    };
    std::vector<Candidate> candidatesFor(const std::vector<SuggestionToken> &tokens, bool shortText,
                                         int minimumScore) const;
    quint32 bucketOf(quint32 hash) const { return hash & m_bucketMask; }

    DictEntryList m_entries;
    std::vector<quint32> m_bucketStarts; // per bucket, where its rows begin in m_postings; the end at the back
    std::vector<quint32> m_postings;     // the rows of each bucket in list order, once per token
    std::vector<quint32> m_tokenCounts;  // per row; 0 for a pair that is never suggested
    quint32 m_bucketMask = 0;
};

// The pairs of a dictionary file's map whose values are texts, in the map's order.
DictEntryList dictEntriesOfMap(const PlistDictionary &pairs);

// The text as the dictionary holds it for a word of an entry, which is strings-file text: the escapes
// undone as the property-list reader undoes them in a quoted string.
QString dictionaryTextForEntryWord(QStringView word);

} // namespace qm
