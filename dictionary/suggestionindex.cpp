/*
 * Finds the dictionary pairs whose keys resemble a text without comparing it with every key. The
 * constructor hashes the key tokens into buckets and stores the rows of all buckets in one flat
 * array. For a look-up, candidatesFor() counts shared tokens per row and turns the count into an
 * upper bound, then suggestionsFor() computes exact scores from the highest bound downwards until
 * nothing better can follow or the budget is spent. Row numbers tie the tables to m_entries, so
 * they hold only for the list they were built from.
 */
#include "dictionary/suggestionindex.h"

#include "dictionary/dictfilter.h"
#include "formats/plisttextreader.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace qm {

namespace {

// Mixes the upper half into the lower, since bucketOf() looks at low bits only. Building and
// looking up must both use this, or equal tokens would land in different buckets.
quint32 shortHash(size_t hash)
{
    return quint32(quint64(hash) ^ (quint64(hash) >> 32));
}

// Rounded as the score is, so that a bound is never below the score it bounds.
int percentOf(qsizetype part, qsizetype whole)
{
    // Adding half of the divisor rounds to the nearest whole: 2 of 3 gives 403 / 6 = 67. The whole
    // must not be zero.
    return int((200 * part + whole) / (2 * whole));
}

// A surrogate pair counts once, through its high half.
qsizetype codePointCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        count += !text[i].isLowSurrogate();
    return count;
}

} // namespace

SuggestionIndex::SuggestionIndex(const DictEntryList &entries)
    : m_entries(entries)
{
    const size_t rows = size_t(entries.size());
    // Rows that the loop skips keep this zero, which tells the second pass that they have no
    // hashes.
    m_tokenCounts.assign(rows, 0);
    // Each key is cut once: its tokens' hashes wait here until the bucket sizes are known.
    std::vector<quint32> hashes;
    hashes.reserve(rows * 4);
    for (size_t row = 0; row < rows; ++row) {
        const DictEntry &entry = *entries.at(qsizetype(row));
        if (!entry.key() || wordLength(entry.value()) == 0)
            continue;
        const std::vector<SuggestionToken> tokens = suggestionTokens(*entry.key());
        // Checked before anything of the row is stored, so hashes and counts stay in step; this
        // row and the later ones keep a count of zero.
        if (hashes.size() + tokens.size() >= std::numeric_limits<quint32>::max())
            break; // rows are 32-bit in the postings: what does not fit is not suggested
        for (const SuggestionToken &token : tokens)
            hashes.push_back(shortHash(token.hash));
        m_tokenCounts[row] = quint32(tokens.size());
    }
    // About four tokens a bucket: colliding tokens only add candidates, which the exact score sorts out.
    const size_t buckets = std::bit_ceil(std::clamp<size_t>(hashes.size() / 4, 64, size_t(1) << 20));
    // A power of two lets the mask stand in for a modulo: 1000 tokens give 250, rounded up to 256
    // buckets and a mask of 255.
    m_bucketMask = quint32(buckets - 1);
    m_bucketStarts.assign(buckets + 1, 0);
    // Each count goes one slot beyond its bucket, so the running sum below turns it into start
    // positions: counts 2, 0, 3 become 0, 2, 2, 5.
    for (quint32 hash : hashes)
        ++m_bucketStarts[bucketOf(hash) + 1];
    for (size_t bucket = 0; bucket < buckets; ++bucket)
        m_bucketStarts[bucket + 1] += m_bucketStarts[bucket];
    m_postings.resize(hashes.size());
    // Write positions, one per bucket, which advance while m_bucketStarts stays as it is.
    std::vector<quint32> next(m_bucketStarts.begin(), m_bucketStarts.end() - 1);
    size_t at = 0;
    // Takes the hashes in the order they were stored, with the counts marking where each row ends.
    // Rows go up, so repeats of a row within a bucket stand next to each other, which
    // candidatesFor() relies on.
    for (size_t row = 0; row < rows; ++row) {
        for (quint32 k = 0; k < m_tokenCounts[row]; ++k)
            m_postings[next[bucketOf(hashes[at++])]++] = quint32(row);
    }
}

