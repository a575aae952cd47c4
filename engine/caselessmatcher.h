#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace qm {

// Finds a pattern in texts regardless of case, with exactly the answers of QStringMatcher with
// Qt::CaseInsensitive (each UTF-16 unit compared by its simple case folding), but with one table
// look-up per unit, so that a search field can run it over every entry of a large file at each
// keystroke.
class CaselessMatcher {
public:
    explicit CaselessMatcher(QStringView pattern);

    // The first position at or after from (0 when negative) where the pattern starts, or -1; an empty
    // pattern is found at from while from is inside the text or at its end.
    qsizetype indexIn(QStringView text, qsizetype from = 0) const;
    bool isFoundIn(QStringView text) const { return indexIn(text) >= 0; }

private:
    const char16_t *m_table; // the folding of every unit, looked up once for all the texts searched
    QString m_folded;
    // Horspool's shift for the last unit of a window, by the low byte of its folded value.
    std::array<qsizetype, 256> m_shift{};
};

} // namespace qm
