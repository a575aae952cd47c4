#include "app/desktop/screenshots.h"

#include "document/windowactions.h"
#include "interface/dictbrowserwindow.h"
#include "interface/dictionarypanel.h"
#include "interface/documenttoolbar.h"
#include "interface/documentwindow.h"
#include "interface/preferencewindow.h"
#include "interface/toolbarcustomizedialog.h"
#include "engine/locfile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Lets queued selection changes and layouts settle, then paints.
bool save(QWidget *widget, const QString &path)
{
    // Handling one event can queue another, as when a selection changes a layout, hence several
    // rounds.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return widget->grab().save(path);
}

// Runs the event loop for a while: the panel's look-ups wait for typing to pause.
void wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass is limited to about 10 ms so that the clock is checked again soon; the wait can
    // run slightly over.
    while (!clock.hasExpired(ms))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The browser window the document window's Show Dictionary Browser opened, through the application.
QWidget *openDictionaryBrowser(DocumentWindow &window)
{
    QAction *show = window.action(u"actionShowDictionaryBrowser"_s);
    if (!show)
        return nullptr;
    show->trigger();
    QCoreApplication::processEvents();
    // Triggering the action returns no window, so the browser is looked up among the top-level
    // widgets. Hidden ones are skipped, and the first visible one is taken.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<DictBrowserWindow *>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

bool saveScreenshots(DocumentWindow &window, PreferenceWindow &preferences, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QDir into(folder);
    window.show();
    if (window.fileListModel().rowCount() > 0)
        window.fileTable()->selectRow(0);
    QCoreApplication::processEvents();
    window.entryTable()->selectRow(0);
    bool saved = save(window.window(), into.filePath(u"main-window.png"_s));

    // An interface file: its entries with the context line of the one selected, and the status line.
    for (int row = 0; row < window.fileListModel().rowCount(); ++row) {
        if (window.fileListModel().fileAt(row)->fileName().endsWith(u".xib"_s)) {
            window.fileTable()->selectRow(row);
            QCoreApplication::processEvents();
            window.entryTable()->selectRow(std::min(2, window.entryTable()->model()->rowCount() - 1));
            saved = save(window.window(), into.filePath(u"main-window-interface-file.png"_s)) && saved;
            break;
        }
    }

    // A search in every file: the hits per file and the matches highlighted in the table of the
    // file with the most.
    window.searchField()->setText(u"save"_s);
    wait(400);
    int mostHits = 0;
    for (int row = 1; row < window.fileListModel().rowCount(); ++row) {
        if (window.fileListModel().fileAt(row)->entries().size() > window.fileListModel().fileAt(mostHits)->entries().size())
            mostHits = row;
    }
    if (window.fileListModel().rowCount() > 0)
        window.fileTable()->selectRow(mostHits);
    wait(100);
    saved = save(window.window(), into.filePath(u"main-window-search.png"_s)) && saved;
    window.searchField()->clear();
    wait(400);
    if (window.fileListModel().rowCount() > 0)
        window.fileTable()->selectRow(0);

    ToolbarCustomizeDialog customize(window.actions().toolbar(), window.toolbar().itemIdentifiers(), window.window());
    customize.show();
    saved = save(&customize, into.filePath(u"customize-toolbar.png"_s)) && saved;
    customize.hide();

    preferences.showWindow();
    saved = save(preferences.window(), into.filePath(u"preferences.png"_s)) && saved;
    preferences.window()->hide();

    if (DictionaryPanel *panel = window.dictionaryPanel()) {
        if (auto *drawer = window.window()->findChild<QDockWidget *>(u"dictionaryDrawer"_s))
            drawer->show();
        panel->searchField()->setText(u"Save"_s);
        wait(300);
        saved = save(window.window(), into.filePath(u"main-window-dictionary-panel.png"_s)) && saved;
    } else {
        saved = false;
    }

    QWidget *browser = openDictionaryBrowser(window);
    saved = browser && save(browser, into.filePath(u"dictionary-browser.png"_s)) && saved;
    return saved;
}

} // namespace qm
