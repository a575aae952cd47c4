/*
 * Checks the static tables of actions, menus and toolbar items against one another, the English
 * strings and a list of expected key sequences, then sends a few ids through WindowActions and
 * watches what it emits. The table tests walk the lists entry by entry, so a new entry is covered
 * without editing them. The two slots with a _data partner run once per row and get their ids and
 * expectations from it. No state is shared between the tests.
 */
#include "document/toolbarmodel.h"
#include "document/windowactions.h"
#include "document/windowactiontable.h"
#include "formats/propertylist.h"
#include "tests/document/flowtesting.h"

#include <QKeySequence>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

// The document window's actions as data: the menus, the toolbar and the enabling are built from it.
class WindowActionTableTest : public QObject {
    Q_OBJECT
private slots:
    // The order matters: the walk over the menus fills placed, and the later loop over the actions
    // reads it to find any action that no menu holds.
    void everyIdResolves()
    {
        QSet<QString> placed;
        for (const WindowMenu &menu : WindowActionTable::menus()) {
            for (const QString &id : menu.items) {
                // Separators may recur, and an id that names another menu is a submenu rather than
                // an action, so both are passed over before the lookup and the uniqueness check.
                if (id == WindowActionTable::separatorId() || WindowActionTable::menu(id))
                    continue;
                QVERIFY2(WindowActionTable::action(id), qPrintable(menu.id + u": "_s + id));
                // An action listed twice fails here, whether in one menu or in two.
                QVERIFY2(!placed.contains(id), qPrintable(id));
                placed.insert(id);
            }
        }
        for (const QString &id : WindowActionTable::menuBarIds())
            QVERIFY2(WindowActionTable::menu(id), qPrintable(id));
        // Every action is in a menu, so that its shortcut works.
        for (const WindowAction &action : WindowActionTable::actions())
            QVERIFY2(placed.contains(action.id), qPrintable(action.id));
        const ToolbarModel toolbar;
        // An item that holds a view must carry no action id. Any other item must name an action
        // that exists.
        for (const ToolbarItem &item : toolbar.items())
            QVERIFY2(item.holdsView ? item.actionId.isEmpty() : WindowActionTable::action(item.actionId) != nullptr,
                     qPrintable(item.identifier));
    }

    void everyTextIsInTheStringTable()
    {
        // QVERIFY leaves the slot on failure, so english is dereferenced below only when the table
        // was read.
        const std::optional<PlistDictionary> english = dictionaryWithContentsOfFile(u":/English.lproj/Localizable.strings"_s);
        QVERIFY(english);
        // Missing keys are gathered from both loops before the comparison, so one absent key does
        // not stop the search for others.
        QStringList missing;
        for (const WindowAction &action : WindowActionTable::actions()) {
            if (!english->value(action.textKey))
                missing.append(action.textKey);
        }
        for (const WindowMenu &menu : WindowActionTable::menus()) {
            if (!english->value(menu.titleKey))
                missing.append(menu.titleKey);
        }
        QCOMPARE(missing, QStringList());
    }

