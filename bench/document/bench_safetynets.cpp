#include "bench/benchsupport.h"
#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionaryfile.h"
#include "document/autosavedriver.h"
#include "document/mydocument.h"
#include "document/projectfileguard.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 20;
constexpr int kEntriesPerFile = 5000; // 100,000 entries in all
constexpr int kDictionaryPairs = 100000;

// A project of 20 strings files, edited, followed by an autosave driver whose timer is off.
struct Project {
    QTemporaryDir dir;
    std::unique_ptr<qm::UserDefaults> defaults;
    std::unique_ptr<qm::MyDocument> document;
    std::unique_ptr<qm::AutosaveDriver> driver;

    Project()
    {
        defaults = std::make_unique<qm::UserDefaults>(dir.filePath(u"defaults.ini"_s));
        qm::registerDefaultsTable(*defaults);
        defaults->setValue(qm::settings::autosaveInterval, 0);
        document = std::make_unique<qm::MyDocument>(*defaults);
        for (int f = 0; f < kFiles; ++f) {
            QByteArray text;
            for (int e = 0; e < kEntriesPerFile; ++e)
                text += "/* Menu item " + QByteArray::number(e) + " */\n\"Item " + QByteArray::number(f * kEntriesPerFile + e)
                        + "\" = \"Élément numéro " + QByteArray::number(e) + "\";\n";
            const QString path = dir.filePath(u"File%1.strings"_s.arg(f));
            (void)qm::writeFileAtomically(path, text);
            document->appendFile(qm::LocFile::initWithPath(path, {}, {}, {}));
        }
        document->update();
        driver = std::make_unique<qm::AutosaveDriver>(*defaults, qm::RecoveryStore(dir.filePath(u"Recovery"_s)));
        driver->addDocument(document.get(), [] { return QString(); });
    }
};

Project &project()
{
    static Project shared;
    return shared;
}

// Each tick after an edit: the project's bytes, their digest and the atomic write of the recovery file.
void autosaveAfterAnEdit(benchmark::State &state)
{
    Project &p = project();
    int n = 0;
    for (auto _ : state) {
        p.document->setTitle(u"Edit %1"_s.arg(++n));
        p.driver->autosaveNow();
    }
}
BENCHMARK(autosaveAfterAnEdit)->Unit(benchmark::kMillisecond);

// A tick with nothing new: the bytes and their digest, no write.
void autosaveUnchanged(benchmark::State &state)
{
    Project &p = project();
    p.driver->autosaveNow();
    for (auto _ : state)
        p.driver->autosaveNow();
}
BENCHMARK(autosaveUnchanged)->Unit(benchmark::kMillisecond);

// The check before a save of the project file.
void changedOnDiskCheck(benchmark::State &state)
{
    Project &p = project();
    const QString path = p.dir.filePath(u"Job.qmproj"_s);
    (void)p.document->writeToFile(path);
    qm::ProjectFileGuard guard;
    guard.remember(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(guard.isChangedOnDisk());
    state.counters["bytes"] = double(qm::readFile(path).toOptional().value_or(QByteArray()).size());
}
BENCHMARK(changedOnDiskCheck)->Unit(benchmark::kMillisecond);

// A dictionary write with its backup: read and compare the old file, copy it, prune, write the new one.
void dictionaryWriteWithBackup(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"English-French.strings"_s);
    QByteArray versions[2];
    for (int v = 0; v < 2; ++v) {
        for (int i = 0; i < kDictionaryPairs; ++i)
            versions[v] += "\"Word " + QByteArray::number(i) + "\" = \"Mot " + QByteArray::number(i + v) + "\";\n";
    }
    (void)qm::writeFileAtomically(path, versions[1]);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::writeDictionaryFile(path, versions[n++ % 2]).ok());
    state.counters["bytes"] = double(versions[0].size());
}
BENCHMARK(dictionaryWriteWithBackup)->Unit(benchmark::kMillisecond);

// The same write without a backup, for comparison.
void dictionaryWriteAlone(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"English-French.strings"_s);
    QByteArray bytes;
    for (int i = 0; i < kDictionaryPairs; ++i)
        bytes += "\"Word " + QByteArray::number(i) + "\" = \"Mot " + QByteArray::number(i) + "\";\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::writeFileAtomically(path, bytes).ok());
}
BENCHMARK(dictionaryWriteAlone)->Unit(benchmark::kMillisecond);

} // namespace

QM_BENCHMARK_MAIN()