// Returns at most candidateCap rows, highest bound first and then by row; suggestionsFor() needs
// that order to stop early.
std::vector<SuggestionIndex::Candidate> SuggestionIndex::candidatesFor(const std::vector<SuggestionToken> &tokens,
                                                                       bool shortText, int minimumScore) const
{
    // Tokens that share a bucket count together, so a shared count never falls below the true one.
    std::vector<quint32> buckets;
    buckets.reserve(tokens.size());
    for (const SuggestionToken &token : tokens)
        buckets.push_back(bucketOf(shortHash(token.hash)));
    // Brings equal buckets together, so that each bucket's rows are walked once with the number of
    // text tokens that fall into it.
    std::sort(buckets.begin(), buckets.end());

    std::vector<quint32> shared(m_tokenCounts.size(), 0);
    std::vector<quint32> touched;
    for (size_t i = 0; i < buckets.size();) {
        const quint32 bucket = buckets[i];
        size_t inText = 0;
        for (; i < buckets.size() && buckets[i] == bucket; ++i)
            ++inText;
        // A row is listed once per token of its key: it shares at most as many as the text has.
        quint32 previous = std::numeric_limits<quint32>::max();
        size_t run = 0;
        for (quint32 p = m_bucketStarts[bucket]; p < m_bucketStarts[bucket + 1]; ++p) {
            const quint32 row = m_postings[p];
            run = row == previous ? run + 1 : 1;
            previous = row;
            // With a token twice in the text and three times in the key, the runs 1 and 2 count
            // and 3 does not. The row joins the touched list at its first hit only.
            if (run <= inText && shared[row]++ == 0)
                touched.push_back(row);
        }
    }

    const qsizetype m = qsizetype(tokens.size());
    std::vector<Candidate> candidates;
    for (quint32 row : touched) {
        const qsizetype n = m_tokenCounts[row];
        const qsizetype common = std::min<qsizetype>(shared[row], m);
        // A short text looks for its own tokens and no others.
        if (shortText && (n != m || common != m))
            continue;
        // Every token not shared costs at least one edit, so the exact score cannot exceed this.
        // Four tokens against five with three shared give 60, which passes a minimum of 50; two
        // shared give 40, which does not.
        const int bound = percentOf(common, std::max(m, n));
        if (bound >= minimumScore)
            candidates.push_back({bound, row});
    }
    // The row breaks ties, so which candidates survive the cut does not depend on how the
    // algorithm arranges equal ones.
    const auto better = [](const Candidate &a, const Candidate &b) {
        return a.bound != b.bound ? a.bound > b.bound : a.row < b.row;
    };
    if (candidates.size() > size_t(candidateCap)) {
        // Moves the best candidates to the front unsorted, so only those kept need the full sort.
        std::nth_element(candidates.begin(), candidates.begin() + candidateCap, candidates.end(), better);
        candidates.resize(candidateCap);
    }
    std::sort(candidates.begin(), candidates.end(), better);
    return candidates;
}

std::vector<Suggestion> SuggestionIndex::suggestionsFor(QStringView text, int limit, int minimumScore) const
{
    const std::vector<SuggestionToken> tokens = suggestionTokens(text);
    // A default-built index has no bucket table, so an empty list must return before
    // candidatesFor() reads it.
    if (limit <= 0 || tokens.empty() || m_entries.isEmpty())
        return {};
    const bool shortText = codePointCount(text.trimmed()) < 3;
    const QString folded = shortText ? foldForSearch(text) : QString();
    const std::vector<Candidate> candidates = candidatesFor(tokens, shortText, std::max(minimumScore, 0));

    std::vector<Suggestion> found;
    qsizetype budget = comparisonBudget;
    for (const Candidate &candidate : candidates) {
        // Equal bounds go on, because the list order can still decide: row 7 scoring 67 belongs
        // before a kept row 40 scoring 67.
        if (found.size() == size_t(limit) && candidate.bound < found.back().score)
            break; // no later candidate can do better than the worst one kept
        const DictEntryPointer &entry = m_entries.at(candidate.row);
        const QString &key = *entry->key();
        if (shortText && foldForSearch(key) != folded)
            continue;
        const std::vector<SuggestionToken> keyTokens = suggestionTokens(key);
        // The product is the size of the edit-distance table. At 1000 tokens on both sides 16 keys
        // fit the budget; the next one ends the search, and what was found so far is returned.
        budget -= qsizetype(tokens.size() * keyTokens.size());
        if (budget < 0)
            break;
        const int score = suggestionScore(tokens, keyTokens, key == text);
        if (score < minimumScore)
            continue;
        Suggestion suggestion{entry, int(candidate.row), score, {}};
        const auto ahead = [](const Suggestion &a, const Suggestion &b) {
            return a.score != b.score ? a.score > b.score : a.row < b.row;
        };
        // Keeps the list sorted at each insertion, so the worst is at the back for the test above,
        // and the list exceeds the limit by one at most.
        const auto place = std::upper_bound(found.begin(), found.end(), suggestion, ahead);
        found.insert(place, std::move(suggestion));
        if (found.size() > size_t(limit))
            found.pop_back();
    }
    // Aligning words costs another table per key, so it is done only for the final few; a score of
    // 100 has no differences.
    for (Suggestion &suggestion : found) {
        if (suggestion.score < 100)
            suggestion.differingWords = differingWords(tokens, suggestionTokens(*suggestion.entry->key()));
    }
    return found;
}

// Uses capacities, since reserved but unfilled space takes memory too.
size_t SuggestionIndex::memoryUsage() const
{
    return sizeof(quint32)
           * (m_bucketStarts.capacity() + m_postings.capacity() + m_tokenCounts.capacity());
}

// Values that are not texts are left out, so a row in the result need not be the pair's position
// in the map.
DictEntryList dictEntriesOfMap(const PlistDictionary &pairs)
{
    DictEntryList entries;
    entries.reserve(pairs.size());
    for (const auto &[key, value] : pairs) {
        if (value.isString())
            entries.append(std::make_shared<DictEntry>(key, value.toString()));
    }
    return entries;
}

// Keys are held without escapes, so an entry's word has to pass through here before it can equal
// one and score 100.
QString dictionaryTextForEntryWord(QStringView word)
{
    return unescapeStringsText(word);
}

} // namespace qm
