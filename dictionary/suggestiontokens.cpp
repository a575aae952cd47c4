/*
 * Cuts a text into the tokens that suggestion scoring compares: placeholders, numbers, words and
 * single characters. suggestionTokens() moves a cursor over the text, lets the code point there
 * choose the kind, asks a helper where the piece ends and passes it to append(). Each token keeps
 * its offset and length in UTF-16 units of the original text beside the form used for comparison,
 * so differing words can be marked in the text even where folding changed them. The helpers keep
 * no state.
 */
#include "dictionary/suggestiontokens.h"

#include "dictionary/dictfilter.h"

#include <QHashFunctions>

namespace qm {

namespace {

struct CodePoint {
    char32_t value;
    qsizetype size; // in UTF-16 units
};

// The position must lie inside the text. A surrogate without its partner comes back as itself with
// size 1, so a scan moves on over broken text too.
CodePoint codePointAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[at + 1]), 2};
    return {c.unicode(), 1};
}

// Scripts whose words are not separated by spaces: their characters are compared one by one.
bool isUnspaced(char32_t c)
{
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return true; // kana, CJK punctuation and the prolonged sound mark, which are "Common" script
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
        return true;
    default:
        return false;
    }
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

bool isWordCharacter(char32_t c)
{
    // Marks keep a decomposed accent with its letter, and connectors keep "file_name" one word.
    return QChar::isLetterOrNumber(c) || isMark(c) || QChar::category(c) == QChar::Punctuation_Connector;
}

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == U'\u2019';
}

bool isDigit(QChar c)
{
    // ASCII digits only; digits of other scripts are still word characters, so a run of them
    // becomes a word and not a number.
    return c >= u'0' && c <= u'9';
}

// Returns the start position itself when there is no digit, which callers use as the sign for
// "none".
qsizetype digitsFrom(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end;
}

void append(std::vector<SuggestionToken> &tokens, SuggestionToken::Kind kind, QStringView text, qsizetype start,
            qsizetype length)
{
    const QStringView piece = text.sliced(start, length);
    // Only words are folded. Placeholders stay exact, because letter case matters in them: "%x"
    // and "%X" must differ.
    QString compared = kind == SuggestionToken::Kind::Word ? foldForSearch(piece) : piece.toString();
    if (compared.isEmpty())
        return;
    // Taken before the next line moves the string away.
    const size_t hash = qHash(compared);
    tokens.push_back({kind, start, length, std::move(compared), hash});
}

// A run of word characters of one kind of script, from `at`; a number when it holds digits only (with
// the separators of "1,000.5" between them).
qsizetype wordEnd(QStringView text, qsizetype at, bool &isNumber)
{
    // The caller must stand on a word character of a spaced script, so that the end moves past the
    // start. One character that is no digit makes the whole run a word, as in "5th".
    qsizetype end = at;
    isNumber = true;
    while (end < text.size()) {
        const CodePoint c = codePointAt(text, end);
        if (isWordCharacter(c.value) && !isUnspaced(c.value)) {
            isNumber = isNumber && isDigit(text[end]);
            end += c.size;
        } else if ((isApostrophe(c.value) || c.value == U'.' || c.value == U',') && end + 1 < text.size()) {
            // Inside a word an apostrophe joins ("don't"); inside a number, a separator does.
            const CodePoint next = codePointAt(text, end + 1);
            // In "1,000.5" both separators have a digit behind them and the run stays one number.
            // In "v1.2" the "v" has already ruled out a number, so the run ends at the point and
            // "2" becomes a token of its own.
            const bool joins = isApostrophe(c.value)
                                   ? !isNumber && QChar::isLetter(next.value) && !isUnspaced(next.value)
                                   : isNumber && isDigit(text[end + 1]);
            if (!joins)
                break;
            // Takes the joining sign together with the character just checked behind it.
            end += 1 + next.size;
        } else {
            break;
        }
    }
    return end;
}

} // namespace

