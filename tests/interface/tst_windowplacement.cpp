/*
 * Opens windows for real and measures where they land, against the screen for the main window and
 * against the main window for preferences, alerts and the dictionary browser. The tests wait until
 * a window is exposed before reading its geometry, and those about a second window first make the
 * main window active. Positions are compared by the distance between centres, with some pixels of
 * slack. The first test also follows the file selection through adding files, saving and
 * reopening.
 */
#include "dictionary/dictwindowcontroller.h"
#include "document/languagetable.h"
#include "document/mydocument.h"
#include "document/windowactions.h"
#include "engine/locfile.h"
#include "interface/dictbrowserwindow.h"
#include "interface/dictbrowserwindowkeeper.h"
#include "interface/entrypanel.h"
#include "interface/preferencewindow.h"
#include "interface/qtuserinterface.h"
#include "tests/interface/desktoptesting.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

// How far the middle of one window is from the middle of another.
int offCentre(const QWidget *window, const QWidget *over)
{
    // The distance is the horizontal plus the vertical offset, not the straight line: centres at
    // (500, 400) and (510, 425) are 10 + 25 = 35 apart, which still passes a limit of 40. Frame
    // geometry counts the title bar and borders in.
    return (window->frameGeometry().center() - over->frameGeometry().center()).manhattanLength();
}

} // namespace

// Where windows first appear and what they show: the main window large and filled, the
// preferences and the dictionary browser over it.
class WindowPlacementTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;

private slots:
    void init()
    {
        desktoptest::startFrenchDesktop(m_folder, m_desktop);
    }
    void cleanup()
    {
        desktoptest::stopDesktop(m_folder, m_desktop);
    }

    // Without a saved frame: two thirds of the screen, in its middle; a project with files shows
    // its first file's entries at once.
    void theFirstWindowIsLargeAndShowsTheFirstFile()
    {
        const QString bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), bundle));
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        // The available area leaves out space taken by panels and docks, so the two thirds are of
        // what a window can really use.
        const QRect area = window->window()->screen()->availableGeometry();
        const QSize size = window->window()->size();
        // On an area 1920 pixels wide the target is 1280, and widths from 1278 to 1282 pass.
        QVERIFY2(qAbs(size.width() - area.width() * 2 / 3) <= 2, qPrintable(QString::number(size.width())));
        QVERIFY2(qAbs(size.height() - area.height() * 2 / 3) <= 2, qPrintable(QString::number(size.height())));
        QVERIFY((window->window()->geometry().center() - area.center()).manhattanLength() < 40);

        // Adding files asks two questions, so both answers are set before the action is triggered.
        // The same bundle serves as the previous version too.
        m_desktop->dialogs.answer(Question::ChooseFilesToAdd, bundle);
        m_desktop->dialogs.answer(Question::ChoosePreviousVersion, bundle);
        window->action(u"actionAddFile"_s)->trigger();
        QTRY_VERIFY(!window->document().files().empty());
        // The test selects nothing itself; row 0 has to become selected as a result of adding the
        // files.
        QTRY_COMPARE(window->filesArrayController().selectionIndexes(), QList<qsizetype>{0});
        QCOMPARE(window->entryPanel().model().file(), window->fileListModel().fileAt(0));
        QVERIFY(window->entryTable()->model()->rowCount() > 0);

        m_desktop->dialogs.answer(Question::ChooseSaveLocation, m_folder->filePath(u"Project"_s));
        QVERIFY(window->save());
        // The path is taken from the window after saving, not from the answer given above, so the
        // reopening uses whatever name the document really got.
        const QString path = window->filePath();
        // Moving the first controller out keeps it, and what it owns, alive until the test ends,
        // while leaving the desktop's pointer null. makeDocuments() therefore has to run before
        // documents is used again.
        const std::unique_ptr<DocumentController> firstRun = std::move(m_desktop->documents);
        m_desktop->makeDocuments();
        DocumentWindow *reopened = m_desktop->documents->openDocument(path);
        QVERIFY(reopened);
        QCOMPARE(reopened->filesArrayController().selectionIndexes(), QList<qsizetype>{0});
        QVERIFY(reopened->entryTable()->model()->rowCount() > 0);
    }

    // Preferences open over the window they were asked from, and close with their button.
    void preferencesOpenOverTheWindowAndCloseWithTheirButton()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        // Neither the constructor of the preferences nor showWindow() is told about this window;
        // being the active one is what links it to them.
        QApplication::setActiveWindow(window->window());
        QTRY_COMPARE(QApplication::activeWindow(), window->window());
        PreferenceWindow preferences(m_desktop->defaults);
        preferences.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(preferences.window()));
        QVERIFY2(offCentre(preferences.window(), window->window()) < 40,
                 qPrintable(QString::number(offCentre(preferences.window(), window->window()))));
        auto *buttons = preferences.window()->findChild<QDialogButtonBox *>(u"preferenceButtons"_s);
        QVERIFY(buttons);
        QPushButton *close = buttons->button(QDialogButtonBox::Close);
        QVERIFY(close && close->isVisible());
        QCOMPARE(close->text(), u"Close"_s);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!preferences.window()->isVisible());
    }

    // An alert asked for a window's document opens over that window.
    void alertsOpenOverTheActiveWindow()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        QApplication::setActiveWindow(window->window());
        QTRY_COMPARE(QApplication::activeWindow(), window->window());
        QtUserInterface ui;
        // Both are declared before the timer, so they outlive the callback that writes to them by
        // reference. A distance still at -1 afterwards means that no box was seen.
        const QWidget *parent = nullptr;
        int distance = -1;
        QTimer poll;
        // runAlert() does not return until the box is answered, so the box is examined and clicked
        // from a timer that fires inside its event loop. The timer has to be running before the
        // call.
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            parent = box->parentWidget();
            // Measured before the click, since the click closes the box.
            distance = offCentre(box, window->window());
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        poll.start(20);
        AlertRequest request(Question::ReportExport);
        request.title = u"1 localized file was written"_s;
        QCOMPARE(ui.runAlert(request), int(AlertRequest::DefaultReturn));
        QCOMPARE(parent, window->window());
        QVERIFY2(distance >= 0 && distance < 60, qPrintable(QString::number(distance)));
    }

    void theDictionaryBrowserOpensOverTheWindow()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        QApplication::setActiveWindow(window->window());
        QTRY_COMPARE(QApplication::activeWindow(), window->window());
        DictWindowController browser(m_folder->filePath(u"English-French.strings"_s), languageDictionary());
        // Declared after the controller and so destroyed before it, which means the controller
        // outlives the keeper that shows its window.
        DictBrowserWindowKeeper keeper(m_desktop->defaults, {u"app"_s}, &m_desktop->dialogs);
        DictBrowserWindow *shown = keeper.showDictBrowserWindow(&browser);
        QVERIFY(shown && QTest::qWaitForWindowExposed(shown));
        QVERIFY2(offCentre(shown, window->window()) < 40, qPrintable(QString::number(offCentre(shown, window->window()))));
    }
};

QM_TEST(WindowPlacementTest)
#include "tst_windowplacement.moc"