    // The keys the README promises.
    void shortcuts_data()
    {
        // shortcuts() fetches the columns by these names and types, so a change here must be made
        // there too.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("keys");
        QTest::newRow("next entry") << u"actionNextEntry"_s << u"Ctrl+Down"_s;
        QTest::newRow("previous entry") << u"actionPreviousEntry"_s << u"Ctrl+Up"_s;
        QTest::newRow("mark done") << u"actionCheckLocalized"_s << u"Ctrl+Return"_s;
        QTest::newRow("search") << u"actionFind"_s << u"Ctrl+F"_s;
        QTest::newRow("hide done") << u"actionIgnoreLocalizedWords"_s << u"Ctrl+Shift+H"_s;
        QTest::newRow("files list") << u"actionToggleFiles"_s << u"Ctrl+Shift+L"_s;
        QTest::newRow("dictionary panel") << u"actionToggleDictionary"_s << u"Ctrl+Shift+D"_s;
        QTest::newRow("add files") << u"actionAddFile"_s << u"Ctrl+Shift+A"_s;
        QTest::newRow("export") << u"actionExport"_s << u"Ctrl+E"_s;
        QTest::newRow("export all") << u"actionExportAll"_s << u"Ctrl+Shift+E"_s;
        QTest::newRow("save") << u"actionSave"_s << u"Ctrl+S"_s;
        QTest::newRow("save as") << u"actionSaveAs"_s << u"Ctrl+Shift+S"_s;
        QTest::newRow("open") << u"actionOpen"_s << u"Ctrl+O"_s;
        QTest::newRow("new") << u"actionNew"_s << u"Ctrl+N"_s;
        QTest::newRow("close") << u"actionClose"_s << u"Ctrl+W"_s;
        QTest::newRow("quit") << u"actionQuit"_s << u"Ctrl+Q"_s;
        // The comma ends the text, so it is read as the comma key and not as the separator between
        // two chords.
        QTest::newRow("preferences") << u"actionPreferences"_s << u"Ctrl+,"_s;
    }
    void shortcuts()
    {
        QFETCH(QString, id);
        QFETCH(QString, keys);
        const WindowAction *action = WindowActionTable::action(id);
        QVERIFY(action);
        // Both sides are parsed before they are compared, so spelling does not count: Shift+Ctrl+S
        // in the table would equal Ctrl+Shift+S here.
        QCOMPARE(QKeySequence(action->shortcut, QKeySequence::PortableText), QKeySequence(keys, QKeySequence::PortableText));
    }

    void noTwoActionsShareAShortcut()
    {
        QSet<QString> seen;
        for (const WindowAction &action : WindowActionTable::actions()) {
            // Many actions may lack a shortcut; without this skip the first of them would fail the
            // check for empty text below.
            if (action.shortcut.isEmpty())
                continue;
            // Parsing and writing back gives one spelling per key sequence, so two actions that
            // spell the same keys differently still collide in seen.
            const QString keys = QKeySequence(action.shortcut, QKeySequence::PortableText).toString(QKeySequence::PortableText);
            QVERIFY2(!keys.isEmpty(), qPrintable(action.id));
            QVERIFY2(!seen.contains(keys), qPrintable(action.id));
            seen.insert(keys);
        }
    }

    // The window's own commands are asked of the window; the switches act through their bindings.
    void handlersReachTheWindow_data()
    {
        QTest::addColumn<QString>("id");
        // The command travels as an int so that -1 can stand for no request at all.
        QTest::addColumn<int>("command");
        QTest::newRow("save") << u"actionSave"_s << int(WindowCommand::Save);
        QTest::newRow("revert") << u"actionRevert"_s << int(WindowCommand::Revert);
        QTest::newRow("files list") << u"actionToggleFiles"_s << int(WindowCommand::ToggleFiles);
        QTest::newRow("customize toolbar") << u"actionCustomizeToolbar"_s << int(WindowCommand::CustomizeToolbar);
        QTest::newRow("a switch") << u"actionIgnoreLocalizedWords"_s << -1;
        QTest::newRow("an unknown id") << u"actionOther"_s << -1;
    }
    void handlersReachTheWindow()
    {
        QFETCH(QString, id);
        QFETCH(int, command);
        Fixture f;
        // The fixture is declared first because actions works on its document, ui and defaults,
        // and must be destroyed before them.
        WindowActions actions(*f.document, f.ui, f.defaults, {u"app"_s});
        QList<WindowCommand> asked;
        connect(&actions, &WindowActions::windowCommandRequested, this, [&asked](WindowCommand c) { asked.append(c); });
        actions.perform(id);
        // The whole list is compared, so the save row needs exactly one Save: a second request
        // fails as surely as none. The rows with -1 need an empty list.
        QCOMPARE(asked, command < 0 ? QList<WindowCommand>() : QList<WindowCommand>{WindowCommand(command)});
        QVERIFY(f.ui.requests().isEmpty());
    }
};

QM_TEST(WindowActionTableTest)
#include "tst_windowactiontable.moc"
