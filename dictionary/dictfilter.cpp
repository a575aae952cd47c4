#include "dictionary/dictfilter.h"

#include <array>
#include <cstring>
#include <memory>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

namespace {

// Separates the folded texts; folding removes it from the texts themselves, so no match spans two.
constexpr char16_t separator = 0;

void appendCanonicalDecomposition(char32_t c, std::u32string &out)
{
    if (QChar::decompositionTag(c) != QChar::Canonical) {
        out += c;
        return;
    }
    const QString parts = QChar::decomposition(c);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        char32_t part = parts.at(i).unicode();
        if (parts.at(i).isHighSurrogate() && i + 1 < parts.size()) {
            part = QChar::surrogateToUcs4(parts.at(i), parts.at(i + 1));
            ++i;
        }
        appendCanonicalDecomposition(part, out);
    }
}

// The fold of each code unit of the Basic Multilingual Plane: one code unit, or the separator when
// the unit folds to nothing (a combining mark). Units whose fold is several units keep their own
// case fold, which is what Hangul syllables and the rare multi-letter decompositions want.
using FoldTable = std::array<char16_t, 0x10000>;

std::unique_ptr<FoldTable> makeFoldTable()
{
    auto table = std::make_unique<FoldTable>();
    std::u32string decomposed;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c)) {
            (*table)[c] = char16_t(c);
            continue;
        }
        decomposed.clear();
        appendCanonicalDecomposition(c, decomposed);
        std::u32string kept;
        for (char32_t part : decomposed) {
            if (QChar::category(part) != QChar::Mark_NonSpacing && part != separator)
                kept += QChar::toCaseFolded(part);
        }
        if (kept.empty())
            (*table)[c] = separator;
        else if (kept.size() == 1 && kept.front() < 0x10000)
            (*table)[c] = char16_t(kept.front());
        else
            (*table)[c] = char16_t(QChar::toCaseFolded(c));
    }
    return table;
}

const FoldTable &foldTable()
{
    static const std::unique_ptr<FoldTable> table = makeFoldTable();
    return *table;
}

// Writes the fold of `text` at `out` and returns the end of what it wrote (at most text.size() units).
char16_t *writeFolded(QStringView text, const FoldTable &table, char16_t *out)
{
    for (QChar c : text) {
        const char16_t folded = table[c.unicode()];
        *out = folded;
        out += folded != separator;
    }
    return out;
}

// The first occurrence of `needle` (two units or more) in `haystack` at or after `from`, or -1. Eight
// positions at a time are tested for the needle's first and last units together, so that a common
// first letter costs no more than a rare one; the rest is compared only where both match.
qsizetype findFolded(QStringView haystack, QStringView needle, qsizetype from)
{
    const char16_t *text = haystack.utf16();
    const char16_t *pattern = needle.utf16();
    const qsizetype length = haystack.size();
    const qsizetype last = needle.size() - 1;
    const size_t middleBytes = size_t(last - 1) * sizeof(char16_t);
    qsizetype at = from;
#if defined(__SSE2__)
    const __m128i firstUnits = _mm_set1_epi16(short(pattern[0]));
    const __m128i lastUnits = _mm_set1_epi16(short(pattern[last]));
    for (; at + last + 8 <= length; at += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at + last));
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(starts, firstUnits), _mm_cmpeq_epi16(ends, lastUnits))));
        while (mask) {
            const int lane = __builtin_ctz(mask) / 2;
            if (std::memcmp(text + at + lane + 1, pattern + 1, middleBytes) == 0)
                return at + lane;
            mask &= ~(3u << (2 * lane));
        }
    }
#endif
    for (; at + last < length; ++at) {
        if (text[at] == pattern[0] && text[at + last] == pattern[last]
            && std::memcmp(text + at + 1, pattern + 1, middleBytes) == 0)
            return at;
    }
    return -1;
}

std::vector<int> allRows(int count)
{
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

} // namespace

QString foldForSearch(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *begin = reinterpret_cast<char16_t *>(folded.data());
    folded.truncate(writeFolded(text, foldTable(), begin) - begin);
    return folded;
}

void DictFilter::rebuild(const DictEntryList &entries)
{
    const FoldTable &table = foldTable();
    m_starts.clear();
    m_starts.reserve(entries.size() + 1);
    // Folding never lengthens a text, so the buffer is sized once and then cut to what was written.
    qsizetype capacity = 0;
    for (const DictEntryPointer &entry : entries)
        capacity += wordLength(entry->key()) + wordLength(entry->value()) + 2;
    m_folded.resize(capacity);
    char16_t *const begin = reinterpret_cast<char16_t *>(m_folded.data());
    char16_t *out = begin;
    for (const DictEntryPointer &entry : entries) {
        m_starts.push_back(out - begin);
        if (entry->key())
            out = writeFolded(*entry->key(), table, out);
        *out++ = separator;
        if (entry->value())
            out = writeFolded(*entry->value(), table, out);
        *out++ = separator;
    }
    m_starts.push_back(out - begin);
    m_folded.truncate(out - begin);
    m_built = true;
}

std::vector<int> DictFilter::matchingRows(QStringView text) const
{
    const int count = m_starts.empty() ? 0 : int(m_starts.size() - 1);
    std::vector<int> rows;
    const QString needle = foldForSearch(text);
    if (needle.isEmpty())
        return allRows(count);
    const QStringView haystack(m_folded);
    int row = 0;
    qsizetype from = 0;
    while (row < count) {
        // A single unit is found by Qt's vectorised character search.
        const qsizetype hit =
            needle.size() == 1 ? haystack.indexOf(needle.front(), from) : findFolded(haystack, needle, from);
        if (hit < 0)
            break;
        // Hits come in increasing order: walk the starts forward to the pair that holds this one.
        while (m_starts[row + 1] <= hit)
            ++row;
        rows.push_back(row);
        from = m_starts[++row];
    }
    return rows;
}

std::vector<int> DictFilter::rowsFor(const DictEntryList &entries, QStringView text)
{
    if (text.isEmpty())
        return allRows(int(entries.size()));
    if (!m_built)
        rebuild(entries);
    return matchingRows(text);
}

} // namespace qm
