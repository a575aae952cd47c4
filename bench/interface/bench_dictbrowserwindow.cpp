#include "bench/interface/windowbenchmarks.h"
#include "dictionary/dictcontroller.h"
#include "dictionary/dictwindowcontroller.h"
#include "interface/dictbrowserwindow.h"
#include "interface/dictionarypanel.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int pairCount = 1'000'000;

// A million short interface texts and their translations, a third of them accented.
struct MillionPairFile {
    QTemporaryDir dir;
    QString path = dir.filePath(u"English-French.strings"_s);
    bool written = false;
    MillionPairFile()
    {
        static const char *const keys[] = {"Open", "Save", "Document", "Window", "Preferences", "Close"};
        static const char *const values[] = {"Ouvrir", "Enregistrer", "Fenêtre", "Préférences", "Fermer le document",
                                             "Élément"};
        QByteArray text;
        text.reserve(pairCount * 48);
        for (int i = 0; i < pairCount; ++i) {
            const QByteArray number = QByteArray::number(i);
            text += "\"" + QByteArray(keys[i % 6]) + ' ' + number + "\" = \"" + QByteArray(values[(i / 6) % 6])
                    + " n°" + number + "\";\n";
        }
        written = qm::writeFileAtomically(path, text).ok();
    }
};

MillionPairFile &file()
{
    static MillionPairFile made;
    return made;
}

qm::UserDefaults &defaults()
{
    static QTemporaryDir dir;
    static qm::UserDefaults made(dir.filePath(u"defaults.ini"_s));
    return made;
}

// The windows that several runs share; they go before the application object does.
std::unique_ptr<qm::DictWindowController> s_browser;
std::unique_ptr<qm::DictBrowserWindow> s_window;
std::unique_ptr<qm::DictionaryPanel> s_panel;

// Shown and painted once, as the user first sees it.
void showAndPaint(QWidget &window, QTableView *table)
{
    window.show();
    QCoreApplication::processEvents();
    table->viewport()->repaint();
}

// From the request to a painted window: the file read into a browser, the window laid out from its
// resource, the table over the million rows.
void BM_OpenMillionPairBrowserWindow(benchmark::State &state)
{
    if (!file().written) {
        state.SkipWithError("cannot write the dictionary file");
        return;
    }
    for (auto _ : state) {
        auto browser = std::make_unique<qm::DictWindowController>(file().path, std::nullopt);
        auto window = std::make_unique<qm::DictBrowserWindow>(browser.get(), defaults(), QStringList{u"app"_s});
        showAndPaint(*window, window->table());
        benchmark::DoNotOptimize(window->table()->model()->rowCount());
        state.PauseTiming();
        window.reset();
        browser.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMillionPairBrowserWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One keystroke in the browser's search field: the filter over the million pairs, the table reset
// and repainted. The list is folded once before, as the first keystroke after a load does.
void BM_BrowserSearchKeystroke(benchmark::State &state, const QString &typed)
{
    if (!s_window) {
        s_browser = std::make_unique<qm::DictWindowController>(file().path, std::nullopt);
        s_window = std::make_unique<qm::DictBrowserWindow>(s_browser.get(), defaults(), QStringList{u"app"_s});
        showAndPaint(*s_window, s_window->table());
        s_window->searchField()->setText(u"x"_s);
        emit s_window->searchField()->returnPressed();
    }
    qm::DictBrowserWindow *window = s_window.get();
    QLineEdit *search = window->searchField();
    for (auto _ : state) {
        state.PauseTiming();
        search->setText(typed.left(typed.size() - 1));
        emit search->returnPressed();
        state.ResumeTiming();
        search->setText(typed);
        emit search->returnPressed();
        window->table()->viewport()->repaint();
    }
    state.counters["shown"] = double(window->table()->model()->rowCount());
}
BENCHMARK_CAPTURE(BM_BrowserSearchKeystroke, firstLetter, u"f"_s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BrowserSearchKeystroke, word, u"fenetre"_s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BrowserSearchKeystroke, number, u"n°99999"_s)->Unit(benchmark::kMillisecond)->UseRealTime();

// The panel of a document window: load of the million pairs, then one look-up of the editor's text.
void BM_OpenMillionPairPanel(benchmark::State &state)
{
    for (auto _ : state) {
        qm::DictionaryPanel panel;
        panel.setPath(file().path);
        showAndPaint(panel, panel.table());
        benchmark::DoNotOptimize(panel.table()->model()->rowCount());
        state.PauseTiming();
        panel.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMillionPairPanel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PanelLookupOfTypedText(benchmark::State &state, const QString &typed)
{
    if (!s_panel) {
        s_panel = std::make_unique<qm::DictionaryPanel>();
        s_panel->setPath(file().path);
        showAndPaint(*s_panel, s_panel->table());
        s_panel->controller()->lookupDictionaryWithText(u"x"_s);
    }
    qm::DictionaryPanel *panel = s_panel.get();
    for (auto _ : state) {
        panel->controller()->lookupDictionaryWithText(typed);
        panel->table()->viewport()->repaint();
        state.PauseTiming();
        panel->controller()->lookupDictionaryWithText(QString());
        state.ResumeTiming();
    }
    state.counters["completions"] = double(panel->completions(typed).size());
}
BENCHMARK_CAPTURE(BM_PanelLookupOfTypedText, firstLetter, u"O"_s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PanelLookupOfTypedText, word, u"Ouvrir n°12"_s)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv, [] {
        s_panel.reset();
        s_window.reset();
        s_browser.reset();
    });
}