// Expects the "%" at the given position and returns the length of the placeholder including it, or
// 0 when none starts there.
qsizetype placeholderLength(QStringView text, qsizetype at)
{
    qsizetype i = at + 1;
    if (i >= text.size())
        return 0;
    // Both signs are taken at once, so the second cannot start a placeholder.
    if (text[i] == u'%')
        return 2;
    // Digits count as a position only with "$" behind them; otherwise they are read again below as
    // flags or width, as in "%5d".
    const qsizetype digits = digitsFrom(text, i);
    if (digits > i && digits < text.size() && text[digits] == u'$')
        i = digits + 1; // a position, "%1$@"
    const qsizetype flagsStart = i;
    // No space flag: "50% of" is a percent sign before a word, not "% o".
    while (i < text.size() && QStringView(u"-+#0").contains(text[i]))
        ++i;
    // Width and precision may each be digits or "*". In "%-08.2lf" the flags are "-0", the width
    // 8, the precision 2 and the length "l", and the "f" makes the result 8.
    i = i < text.size() && text[i] == u'*' ? i + 1 : digitsFrom(text, i);
    if (i < text.size() && text[i] == u'.')
        i = i + 1 < text.size() && text[i + 1] == u'*' ? i + 2 : digitsFrom(text, i + 1);
    // Double letters come first: if "h" were tried before "hh", "%hhd" would stop at the second
    // "h" and not be recognised.
    for (const QStringView length : {u"hh", u"ll", u"h", u"l", u"q", u"L", u"z", u"j", u"t"}) {
        if (text.sliced(i).startsWith(length)) {
            i += length.size();
            break;
        }
    }
    if (i < text.size() && QStringView(u"@dDiuUxXoOfFeEgGcCsSpaA").contains(text[i]))
        return i + 1 - at;
    // Qt's "%1" to "%99": digits straight after the sign.
    const qsizetype qtDigits = digitsFrom(text, at + 1);
    // Reached when no conversion letter follows, as in "%1 of %2". Three digits are too many, so
    // "%100" gives 0 and its digits become a number token.
    if (flagsStart == at + 1 && qtDigits > at + 1 && qtDigits - at - 1 <= 2)
        return qtDigits - at;
    return 0;
}

std::vector<SuggestionToken> suggestionTokens(QStringView text)
{
    std::vector<SuggestionToken> tokens;
    qsizetype at = 0;
    while (at < text.size()) {
        const CodePoint c = codePointAt(text, at);
        if (c.value == U'%') {
            const qsizetype length = placeholderLength(text, at);
            if (length > 0)
                append(tokens, SuggestionToken::Kind::Placeholder, text, at, length);
            // A "%" that starts no placeholder is stepped over, so the loop always advances.
            at += std::max<qsizetype>(length, 1);
        } else if (isUnspaced(c.value) && isWordCharacter(c.value)) {
            // Marks that follow, such as Thai tone marks, stay with their character. Ideographic
            // punctuation such as U+3001 does not get here, as it is no word character, and gives
            // no token in this pass.
            qsizetype end = at + c.size;
            while (end < text.size() && isMark(codePointAt(text, end).value))
                end += codePointAt(text, end).size;
            append(tokens, SuggestionToken::Kind::Character, text, at, end - at);
            at = end;
        } else if (isWordCharacter(c.value)) {
            bool isNumber = false;
            const qsizetype end = wordEnd(text, at, isNumber);
            append(tokens, isNumber ? SuggestionToken::Kind::Number : SuggestionToken::Kind::Word, text, at, end - at);
            at = end;
        } else {
            at += c.size;
        }
    }
    if (!tokens.empty())
        return tokens;
    // A text of signs alone, such as "?!", has no token so far; here it gets one per visible
    // character, so it can still be found. A text of spaces stays without tokens, and
    // suggestionsFor() then returns nothing.
    for (at = 0; at < text.size();) {
        const CodePoint c = codePointAt(text, at);
        if (!QChar::isSpace(c.value))
            append(tokens, SuggestionToken::Kind::Character, text, at, c.size);
        at += c.size;
    }
    return tokens;
}

} // namespace qm
