#include "bench/benchsupport.h"
#include "document/mydocument.h"
#include "document/xliffexchange.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/xliffdocument.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QTemporaryDir>

#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr int kEntriesPerFile = 5000;

// A French project of strings files with `entries` entries in all, every third one done.
struct Project {
    // Members are destroyed in reverse order: the document goes before the defaults it was given,
    // and the folder goes last.
    QTemporaryDir dir;
    std::unique_ptr<qm::UserDefaults> defaults;
    std::unique_ptr<qm::MyDocument> document;

    explicit Project(int entries)
    {
        defaults = std::make_unique<qm::UserDefaults>(dir.filePath(u"defaults.ini"_s));
        qm::registerDefaultsTable(*defaults);
        document = std::make_unique<qm::MyDocument>(*defaults);
        document->setLocLangFrom(1);
        document->setLocLangTo(3);
        // Whole files only: 25000 entries give 5 files, and a remainder below kEntriesPerFile is
        // dropped.
        for (int f = 0; f < entries / kEntriesPerFile; ++f) {
            QByteArray text;
            // The key numbers run on across the files, so file 2 starts at "item.10000" and no key
            // occurs twice in the project.
            for (int e = 0; e < kEntriesPerFile; ++e)
                text += "/* Menu item " + QByteArray::number(e) + " */\n\"item." + QByteArray::number(f * kEntriesPerFile + e)
                        + "\" = \"Open \\\"item\\\" number " + QByteArray::number(e) + "\";\n";
            const QString path = dir.filePath(u"Sample.app/Contents/Resources/English.lproj/File%1.strings"_s.arg(f));
            (void)qm::createFolderAtPath(dir.filePath(u"Sample.app/Contents/Resources/English.lproj"_s));
            (void)qm::writeFileAtomically(path, text);
            std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(path, {}, {}, {});
            for (qsizetype e = 0; e < file->allEntries().size(); e += 3)
                file->allEntries().at(e)->setCheck(true);
            document->appendFile(std::move(file));
        }
    }
};

Project &project(int entries)
{
    static std::map<int, std::unique_ptr<Project>> shared;
    // A new size gets an empty pointer in the map, and the reference lets the assignment below
    // fill that same slot.
    std::unique_ptr<Project> &one = shared[entries];
    if (!one)
        one = std::make_unique<Project>(entries);
    return *one;
}

// The project's XLIFF with every unit translated by `prefix` and marked final.
QByteArray translatedXliff(const qm::MyDocument &document, const QString &prefix)
{
    qm::XliffDocument xliff = qm::xliffForDocument(document, u"bench"_s);
    for (qm::XliffFile &file : xliff.files) {
        for (qm::XliffUnit &unit : file.units) {
            unit.target = prefix + unit.source;
            unit.state = u"translated"_s;
        }
    }
    return *qm::xliffData(xliff);
}

// From the document to the bytes of the file.
void exportXliff(benchmark::State &state)
{
    Project &p = project(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const qm::Result<QByteArray> data = qm::xliffData(qm::xliffForDocument(*p.document, u"bench"_s));
        bytes = data->size();
        benchmark::DoNotOptimize(data->data());
    }
    state.counters["bytes"] = double(bytes);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(exportXliff)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The reading alone, the part of an import that does not depend on the project.
void readXliff(benchmark::State &state)
{
    Project &p = project(int(state.range(0)));
    const QByteArray bytes = translatedXliff(*p.document, u"FR "_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::readXliff(bytes).ok());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(readXliff)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// From the bytes of the file to the entries, every one of them changed each time.
void importXliff(benchmark::State &state)
{
    Project &p = project(int(state.range(0)));
    const QByteArray first = translatedXliff(*p.document, u"FR "_s);
    const QByteArray second = translatedXliff(*p.document, u"FR2 "_s);
    bool useFirst = true;
    int updated = 0;
    for (auto _ : state) {
        const qm::Result<qm::XliffDocument> read = qm::readXliff(useFirst ? first : second);
        const qm::Result<qm::XliffImportSummary> summary = qm::importXliff(*p.document, *read);
        updated = summary ? summary->updated : -1;
        useFirst = !useFirst;
    }
    state.counters["updated"] = updated;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(importXliff)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

QM_BENCHMARK_MAIN()
