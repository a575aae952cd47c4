#pragma once

#include "dictionary/dictentry.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace qm {

// The text as the dictionary filter compares it: canonical decomposition without its non-spacing
// marks, case-folded, so that é, É, e and E fold alike. Surrogate pairs pass unchanged.
QString foldForSearch(QStringView text);

// The filter "key or value contains the text, ignoring letter case and diacritics" of the browser
// and the panel. It folds the whole list once into one buffer, so that each filter is a single
// scan: the filter runs on every keystroke, over up to a million pairs.
class DictFilter {
public:
    // Folds the pairs of `entries` (in list order); an empty list clears the filter's data.
    void rebuild(const DictEntryList &entries);
    void invalidate() { m_built = false; }

    // The list positions of the pairs whose key or value contains `text`, in list order; every
    // position when the folded text is empty.
    std::vector<int> matchingRows(QStringView text) const;
    // The rows a table of `entries` shows for the search text: every position for an empty text,
    // without folding the list; else matchingRows(), the list folded again first if it changed.
    std::vector<int> rowsFor(const DictEntryList &entries, QStringView text);

private:
    QString m_folded;                // each pair as folded key, separator, folded value, separator
    std::vector<qsizetype> m_starts; // where each pair begins in m_folded, and its end at the back
    bool m_built = false;
};

} // namespace qm
