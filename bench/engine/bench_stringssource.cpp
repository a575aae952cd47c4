/*
 * Times the stages a strings file goes through in qm::LocFile, from a bare parse up to a full
 * cycle of read, search, filter and write, at growing entry counts. filesFor makes one set of
 * input files per count and keeps it for the whole run, so the benchmarks share their inputs and
 * the making stays outside the timed loops. Several benchmarks compare a final number of entries
 * or pairs with one that follows from how filesFor builds its pairs, so a change to that loop must
 * be carried into those checks.
 */
#include "bench/benchsupport.h"
#include "engine/locfile.h"
#include "engine/stringsformat.h"
#include "formats/propertylist.h"
#include "formats/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// A source of n pairs with a comment before each; a previous version that holds every fourth key and
// a dictionary that holds the base text of every fourth other pair; one entry in a hundred holds
// "Marker", which the search looks for.
struct Files {
    // Deletes the folder when destroyed, so the paths below are good only while this object lives.
    QTemporaryDir dir;
    QString source;
    QString previous;
    QString dictionary;
    QString output;
};

// A failed open and a short write both come back as false.
bool writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const Files &filesFor(qsizetype count)
{
    static std::map<qsizetype, std::unique_ptr<Files>> cache;
    // operator[] puts in a null pointer for a new count, which the test below takes as not made
    // yet. Entries are never erased, so the returned reference holds until the program ends.
    std::unique_ptr<Files> &files = cache[count];
    if (files)
        return *files;
    files = std::make_unique<Files>();
    QByteArray source;
    QByteArray previous;
    QByteArray dictionary;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray number = QByteArray::number(i);
        // Markers fall on 7, 107, 207 and so on: 10,000 pairs hold exactly 100. These numbers all
        // leave 3 when divided by 4, so no marker entry gets a translation from either file.
        const QByteArray text = (i % 100 == 7 ? "Marker text " : "Menu item text ") + number;
        source += "/* Item " + number + " of the menu */\n\"item." + number + ".title\" = \"" + text + "\";\n\n";
        // Of every four pairs, the first is translated by key through the previous version and the
        // second by base text through the dictionary; the other two only add dictionary lines that
        // match nothing. 10,000 pairs thus give 5,000 translated ones.
        if (i % 4 == 0)
            previous += "\"item." + number + ".title\" = \"Texte du menu " + number + "\";\n";
        else if (i % 4 == 1)
            dictionary += "\"" + text + "\" = \"Menütext " + number + "\";\n";
        else
            dictionary += "\"Unrelated " + number + "\" = \"Sans rapport " + number + "\";\n";
    }
    files->source = files->dir.filePath(u"Localizable.strings"_s);
    files->previous = files->dir.filePath(u"previous.strings"_s);
    files->dictionary = files->dir.filePath(u"dictionary.strings"_s);
    files->output = files->dir.filePath(u"out"_s);
    // qFatal ends the program, so a half-written set can never be served from the cache.
    if (!writeText(files->source, source) || !writeText(files->previous, previous)
        || !writeText(files->dictionary, dictionary) || !QDir().mkpath(files->output))
        qFatal("cannot write the benchmark files");
    return *files;
}

qm::FormatEnvironment environment(bool hideDone = false)
{
    qm::FormatEnvironment result;
    result.filter.ignoreLocalizedWords = hideDone;
    return result;
}

// The floor: the platform's reader merely parsing the source.
void BM_ParseSourceOnly(benchmark::State &state)
{
    const Files &files = filesFor(state.range(0));
    for (auto _ : state) {
        std::optional<qm::PlistDictionary> pairs = qm::dictionaryWithContentsOfFile(files.source);
        benchmark::DoNotOptimize(pairs);
    }
    state.SetComplexityN(state.range(0));
}

// The line reader alone, on text already decoded and without maps.
void BM_ReadTextOnly(benchmark::State &state)
{
    const Files &files = filesFor(state.range(0));
    const QString text = qm::readTextFileAtPath(files.source).value_or(QString());
    for (auto _ : state) {
        // filesFor writes no None.strings; the text goes straight to readText instead. Making the
        // object is timed, destroying it is not.
        std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(files.output + u"/None.strings"_s, {}, {}, environment());
        benchmark::DoNotOptimize(qm::StringsFormat::readText(*file, text, nullptr, nullptr));
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The clock is paused around reset() because the pointer would otherwise free up to a million
// entries inside the timed part, at the end of each round.
void BM_Read(benchmark::State &state)
{
    const Files &files = filesFor(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<qm::LocFile> file =
            qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment());
        benchmark::DoNotOptimize(file);
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// One LocFile, read before the loop, serves every round. The word is searched in lower case while
// the texts hold "Marker", so the check on the count also needs a match that ignores case.
void BM_Search(benchmark::State &state)
{
    const Files &files = filesFor(state.range(0));
    const std::unique_ptr<qm::LocFile> file =
        qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment());
    for (auto _ : state)
        file->searchEntryWithKey(u"marker"_s);
    if (file->entries().size() != state.range(0) / 100)
        state.SkipWithError("the search found the wrong number of entries");
    state.SetComplexityN(state.range(0));
}

// The filter is on from the start, so each round rebuilds the same list: of 10,000 entries the
// 5,000 without a translation must remain.
void BM_FilterRebuild(benchmark::State &state)
{
    const Files &files = filesFor(state.range(0));
    const std::unique_ptr<qm::LocFile> file =
        qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment(true));
    for (auto _ : state)
        file->resetEntries();
    if (file->entries().size() != state.range(0) / 2)
        state.SkipWithError("the filter let the wrong number of entries through");
    state.SetComplexityN(state.range(0));
}

// Reading happens once, outside the loop. Every round is given the same output folder, which
// BM_WholeCycle uses too.
void BM_Write(benchmark::State &state)
{
    const Files &files = filesFor(state.range(0));
    const std::unique_ptr<qm::LocFile> file =
        qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment());
    for (auto _ : state) {
        qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(files.output);
        // Half the entries are translated (from the previous version or the dictionary): those go to
        // the dictionary.
        if (!pairs || pairs->size() != state.range(0) / 2)
            state.SkipWithError("the write failed");
        benchmark::DoNotOptimize(pairs);
    }
    state.SetComplexityN(state.range(0));
}

// Read with both maps, search, rebuild with a filter, write: one job's cycle.
void BM_WholeCycle(benchmark::State &state)
{
    const Files &files = filesFor(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<qm::LocFile> file =
            qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment());
        file->searchEntryWithKey(u"marker"_s);
        // Here the filter arrives after reading and searching, where BM_FilterRebuild passes it in
        // when the file is made.
        file->setFilter({false, true});
        file->resetEntries();
        qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(files.output);
        benchmark::DoNotOptimize(pairs);
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

constexpr benchmark::TimeUnit kUnit = benchmark::kMillisecond;

} // namespace

// The sizes are multiples of both 100 and 4, as the checked counts require. SetComplexityN
// supplies the N for the linear fit.
BENCHMARK(BM_ParseSourceOnly)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(kUnit)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadTextOnly)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(kUnit)->Complexity(benchmark::oN);
BENCHMARK(BM_Read)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(kUnit)->Complexity(benchmark::oN);
BENCHMARK(BM_Search)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(kUnit)->Complexity(benchmark::oN);
BENCHMARK(BM_FilterRebuild)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(kUnit)->Complexity(benchmark::oN);
BENCHMARK(BM_Write)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(kUnit)->Complexity(benchmark::oN);
BENCHMARK(BM_WholeCycle)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(kUnit)->Complexity(benchmark::oN);

QM_BENCHMARK_MAIN();
