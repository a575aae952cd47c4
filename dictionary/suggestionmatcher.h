#pragma once

#include "dictionary/suggestiontokens.h"

#include <QList>
#include <QMetaType>
#include <QStringView>

#include <vector>

namespace qm {

// A piece of a text: where it starts and how many UTF-16 units it has.
struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// How well a dictionary key fits a text: 0 to 100, 100 only for the very same text, and the words of
// the key that the text does not have where the key has them.
struct SuggestionMatch {
    int score = 0;
    QList<TextRange> differingWords; // in the key, in order
};

// The score is the token-level edit distance (insert, delete, replace one token) over the longer
// token count, rounded; texts that are equal only up to letter case, diacritics, spaces or
// punctuation score 99 at most.
SuggestionMatch matchSuggestion(QStringView text, QStringView key);

// The same from tokens already cut (the index cuts the text once for all its candidates).
int suggestionScore(const std::vector<SuggestionToken> &text, const std::vector<SuggestionToken> &key,
                    bool equalTexts);
QList<TextRange> differingWords(const std::vector<SuggestionToken> &text, const std::vector<SuggestionToken> &key);

} // namespace qm

Q_DECLARE_METATYPE(QList<qm::TextRange>)
