/*
 * Times the translation check on generated pairs in two ways: checkPairs passes the two texts
 * straight to the check, and checkEntries goes through LocEntry objects. Both take their texts
 * from pairsFor, prepared before the clock starts, so their rates can be compared. The count of
 * problems is reported beside the time, so a change in what the check finds shows up along with a
 * change in speed.
 */
#include "bench/benchsupport.h"
#include "engine/locentry.h"
#include "engine/translationcheck.h"

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// n pairs as real string tables mix them: plain menu texts, texts with one or two objects and
// numbers (some reordered with positions), escaped quotes and line breaks, an ellipsis, a colon, a
// few left untranslated and one in fifty broken.
std::vector<std::pair<QString, QString>> pairsFor(qsizetype count)
{
    std::vector<std::pair<QString, QString>> pairs;
    pairs.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // The last digit of i picks the kind, so each kind makes up a tenth of the pairs. The
        // number in the text makes the pairs differ, except for kind 7, which repeats one pair.
        switch (i % 10) {
        case 0: pairs.emplace_back(u"Open Recent Item "_s + n, u"Benutzte Objekte öffnen "_s + n); break;
        case 1: pairs.emplace_back(u"%@ holds %ld files ("_s + n + u')', u"%2$ld Dateien in %1$@ ("_s + n + u')'); break;
        // The doubled backslashes leave escapes in the text, a backslash before the quote and
        // before the n, as they stand in a strings file.
        case 2: pairs.emplace_back(u"Could not open \\\"%@\\\".\\nTry again "_s + n, u"„%@“ ließ sich nicht öffnen.\\nNoch einmal "_s + n); break;
        case 3: pairs.emplace_back(u"Export "_s + n + u"…"_s, u"Exportieren "_s + n + u"…"_s); break;
        case 4: pairs.emplace_back(u"Name "_s + n + u':', u"Name "_s + n + u':'); break;
        case 5: pairs.emplace_back(u"Check for updates "_s + n, u"Check for updates "_s + n); break;
        case 6: pairs.emplace_back(u"%d of %d done, %.1f%% "_s + n, u"%1$d von %2$d erledigt, %3$.1f %% "_s + n); break;
        case 7: pairs.emplace_back(u"Quit"_s, u"Beenden"_s); break;
        case 8: pairs.emplace_back(u"%#@files@ selected "_s + n, u"%#@files@ ausgewählt "_s + n); break;
        default:
            // Holds for 9, 59, 109 and so on, which makes 2,000 broken pairs in 100,000: the base
            // has %d where the translation has %@. The other numbers ending in 9 give a sound pair
            // with a leading space on both sides.
            if (i % 50 == 9)
                pairs.emplace_back(u"%d items "_s + n, u"%@ Objekte "_s + n);
            else
                pairs.emplace_back(u" Show all "_s + n, u" Alle zeigen "_s + n);
            break;
        }
    }
    return pairs;
}

void checkPairs(benchmark::State &state)
{
    const auto pairs = pairsFor(state.range(0));
    qsizetype problems = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter shows the problems of one pass and does not grow with
        // the iterations.
        problems = 0;
        for (const auto &[base, translation] : pairs)
            problems += qm::checkTranslation(base, translation, true).size();
        benchmark::DoNotOptimize(problems);
    }
    state.counters["problems"] = double(problems);
    // Counts pairs, not passes, so the library reports pairs per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The whole road of a file: the words cut out of each entry, then checked.
void checkEntries(benchmark::State &state)
{
    // Owns the entries for the whole run; the list below holds only plain pointers to them.
    std::vector<std::unique_ptr<qm::LocEntry>> owned;
    QList<qm::LocEntry *> entries;
    for (const auto &[base, translation] : pairsFor(state.range(0))) {
        owned.push_back(qm::LocEntry::initWithBaseWord(base, translation));
        entries.append(owned.back().get());
    }
    qsizetype problems = 0;
    for (auto _ : state) {
        // The qm:: picks the library's function and not this benchmark of the same name.
        problems = qm::checkEntries(entries).size();
        benchmark::DoNotOptimize(problems);
    }
    state.counters["problems"] = double(problems);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(checkPairs)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(checkEntries)->Arg(100000)->Unit(benchmark::kMillisecond);

QM_BENCHMARK_MAIN()
