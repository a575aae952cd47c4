/*
 * Times two actions of a document window on a large string table: adding the file, and taking one
 * entry out of the shown list. Both write a generated file to a temporary folder and drive
 * WindowActions directly, with a scripted user interface in place of a real one. They run at
 * 10,000 and 100,000 entries and let the library choose the curve that fits, which shows whether
 * the cost grows faster than the table.
 */
#include "bench/benchsupport.h"
#include "document/addfiles.h"
#include "document/mydocument.h"
#include "document/userinterface.h"
#include "document/windowactions.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QByteArray stringsOf(qint64 count)
{
    QByteArray bytes;
    // An estimate: a line takes 33 bytes plus its number twice, 41 for 1234, so the buffer may
    // still grow.
    bytes.reserve(count * 40);
    for (qint64 i = 0; i < count; ++i)
        bytes += "\"Text number " + QByteArray::number(i) + "\" = \"Text number " + QByteArray::number(i) + "\";\n";
    return bytes;
}

// Adding one large string table while two document windows are open: every entry posts
// "LocEntryHasModified" to both, which must cost each window O(1).
void addLargeFileWithWindowsOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"Large.strings"_s);
    if (!qm::writeFileAtomically(source, stringsOf(state.range(0))))
        state.SkipWithError("cannot write the source");
    qm::UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    qm::registerDefaultsTable(defaults);
    qm::ScriptedUserInterface ui;
    qm::MyDocument other(defaults);
    // Stays open over all the passes as the second window, on a document without files.
    qm::WindowActions otherWindow(other, ui, defaults, {});
    for (auto _ : state) {
        qm::MyDocument document(defaults);
        qm::WindowActions window(document, ui, defaults, {});
        window.addFiles({source});
        // Runs the events that are still waiting after the add, so that their cost falls within
        // the measured pass.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(document.files().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(addLargeFileWithWindowsOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The entry table of a large file in a document window: selecting the file fills it, an entry
// selected, marked done and hidden leaves it.
void removeOneShownEntry(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"Large.strings"_s);
    if (!qm::writeFileAtomically(source, stringsOf(state.range(0))))
        state.SkipWithError("cannot write the source");
    qm::UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    defaults.registerDefaults({{u"BaseLanguage"_s, 1}, {u"TargetLanguage"_s, 2}});
    qm::ScriptedUserInterface ui;
    qm::MyDocument document(defaults);
    qm::WindowActions window(document, ui, defaults, {});
    window.addFiles({source});
    QCoreApplication::processEvents();
    qm::LocFile &file = *document.files().front();
    const int middle = int(state.range(0) / 2);
    for (auto _ : state) {
        // Clearing the selection first makes choosing file 0 a real change in each pass, not a
        // repeat of what the last pass left selected.
        window.filesArrayController().setSelectionIndexes({});
        window.filesArrayController().setSelectionIndex(0);
        window.entryTableModel().selection().selectRow(middle);
        // The entry is looked up with the same index as the selected row, so the table must show
        // the entries in the order of file.entries().
        window.removeCurrentEntryFromSearchResult(file.entries().at(middle));
        state.PauseTiming();
        // Puts the full list back, untimed, so that each pass starts with the same number of
        // entries and finds the same one in the middle.
        file.setEntries(file.allEntries());
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(removeOneShownEntry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

QM_BENCHMARK_MAIN()
