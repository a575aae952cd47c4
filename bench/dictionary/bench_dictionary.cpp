/*
 * Times the dictionary code on large generated lists: filtering, completion, look-up, loading and
 * merging. One helper builds the pairs and another writes them out as the text of a .strings file,
 * which the loading benchmarks read from a temporary folder. Costly preparation is kept out of the
 * figures by doing it before the timed loop, in function-local statics, or while timing is paused.
 * Counters such as "found" show how much a run really handled.
 */
#include "bench/benchsupport.h"

#include "dictionary/dictcontroller.h"
#include "dictionary/dictionaryfile.h"
#include "dictionary/dictfilter.h"
#include "dictionary/dictwindowcontroller.h"
#include "platform/files.h"
#include "formats/propertylist.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int pairCount = 1'000'000;

// A translator's dictionary: short interface texts, a third of them with accented letters.
qm::DictEntryList makePairs(int count)
{
    qm::DictEntryList entries;
    entries.reserve(count);
    static const QStringList words{u"Open"_s, u"Save"_s, u"Document"_s, u"Window"_s, u"Preferences"_s, u"Close"_s};
    static const QStringList translations{u"Ouvrir"_s, u"Enregistrer"_s, u"Fenêtre"_s, u"Préférences"_s,
                                          u"Fermer le document"_s, u"Élément"_s};
    for (int i = 0; i < count; ++i) {
        // The number makes each key unique. The word changes with every pair and the translation
        // after every six: pair 7 is "Save 7" with "Enregistrer n°7", pair 12 is "Open 12" with
        // "Fenêtre n°12".
        entries.append(std::make_shared<qm::DictEntry>(words[i % 6] + u' ' + QString::number(i),
                                                       translations[(i / 6) % 6] + u" n°"_s + QString::number(i)));
    }
    return entries;
}

// Writes one line per pair, such as "Open 0" = "Ouvrir n°0"; in UTF-8. Nothing is escaped, which
// works because the generated texts hold no quotes or backslashes; keep that in mind when changing
// the word lists.
QByteArray dictionaryFile(int count)
{
    QByteArray text;
    for (const qm::DictEntryPointer &entry : makePairs(count))
        text += "\"" + entry->key()->toUtf8() + "\" = \"" + entry->value()->toUtf8() + "\";\n";
    return text;
}

