#include "bench/interface/openwindow.h"
#include "bench/interface/windowbenchmarks.h"
#include "document/mydocument.h"
#include "document/userinterface.h"
#include "document/windowactions.h"
#include "engine/localizedstrings.h"
#include "engine/locfile.h"
#include "interface/documentwindow.h"
#include "interface/entrypanel.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

constexpr int kEntries = 100'000;

// A document window showing one strings file of 100,000 entries, as a translator has it open.
struct OpenProject : OpenWindow {
    OpenProject()
        : OpenWindow(text())
    {
    }
    static QString text()
    {
        QString text;
        text.reserve(kEntries * 40);
        for (int i = 0; i < kEntries; ++i)
            text += u"/* item %1 */\n\"Menu item number %1\" = \"Élément de menu %1\";\n"_s.arg(i);
        return text;
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<OpenProject> g_project;

OpenProject &project()
{
    if (!g_project)
        g_project = std::make_unique<OpenProject>();
    return *g_project;
}

// One keystroke of a search: every file filters its entries, the table takes the new list and
// paints every visible row.
void BM_SearchKeystrokeAndRepaint(benchmark::State &state)
{
    OpenProject &open = project();
    const QStringList typed = {u"m"_s, u"me"_s, u"men"_s, u"menu"_s, u"menu item number 1"_s, u"menu item number 12"_s,
                               u"menu item number 123"_s, u"menu item number 12"_s, u"menu item number 1"_s, u""_s};
    qsizetype i = 0;
    for (auto _ : state) {
        open.window->actions().search(typed.at(i++ % typed.size()));
        open.window->entryTable()->viewport()->repaint();
    }
    state.counters["rows"] = open.window->entryPanel().model().rowCount();
}
BENCHMARK(BM_SearchKeystrokeAndRepaint)->Unit(benchmark::kMillisecond);

// A search that keeps every entry: the worst case of the list the table takes.
void BM_SearchMatchingEverything(benchmark::State &state)
{
    OpenProject &open = project();
    for (auto _ : state) {
        open.window->actions().search(u"item"_s);
        open.window->entryTable()->viewport()->repaint();
    }
    state.counters["rows"] = open.window->entryPanel().model().rowCount();
}
BENCHMARK(BM_SearchMatchingEverything)->Unit(benchmark::kMillisecond);

// The file's own filter alone, with no window listening: what the window adds is the rest.
void BM_FileFilterOnly(benchmark::State &state)
{
    OpenProject &open = project();
    FormatEnvironment environment;
    environment.plistHeader = plistHeader();
    const std::unique_ptr<LocFile> file =
        LocFile::initWithPath(open.window->document().files().front()->path(), {}, {}, environment);
    for (auto _ : state)
        file->searchEntryWithKey(u"item"_s);
    state.counters["rows"] = double(file->entries().size());
}
BENCHMARK(BM_FileFilterOnly)->Unit(benchmark::kMillisecond);

// Scrolling: one page down and a full paint of the visible rows.
void BM_ScrollAndRepaint(benchmark::State &state)
{
    OpenProject &open = project();
    open.window->actions().search(QString());
    QAbstractItemView *table = open.window->entryTable();
    int row = 0;
    for (auto _ : state) {
        row = (row + 40) % kEntries;
        table->scrollTo(table->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        table->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv, [] {
        g_project.reset();
    });
}
