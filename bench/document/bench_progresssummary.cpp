#include "bench/benchsupport.h"
#include "document/progresssummary.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kEntriesPerFile = 5000;

// Files of `entries` entries in all, every third one done.
std::vector<std::unique_ptr<qm::LocFile>> &files(int entries)
{
    static QTemporaryDir dir;
    static std::map<int, std::vector<std::unique_ptr<qm::LocFile>>> shared;
    std::vector<std::unique_ptr<qm::LocFile>> &made = shared[entries];
    if (!made.empty())
        return made;
    (void)qm::createFolderAtPath(dir.filePath(u"English.lproj"_s));
    for (int f = 0; f < entries / kEntriesPerFile; ++f) {
        QByteArray text;
        for (int e = 0; e < kEntriesPerFile; ++e)
            text += "\"item." + QByteArray::number(f * kEntriesPerFile + e) + "\" = \"Open number " + QByteArray::number(e) + "\";\n";
        const QString path = dir.filePath(u"English.lproj/File%1-%2.strings"_s.arg(entries).arg(f));
        (void)qm::writeFileAtomically(path, text);
        std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(path, {}, {}, {});
        for (qsizetype e = 0; e < file->allEntries().size(); e += 3)
            file->allEntries().at(e)->setCheck(true);
        made.push_back(std::move(file));
    }
    return made;
}

// The window's status line, counted again after a change of entries: once per turn of the event
// loop while the translator types.
void statusLine(benchmark::State &state)
{
    const std::vector<std::unique_ptr<qm::LocFile>> &all = files(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::progressSummary(all.front().get(), all));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(statusLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

} // namespace

QM_BENCHMARK_MAIN()