void BM_FilterMillionPairs(benchmark::State &state, const QString &search)
{
    // Built on the first call and shared by all the captures below, which differ only in the
    // search text. The list must be declared before the filter, whose initializer reads it.
    static const qm::DictEntryList entries = makePairs(pairCount);
    static const qm::DictFilter filter = [] {
        qm::DictFilter f;
        f.rebuild(entries);
        return f;
    }();
    size_t found = 0;
    for (auto _ : state) {
        found = filter.matchingRows(search).size();
        // Makes the result count as used, so that the compiler cannot drop the search.
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(BM_FilterMillionPairs, word, u"fenetre"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterMillionPairs, oneLetter, u"É"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterMillionPairs, twoLetters, u"zq"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterMillionPairs, number, u"999999"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterMillionPairs, commonFirstLetter, u"eq"_s)->Unit(benchmark::kMillisecond);

// The panel: a million pairs loaded from the file, then the completions of the translation editor.
struct LoadedPanel {
    // Declared before the panel so that the folder and its file are still there when the panel is
    // destroyed.
    QTemporaryDir dir;
    qm::DictController panel;
    LoadedPanel()
    {
        const QString path = dir.filePath(u"English-French.strings"_s);
        // After a failed write the panel gets no path; the "pairs" counter of the completion
        // benchmark shows how many pairs it really holds.
        if (qm::writeFileAtomically(path, dictionaryFile(pairCount)).ok())
            panel.setPath(path);
    }
};

void BM_ValuesStartFromString(benchmark::State &state, const QString &typed)
{
    // Loaded once, on the first call, and reused by the three captures; the loop times the
    // completions alone.
    static LoadedPanel loaded;
    qsizetype found = 0;
    for (auto _ : state) {
        found = loaded.panel.valuesStartFromString(typed).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["pairs"] = double(loaded.panel.entries().size());
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(BM_ValuesStartFromString, oneLetter, u"F"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ValuesStartFromString, word, u"Fenêtre n°12"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ValuesStartFromString, none, u"Zzz"_s)->Unit(benchmark::kMillisecond);

void BM_LookupInPanel(benchmark::State &state)
{
    // A separate panel from the one in the completion benchmark, since a static belongs to its own
    // function; the file is written and loaded again here.
    static LoadedPanel loaded;
    loaded.panel.lookup(u"x"_s); // folds the list once
    for (auto _ : state) {
        loaded.panel.lookup(u"fenetre n°12"_s);
        benchmark::DoNotOptimize(loaded.panel.arrangedRows().size());
    }
}
BENCHMARK(BM_LookupInPanel)->Unit(benchmark::kMillisecond);

void BM_LoadMillionPairPanel(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"English-French.strings"_s);
    if (!qm::writeFileAtomically(path, dictionaryFile(pairCount)).ok()) {
        state.SkipWithError("cannot write the dictionary file");
        return;
    }
    for (auto _ : state) {
        // A new panel for each round, so that no round profits from an earlier load. Its
        // destruction at the end of the body is part of the measured time.
        qm::DictController panel;
        panel.setPath(path);
        benchmark::DoNotOptimize(panel.entries().size());
    }
}
BENCHMARK(BM_LoadMillionPairPanel)->Unit(benchmark::kMillisecond)->Iterations(3);

// Folding the list for the filter: done once after a load or an edit, before the first search.
void BM_FoldMillionPairs(benchmark::State &state)
{
    const qm::DictEntryList entries = makePairs(pairCount);
    for (auto _ : state) {
        // A new filter each time makes every round fold the whole list; the list itself is made
        // once, outside the timing.
        qm::DictFilter filter;
        filter.rebuild(entries);
        benchmark::DoNotOptimize(filter);
    }
}
BENCHMARK(BM_FoldMillionPairs)->Unit(benchmark::kMillisecond);

void BM_LoadMillionPairBrowser(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"English-French.strings"_s);
    if (!qm::writeFileAtomically(path, dictionaryFile(pairCount)).ok()) {
        state.SkipWithError("cannot write the dictionary file");
        return;
    }
    for (auto _ : state) {
        // Here the constructor is given the path, so building the browser is the load being timed.
        // As with the panel, its destruction is timed too.
        qm::DictWindowController browser(path, std::nullopt);
        benchmark::DoNotOptimize(browser.entries().size());
    }
}
BENCHMARK(BM_LoadMillionPairBrowser)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of both loads: the property-list reader alone on the same file.
void BM_ReadMillionPairFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"English-French.strings"_s);
    if (!qm::writeFileAtomically(path, dictionaryFile(pairCount)).ok()) {
        state.SkipWithError("cannot write the dictionary file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::dictionaryWithContentsOfFile(path));
}
BENCHMARK(BM_ReadMillionPairFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Measures adding pairs that the browser already has. The first addition, which fills it, and the
// destruction of a million entries happen while timing is paused; the browser is held by pointer
// so that it can be destroyed at that moment.
void BM_MergeMillionPairsAgain(benchmark::State &state)
{
    qm::PlistDictionary pairs;
    for (const qm::DictEntryPointer &entry : makePairs(pairCount))
        pairs.insert(*entry->key(), *entry->value());
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        auto browser = std::make_unique<qm::DictWindowController>(dir.filePath(u"English-French.strings"_s), std::nullopt);
        browser->addDictionary(pairs);
        state.ResumeTiming();
        browser->addDictionary(pairs); // every pair is a duplicate
        state.PauseTiming();
        browser.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeMillionPairsAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

// An export's merge into the dictionary file: read it under the lock, merge a new translation of
// every pair, back the old file up and write the new one.
void BM_MergeIntoDictionaryFile(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray before = dictionaryFile(count);
    qm::PlistDictionary pairs;
    // Same keys, new values: "Ouvrir n°0" in the file meets "Ouvrir n°0 (2)" in the merge, so each
    // pair brings a changed translation.
    for (const qm::DictEntryPointer &entry : makePairs(count))
        pairs.insert(*entry->key(), qm::PlistValue(*entry->value() + u" (2)"_s));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"English-French.strings"_s);
    for (auto _ : state) {
        state.PauseTiming();
        // The old contents are put back before each round, because the merge rewrites the file and
        // a second round would otherwise meet its own results.
        if (!qm::writeFileAtomically(path, before).ok()) {
            state.SkipWithError("cannot write the dictionary file");
            // SkipWithError does not leave a range-based loop by itself, so the return is needed.
            return;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(qm::DictionaryFile(path).mergePairs(pairs).ok());
    }
    state.counters["bytes"] = double(before.size());
}
// Two sizes, a hundred thousand and a million pairs, show how the cost grows with the file.
BENCHMARK(BM_MergeIntoDictionaryFile)->Arg(100'000)->Arg(pairCount)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Stands outside the unnamed namespace because it expands to main, which must be a global
// function.
QM_BENCHMARK_MAIN()
