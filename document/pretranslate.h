#pragma once

#include "platform/result.h"

#include <QString>

#include <functional>
#include <map>

namespace qm {

class MyDocument;
class SuggestionIndex;
class UserInterface;

// What a pre-translation did: how many entries had no translation, and how many of them it filled,
// by bands of five points of score (100 alone, then 95 to 99, 90 to 94, ...).
struct PretranslationSummary {
    int untranslated = 0;
    int filled = 0;
    std::map<int, int, std::greater<>> filledByBand; // the band's lowest score, best band first
    bool stopped = false;                            // the user stopped it: the rest was left as it was

    static int bandOf(int score) { return score >= 100 ? 100 : score / 5 * 5; }
    // "Filled 7 of 12 entries without a translation (100: 3, 85-89: 4)."
    QString text() const;
};

constexpr int defaultPretranslationScore = 85;

// Every entry that is not done and whose translation is missing or still its base word takes the
// translation of its best suggestion scoring `minimumScore` or more, and stays not done so that the
// translator reviews it. The run is one step of the document's undo stack, which marks it edited.
// With a user interface it tells its progress, and the user may stop it: what it filled stays.
PretranslationSummary pretranslateFiles(MyDocument &document, const SuggestionIndex &index, int minimumScore,
                                        UserInterface *progress = nullptr);

// The document action: pre-translates from the dictionary of the document's language pair. A missing
// or unreadable dictionary is a failure and changes nothing.
Result<PretranslationSummary> pretranslate(MyDocument &document, int minimumScore = defaultPretranslationScore,
                                           UserInterface *progress = nullptr);

} // namespace qm
