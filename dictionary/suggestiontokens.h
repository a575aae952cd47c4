#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace qm {

// One unit that the suggestion score compares: a word, a placeholder ("%@", "%1$d", "%.2f", "%1"), a
// number, or a single character of a script written without spaces (Japanese, Chinese, Thai).
struct SuggestionToken {
    enum class Kind {
        Word,
        Placeholder,
        Number,
        Character
    };

    Kind kind = Kind::Word;
    qsizetype start = 0; // in the text it was cut from
    qsizetype length = 0;
    QString compared; // words folded as the dictionary filter folds them; the rest as written
    size_t hash = 0;  // of `compared`
};

// The tokens of a text in order. Spaces and punctuation separate them and count for nothing, except
// in a text that has no other token: then every character that is not a space is one.
std::vector<SuggestionToken> suggestionTokens(QStringView text);

// The length of the printf-style or Qt-style placeholder at `at` (which holds '%'), or 0 for a plain
// percent sign.
qsizetype placeholderLength(QStringView text, qsizetype at);

} // namespace qm
