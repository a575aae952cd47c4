#include "bench/interface/openwindow.h"
#include "bench/interface/windowbenchmarks.h"
#include "document/mydocument.h"
#include "document/windowactions.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/documentwindow.h"
#include "interface/entrypanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTextEdit>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

constexpr int kEntries = 100'000;
constexpr int kFiles = 100;

QString stringsText(int entries, int first = 0)
{
    QString text;
    text.reserve(entries * 60);
    for (int i = first; i < first + entries; ++i)
        text += u"/* item %1 */\n\"Menu item number %1\" = \"Menu item number %1\";\n"_s.arg(i);
    return text;
}

// A window on one file of 100,000 entries, an entry in the middle of it selected and the
// translation editor focused, as a translator has it while typing.
struct TypingWindow : OpenWindow {
    TypingWindow()
        : OpenWindow(stringsText(kEntries))
    {
        window->entryTable()->selectRow(kEntries / 2);
        window->entryField()->setFocus();
        QCoreApplication::processEvents();
    }
};

// A window on 100 files of 1,000 entries each, every entry done but the first of the first file
// and the last of the last: each step to the next unfinished entry walks the whole project and
// changes the file shown.
struct ProjectOf100Files {
    ProjectOf100Files()
        : defaults(folder.filePath(u"settings.ini"_s))
    {
        auto document = std::make_unique<MyDocument>(defaults);
        FormatEnvironment environment;
        environment.plistHeader = plistHeader();
        const int perFile = kEntries / kFiles;
        for (int at = 0; at < kFiles; ++at) {
            const QString path = folder.filePath(u"File%1.strings"_s.arg(at, 3, 10, QChar(u'0')));
            (void)writeFileAtomically(path, stringsText(perFile, at * perFile).toUtf8());
            std::unique_ptr<LocFile> file = LocFile::initWithPath(path, {}, {}, environment);
            for (LocEntry *entry : file->allEntries())
                entry->setCheck(true);
            if (at == 0)
                file->allEntries().constFirst()->setCheck(false);
            if (at == kFiles - 1)
                file->allEntries().constLast()->setCheck(false);
            document->appendFile(std::move(file));
        }
        window = std::make_unique<DocumentWindow>(std::move(document), QString(), defaults, dialogs, QStringList());
        window->window()->resize(1200, 800);
        window->show();
        window->fileTable()->selectRow(0);
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    UserDefaults defaults;
    ScriptedUserInterface dialogs;
    std::unique_ptr<DocumentWindow> window;
};

// Made on first use, gone before the application object.
std::unique_ptr<TypingWindow> g_typing;
std::unique_ptr<ProjectOf100Files> g_project;

void pressKey(QWidget *target, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// One key typed into the translation editor of the 100,000-entry file: the document's undoable
// edit, the entry's row, the status, the dictionary panel's look-up, then the editor and the
// table painted.
void BM_TypingKeystrokeToRepaint(benchmark::State &state)
{
    if (!g_typing)
        g_typing = std::make_unique<TypingWindow>();
    QTextEdit *editor = g_typing->window->entryField();
    QTableView *table = g_typing->window->entryTable();
    bool erase = false;
    for (auto _ : state) {
        if (erase)
            pressKey(editor, Qt::Key_Backspace, QString());
        else
            pressKey(editor, Qt::Key_X, u"x"_s);
        erase = !erase;
        editor->viewport()->repaint();
        table->viewport()->repaint();
    }
    // The keys reached the entry: its typing is a step of the document's undo.
    if (g_typing->window->document().undoStack().count() == 0)
        state.SkipWithError("the keys typed nothing");
    state.counters["rows"] = g_typing->window->entryPanel().model().rowCount();
}
BENCHMARK(BM_TypingKeystrokeToRepaint)->Unit(benchmark::kMillisecond);

// Next unfinished entry, from the first file's to the last file's and back round, with the table
// of the file it lands in painted.
void BM_NextUnfinishedAcross100Files(benchmark::State &state)
{
    if (!g_project)
        g_project = std::make_unique<ProjectOf100Files>();
    WindowActions &actions = g_project->window->actions();
    QTableView *table = g_project->window->entryTable();
    for (auto _ : state) {
        if (!actions.nextUnfinishedEntry())
            state.SkipWithError("no unfinished entry found");
        table->viewport()->repaint();
    }
    state.counters["files"] = kFiles;
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_NextUnfinishedAcross100Files)->Unit(benchmark::kMillisecond);

// The undo of one step that gave all 100,000 entries of the shown file a translation (the step
// a pre-translation pushes), with the window showing the file; then its redo, untimed.
void BM_UndoOfA100000EntryPretranslation(benchmark::State &state)
{
    if (!g_typing)
        g_typing = std::make_unique<TypingWindow>();
    MyDocument &document = g_typing->window->document();
    const QList<LocEntry *> entries = document.files().front()->allEntries();
    document.editEntries(u"Pre-translate"_s, entries,
                         [](LocEntry &entry) {
                             entry.setLocalizedText(u"Élément "_s + wordText(entry.baseText()));
                             entry.setCheck(false); // left for the translator's review
                         });
    QTableView *table = g_typing->window->entryTable();
    for (auto _ : state) {
        document.undoStack().undo();
        table->viewport()->repaint();
        state.PauseTiming();
        document.undoStack().redo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries.size());
}
BENCHMARK(BM_UndoOfA100000EntryPretranslation)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv, [] {
        g_typing.reset();
        g_project.reset();
    });
}
