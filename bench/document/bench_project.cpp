/*
 * Times saving and loading a project of 100,000 entries, in memory and to a file. The one Project
 * is built on the first call of project() and shared by all the benchmarks, which leave its
 * entries alone. Its constructor also keeps the serialized bytes, which loadProject uses as its
 * input.
 */
#include "bench/benchsupport.h"
#include "document/mydocument.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 20;
constexpr int kEntriesPerFile = 5000; // 100,000 entries in all

// A project of 20 strings files, every third entry done.
struct Project {
    QTemporaryDir dir;
    // Declared before the document and so destroyed after it, since the document is constructed
    // from these defaults.
    std::unique_ptr<qm::UserDefaults> defaults;
    std::unique_ptr<qm::MyDocument> document;
    QByteArray data;

    Project()
    {
        defaults = std::make_unique<qm::UserDefaults>(dir.filePath(u"defaults.ini"_s));
        qm::registerDefaultsTable(*defaults);
        document = std::make_unique<qm::MyDocument>(*defaults);
        for (int f = 0; f < kFiles; ++f) {
            QByteArray text;
            // The keys are numbered across the files, with file 1 starting at "Item 5000", while
            // the values start again at 0 in each file.
            for (int e = 0; e < kEntriesPerFile; ++e)
                text += "/* Menu item " + QByteArray::number(e) + " */\n\"Item " + QByteArray::number(f * kEntriesPerFile + e)
                        + "\" = \"Élément numéro " + QByteArray::number(e) + "\";\n";
            const QString path = dir.filePath(u"File%1.strings"_s.arg(f));
            (void)qm::writeFileAtomically(path, text);
            std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(path, {}, {}, {});
            for (qsizetype e = 0; e < file->allEntries().size(); e += 3)
                file->allEntries().at(e)->setCheck(true);
            document->appendFile(std::move(file));
        }
        // Taken only after the last file is appended, so that the bytes cover the whole project.
        data = document->dataRepresentationOfType({});
    }
};

Project &project()
{
    static Project shared;
    return shared;
}

void saveProject(benchmark::State &state)
{
    Project &p = project();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.document->dataRepresentationOfType({}));
    // The size comes from the bytes kept at setup, not from the timed saves.
    state.counters["bytes"] = double(p.data.size());
}
BENCHMARK(saveProject)->Unit(benchmark::kMillisecond);

void saveProjectToFile(benchmark::State &state)
{
    Project &p = project();
    // Each pass writes to this same path, so after the first one an existing file is replaced.
    const QString path = p.dir.filePath(u"project.qmproj"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.document->writeToFile(path).ok());
}
BENCHMARK(saveProjectToFile)->Unit(benchmark::kMillisecond);

void loadProject(benchmark::State &state)
{
    Project &p = project();
    for (auto _ : state) {
        qm::MyDocument document(*p.defaults);
        const bool loaded = document.loadDataRepresentation(p.data, {}).ok();
        // The file count is checked too, so that a load that succeeds with files missing is not
        // reported as a timing.
        if (!loaded || document.files().size() != size_t(kFiles))
            state.SkipWithError("the project did not load");
        benchmark::DoNotOptimize(document.files().data());
    }
}
BENCHMARK(loadProject)->Unit(benchmark::kMillisecond);

} // namespace

QM_BENCHMARK_MAIN()
