#include "bench/interface/openwindow.h"
#include "bench/interface/windowbenchmarks.h"
#include "document/mydocument.h"
#include "document/userinterface.h"
#include "document/windowactions.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/documentwindow.h"
#include "interface/entrypanel.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QAction>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

constexpr int kEntries = 100'000;

// A document window showing one strings file of 100,000 translated entries, one in ten of them
// with a specifier that does not match its base text.
struct OpenProject : OpenWindow {
    OpenProject()
        : OpenWindow(text(), translate)
    {
    }
    static QString text()
    {
        QString text;
        text.reserve(kEntries * 60);
        for (int i = 0; i < kEntries; ++i)
            text += u"\"k%1\" = \"Menu %1 holds %d items\";\n"_s.arg(i);
        return text;
    }
    static void translate(LocFile &file)
    {
        for (qsizetype i = 0; i < file.allEntries().size(); ++i) {
            const QString translation = i % 10 == 0 ? u"%@ éléments dans le menu %1"_s : u"%d éléments dans le menu %1"_s;
            file.allEntries().at(i)->setLocalizedWord(translation.arg(i));
        }
    }
};

std::unique_ptr<OpenProject> g_project;

OpenProject &project()
{
    if (!g_project)
        g_project = std::make_unique<OpenProject>();
    return *g_project;
}

// A repaint of the visible rows once their marks are known: what scrolling and typing cost.
void BM_RepaintWithMarks(benchmark::State &state)
{
    OpenProject &open = project();
    open.window->entryTable()->viewport()->repaint();
    for (auto _ : state)
        open.window->entryTable()->viewport()->repaint();
}
BENCHMARK(BM_RepaintWithMarks)->Unit(benchmark::kMillisecond);

// The marks of every row after the file's list changed: each entry checked once.
void BM_MarksOfEveryRowAfterAReset(benchmark::State &state)
{
    OpenProject &open = project();
    EntryTableModel &model = open.window->entryPanel().model();
    LocFile *file = model.file();
    for (auto _ : state) {
        model.setFile(nullptr);
        model.setFile(file);
        int marked = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            marked += model.index(row, EntryTableModel::TranslationColumn).data(EntryTableModel::ProblemRole).toInt() != 0;
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_MarksOfEveryRowAfterAReset)->Unit(benchmark::kMillisecond);

// The menu switch on and off: the file narrowed to its 10,000 problems, then shown whole again.
void BM_ShowOnlyProblemsOnAndOff(benchmark::State &state)
{
    OpenProject &open = project();
    QAction *problemsOnly = open.window->action(u"actionShowProblemsOnly"_s);
    for (auto _ : state) {
        problemsOnly->setChecked(true);
        state.counters["shown"] = open.window->entryPanel().model().rowCount();
        problemsOnly->setChecked(false);
    }
}
BENCHMARK(BM_ShowOnlyProblemsOnAndOff)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv, [] {
        g_project.reset();
    });
}
