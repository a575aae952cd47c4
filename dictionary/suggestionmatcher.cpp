#include "dictionary/suggestionmatcher.h"

#include <QHash>

#include <algorithm>

namespace qm {

namespace {

bool sameToken(const SuggestionToken &a, const SuggestionToken &b)
{
    return a.hash == b.hash && a.compared == b.compared;
}

qsizetype editDistance(const std::vector<SuggestionToken> &a, const std::vector<SuggestionToken> &b)
{
    std::vector<qsizetype> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = qsizetype(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = qsizetype(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (sameToken(a[i - 1], b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Beyond this many cells the alignment is not kept; the key's words that the text lacks altogether
// stand in for it.
constexpr qsizetype alignmentCellLimit = qsizetype(1) << 20;

QList<TextRange> wordsMissingFrom(const std::vector<SuggestionToken> &text, const std::vector<SuggestionToken> &key)
{
    QHash<QString, int> counts;
    for (const SuggestionToken &token : text)
        ++counts[token.compared];
    QList<TextRange> words;
    for (const SuggestionToken &token : key) {
        auto found = counts.find(token.compared);
        if (found != counts.end() && *found > 0)
            --*found;
        else
            words.append({token.start, token.length});
    }
    return words;
}

} // namespace

int suggestionScore(const std::vector<SuggestionToken> &text, const std::vector<SuggestionToken> &key,
                    bool equalTexts)
{
    if (equalTexts)
        return 100;
    const qsizetype longer = qsizetype(std::max(text.size(), key.size()));
    if (longer == 0)
        return 0;
    const qsizetype distance = editDistance(text, key);
    return std::min(99, int((200 * (longer - distance) + longer) / (2 * longer)));
}

QList<TextRange> differingWords(const std::vector<SuggestionToken> &text, const std::vector<SuggestionToken> &key)
{
    const qsizetype m = qsizetype(text.size());
    const qsizetype n = qsizetype(key.size());
    if ((m + 1) * (n + 1) > alignmentCellLimit)
        return wordsMissingFrom(text, key);
    // Among the alignments of least distance, the one with fewest replacements (so most kept tokens):
    // adding or dropping a token costs w, replacing one w + 1, and w exceeds any count of replacements.
    const qsizetype w = m + n + 1;
    std::vector<qsizetype> d(size_t((m + 1) * (n + 1)));
    const auto at = [&](qsizetype i, qsizetype j) -> qsizetype & { return d[size_t(i * (n + 1) + j)]; };
    for (qsizetype i = 0; i <= m; ++i)
        at(i, 0) = i * w;
    for (qsizetype j = 0; j <= n; ++j)
        at(0, j) = j * w;
    for (qsizetype i = 1; i <= m; ++i) {
        for (qsizetype j = 1; j <= n; ++j)
            at(i, j) = std::min({at(i - 1, j) + w, at(i, j - 1) + w,
                                 at(i - 1, j - 1) + (sameToken(text[i - 1], key[j - 1]) ? 0 : w + 1)});
    }
    // Back from the end: a kept token, else a replaced or added word of the key, else a dropped one.
    QList<TextRange> words;
    qsizetype i = m;
    qsizetype j = n;
    while (j > 0) {
        const qsizetype here = at(i, j);
        if (i > 0 && sameToken(text[i - 1], key[j - 1]) && at(i - 1, j - 1) == here) {
            --i;
            --j;
        } else if (i > 0 && at(i - 1, j - 1) + w + 1 == here) {
            words.append({key[j - 1].start, key[j - 1].length});
            --i;
            --j;
        } else if (at(i, j - 1) + w == here) {
            words.append({key[j - 1].start, key[j - 1].length});
            --j;
        } else {
            --i;
        }
    }
    std::reverse(words.begin(), words.end());
    return words;
}

SuggestionMatch matchSuggestion(QStringView text, QStringView key)
{
    const std::vector<SuggestionToken> textTokens = suggestionTokens(text);
    const std::vector<SuggestionToken> keyTokens = suggestionTokens(key);
    const bool equal = text == key;
    return {suggestionScore(textTokens, keyTokens, equal),
            equal ? QList<TextRange>() : differingWords(textTokens, keyTokens)};
}

} // namespace qm
