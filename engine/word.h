#pragma once

#include <QString>

#include <optional>

namespace qm {

// A word: a text or none. The cutting operations give none rather than the empty text for an empty
// cut, so the two are kept apart. None has length 0, is equal to nothing (itself included) and is
// filled into a template as the empty text.
using Word = std::optional<QString>;

inline bool wordsEqual(const Word &a, const Word &b)
{
    return a && b && *a == *b;
}

inline QString wordText(const Word &word)
{
    return word ? *word : QString();
}

inline qsizetype wordLength(const Word &word)
{
    return word ? word->size() : 0;
}

} // namespace qm
