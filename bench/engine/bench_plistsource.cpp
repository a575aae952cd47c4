// Property-list sources: reading a property list of N texts with a dictionary that translates all of
// them, and writing its localized version, beside the floor of parsing and writing the tree alone.
#include "bench/benchsupport.h"
#include "engine/locfile.h"
#include "engine/plistformat.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// N texts: a list of N/2 maps, each with a title, a tool tip and a number (as Info.plist files hold
// document types), and a dictionary that translates every text.
struct Fixture {
    explicit Fixture(int texts)
    {
        qm::PlistArray items;
        qm::PlistDictionary dictionary;
        for (int i = 0; i < texts / 2; ++i) {
            qm::PlistDictionary item;
            const QString title = u"Document type %1"_s.arg(i);
            const QString tip = u"Opens \"%1\" files"_s.arg(i);
            item.insert(u"CFBundleTypeName"_s, title);
            item.insert(u"NSToolTip"_s, tip);
            item.insert(u"CFBundleTypeRank"_s, qm::PlistValue(qint64(i)));
            items.append(qm::PlistValue(item));
            dictionary.insert(title, u"Type de document %1"_s.arg(i));
            dictionary.insert(tip, u"Ouvre les fichiers « %1 »"_s.arg(i));
        }
        source = dir.filePath(u"Info.plist"_s);
        dictionaryPath = dir.filePath(u"English-French.strings"_s);
        output = dir.filePath(u"out"_s);
        tree = qm::PlistValue(items);
        if (!qm::writeToFile(tree, source, true) || !qm::writeToStringsFile(dictionary, dictionaryPath, true)
            || !QDir().mkpath(output))
            qFatal("cannot write the fixture");
    }

    QTemporaryDir dir;
    QString source;
    QString dictionaryPath;
    QString output;
    qm::PlistValue tree;
};

Fixture &fixture(int texts)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture> &made = fixtures[texts];
    if (!made)
        made = std::make_unique<Fixture>(texts);
    return *made;
}

void BM_ParseOnly(benchmark::State &state)
{
    Fixture &files = fixture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::readPropertyListFile(files.source).ok());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadWithDictionary(benchmark::State &state)
{
    Fixture &files = fixture(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<qm::LocFile> file =
            qm::LocFile::initWithPath(files.source, files.dictionaryPath, {}, qm::FormatEnvironment());
        if (file->allEntries().size() != state.range(0))
            state.SkipWithError("wrong number of entries");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteTreeOnly(benchmark::State &state)
{
    Fixture &files = fixture(int(state.range(0)));
    const QString target = QDir(files.output).filePath(u"Tree.plist"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::writeToFile(files.tree, target, true).ok());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteLocalized(benchmark::State &state)
{
    Fixture &files = fixture(int(state.range(0)));
    std::unique_ptr<qm::LocFile> file =
        qm::LocFile::initWithPath(files.source, files.dictionaryPath, {}, qm::FormatEnvironment());
    for (auto _ : state) {
        if (!file->makeLocalizedFileAt(files.output).ok())
            state.SkipWithError("the write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TranslationIndex(benchmark::State &state)
{
    Fixture &files = fixture(int(state.range(0)));
    std::unique_ptr<qm::LocFile> file =
        qm::LocFile::initWithPath(files.source, files.dictionaryPath, {}, qm::FormatEnvironment());
    for (auto _ : state) {
        QStringList texts;
        benchmark::DoNotOptimize(qm::PlistFormat::translationsOfEntries(file->allEntries(), texts).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LocalizeTree(benchmark::State &state)
{
    Fixture &files = fixture(int(state.range(0)));
    std::unique_ptr<qm::LocFile> file =
        qm::LocFile::initWithPath(files.source, files.dictionaryPath, {}, qm::FormatEnvironment());
    QStringList texts;
    const qm::PlistFormat::Translations translations = qm::PlistFormat::translationsOfEntries(file->allEntries(), texts);
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::PlistFormat::localizedTree(files.tree, translations).ok());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadAndWrite(benchmark::State &state)
{
    Fixture &files = fixture(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<qm::LocFile> file =
            qm::LocFile::initWithPath(files.source, files.dictionaryPath, {}, qm::FormatEnvironment());
        if (!file->makeLocalizedFileAt(files.output).ok())
            state.SkipWithError("the write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ParseOnly)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWithDictionary)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTreeOnly)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLocalized)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslationIndex)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalizeTree)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWrite)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

QM_BENCHMARK_MAIN();
