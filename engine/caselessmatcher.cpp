#include "engine/caselessmatcher.h"

#include <QChar>

#include <memory>

namespace qm {

namespace {

// The simple case folding of every unit of the basic plane; surrogates stand for themselves here.
const char16_t *foldTable()
{
    static const std::unique_ptr<char16_t[]> table = [] {
        auto folded = std::make_unique<char16_t[]>(0x10000);
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            folded[unit] = QChar::isSurrogate(unit) ? char16_t(unit) : char16_t(QChar::toCaseFolded(unit));
        return folded;
    }();
    return table.get();
}

// The folded unit at index. A low surrogate after a high one folds with its whole character and
// stands for the lower 16 bits of the result: QStringMatcher's own rule, kept so that a search
// finds exactly what it found before.
inline char16_t foldedAt(const char16_t *table, const char16_t *text, qsizetype index)
{
    const char16_t unit = text[index];
    if (QChar::isLowSurrogate(unit) && index > 0 && QChar::isHighSurrogate(text[index - 1]))
        return char16_t(QChar::toCaseFolded(QChar::surrogateToUcs4(text[index - 1], unit)) & 0xffff);
    return table[unit];
}

} // namespace

CaselessMatcher::CaselessMatcher(QStringView pattern)
    : m_table(foldTable())
{
    m_folded.resize(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i)
        m_folded[i] = QChar(foldedAt(m_table, pattern.utf16(), i));
    const qsizetype length = m_folded.size();
    m_shift.fill(qMax<qsizetype>(length, 1));
    for (qsizetype i = 0; i + 1 < length; ++i)
        m_shift[m_folded.at(i).unicode() & 0xff] = length - 1 - i;
}

qsizetype CaselessMatcher::indexIn(QStringView text, qsizetype from) const
{
    const qsizetype length = m_folded.size();
    from = qMax<qsizetype>(from, 0);
    if (from > text.size())
        return -1;
    if (length == 0)
        return from;
    const char16_t *table = m_table;
    const auto *pattern = reinterpret_cast<const char16_t *>(m_folded.constData());
    const char16_t *units = text.utf16();
    const char16_t last = pattern[length - 1];
    for (qsizetype start = from; start + length <= text.size();) {
        const char16_t unit = foldedAt(table, units, start + length - 1);
        if (unit == last) {
            qsizetype i = length - 2;
            while (i >= 0 && foldedAt(table, units, start + i) == pattern[i])
                --i;
            if (i < 0)
                return start;
        }
        start += m_shift[unit & 0xff];
    }
    return -1;
}

} // namespace qm
