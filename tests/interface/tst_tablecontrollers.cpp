/*
 * Checks the array controllers behind the tables and the functions that handle keys and right
 * clicks in them. Rows are small items named by single letters, so an order can be written as a
 * word such as BCAD. Drag tests write row numbers or file names to a pasteboard, pass it to
 * validateDrop and acceptDrop, and compare the order that results. The later tests join the
 * controller to a MyDocument through WindowActions, with a ScriptedUserInterface that is given its
 * answers beforehand and records what it was asked.
 */
#include "document/mydocument.h"
#include "document/userinterface.h"
#include "document/windowactions.h"
#include "engine/locfile.h"
#include "interface/draggabletablearraycontroller.h"
#include "interface/filetablearraycontroller.h"
#include "interface/locfilearraycontroller.h"
#include "interface/tableviewevents.h"
#include "platform/files.h"
#include "platform/userdefaults.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// A table row that the controllers read through valueForKey. An empty path and an unknown key both
// give an invalid QVariant, so "no path" differs from an empty string.
class Item : public Object {
public:
    explicit Item(QString name, QString path = {})
        : name(std::move(name))
        , path(std::move(path))
    {
    }
    QVariant valueForKey(QStringView key) const override
    {
        if (key == u"name")
            return name;
        if (key == u"path")
            return path.isEmpty() ? QVariant() : QVariant(path);
        return {};
    }
    QString name;
    QString path;
};

QStringList names(const QList<Object *> &objects)
{
    QStringList list;
    for (const Object *object : objects)
        list.append(object->valueForKey(u"name").toString());
    return list;
}

// BCAD becomes B, C, A, D. Tests use it to name the rows and to spell the order they expect.
QStringList letters(const QString &text)
{
    QStringList list;
    for (QChar c : text)
        list.append(QString(c));
    return list;
}

// Four rows A, B, C, D made by the controller itself.
template<typename Controller>
void fill(Controller &controller, const QString &text = u"ABCD"_s)
{
    // The controller takes ownership of each item. Item C gets the path /files/C, which the reveal
    // and open test looks for; nothing is created on disk.
    for (const QString &name : letters(text))
        controller.addObject(std::make_unique<Item>(name, u"/files/"_s + name));
}

// A row drag from `source`'s table holding these rows.
Pasteboard rowDrag(const DraggableTableArrayController &source, const QList<qsizetype> &rows)
{
    Pasteboard pasteboard;
    source.writeRowsToPasteboard(rows, pasteboard);
    return pasteboard;
}

} // namespace

// Covers the plain row table without a view; the signals a view would follow are watched with
// QSignalSpy.
class DraggableTableArrayControllerTest : public QObject {
    Q_OBJECT
private slots:
    // The controller is empty, yet writing rows 1 and 3 succeeds: the numbers go into the payload
    // as given, and the check against the list comes at the drop. refusedDrops depends on this to
    // make a drag with a row past the end.
    void rowDragPayload()
    {
        DraggableTableArrayController controller;
        Pasteboard pasteboard;
        QVERIFY(controller.writeRowsToPasteboard({1, 3}, pasteboard));
        QCOMPARE(pasteboard.types(), QStringList{u"DraggableTableRowType"_s});
        const std::optional<PlistValue> rows = pasteboard.propertyListForType(u"DraggableTableRowType"_s);
        QVERIFY(rows);
        QCOMPARE(*rows, PlistValue(PlistArray{PlistValue(1), PlistValue(3)}));
        QCOMPARE(controller.registeredDraggedTypes(), QStringList{u"DraggableTableRowType"_s});
        QCOMPARE(controller.numberOfRowsInTableView(), 0);
    }

    // The target row is counted in the list before anything is taken out. Row 0 dropped at 3 means
    // between C and D; once A is removed that gap is at index 2, hence BCAD.
    void rowDrops_data()
    {
        QTest::addColumn<QList<qsizetype>>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("row 0 between C and D") << QList<qsizetype>{0} << 3 << u"BCAD"_s;
        QTest::newRow("D between A and B") << QList<qsizetype>{3} << 1 << u"ADBC"_s;
        // Row 2 has a gap on either side, 2 and 3. Both leave the order alone, but the drop still
        // counts as a Move and is accepted.
        QTest::newRow("above itself") << QList<qsizetype>{2} << 2 << u"ABCD"_s;
        QTest::newRow("below itself") << QList<qsizetype>{2} << 3 << u"ABCD"_s;
        // The rows are moved one after another, and each number is looked up in the list as it
        // then stands. Here C goes to the front, giving CABD; D is still at 3 and lands behind C.
        // For rows 0 and 1 dropped at 4, moving A gives BCDA, index 1 now holds C, and moving that
        // to the end gives BDAC.
        QTest::newRow("two rows upward") << QList<qsizetype>{2, 3} << 0 << u"CDAB"_s;
        // No correction for the rows already moved: B goes after A, not after D.
        QTest::newRow("two rows after the last") << QList<qsizetype>{0, 1} << 4 << u"BDAC"_s;
    }
    void rowDrops()
    {
        QFETCH(QList<qsizetype>, rows);
        QFETCH(int, row);
        QFETCH(QString, expected);
        DraggableTableArrayController controller;
        fill(controller);
        const Pasteboard pasteboard = rowDrag(controller, rows);
        const DraggingInfo info{&pasteboard, &controller};
        QCOMPARE(controller.validateDrop(info, row, DropOperation::Above), DragOperation::Move);
        QVERIFY(controller.acceptDrop(info, row, DropOperation::Above));
        QCOMPARE(names(controller.content()), letters(expected));
    }

    void refusedDrops()
    {
        DraggableTableArrayController controller;
        DraggableTableArrayController other;
        fill(controller);
        fill(other);
        const Pasteboard own = rowDrag(controller, {1});
        QCOMPARE(controller.validateDrop({&own, &controller}, 2, DropOperation::On), DragOperation::None);
        // Rows of another table of the same class, and rows past the list, are refused.
        const Pasteboard foreign = rowDrag(other, {1});
        QCOMPARE(controller.validateDrop({&foreign, &other}, 2, DropOperation::Above), DragOperation::None);
        QVERIFY(!controller.acceptDrop({&foreign, &other}, 2, DropOperation::Above));
        // Valid rows are 0 to 3. Row 1 alone could be moved, but one number past the end refuses
        // the whole drag, so no half-done move is left behind.
        const Pasteboard beyond = rowDrag(controller, {1, 4});
        QCOMPARE(controller.validateDrop({&beyond, &controller}, 0, DropOperation::Above), DragOperation::None);
        QVERIFY(!controller.acceptDrop({&beyond, &controller}, 0, DropOperation::Above));
        QVERIFY(!controller.acceptDrop({&own, &controller}, 5, DropOperation::Above));
        QCOMPARE(names(controller.content()), letters(u"ABCD"_s));
    }

    // The table shows DCBA while the content stays ABCD. The result BCAD is A moved within the
    // content; moving the first shown row, D, would have given CBDA. The sort descriptors have to
    // go, as they would put the rows straight back to DCBA.
    void rowDropClearsTheSortOrder()
    {
        DraggableTableArrayController controller;
        fill(controller);
        controller.setSortDescriptors({{u"name"_s, false}});
        QCOMPARE(names(controller.arrangedObjects()), letters(u"DCBA"_s));
        const Pasteboard pasteboard = rowDrag(controller, {0});
        QVERIFY(controller.acceptDrop({&pasteboard, &controller}, 3, DropOperation::Above));
        QVERIFY(controller.sortDescriptors().isEmpty());
        QCOMPARE(names(controller.arrangedObjects()), letters(u"BCAD"_s));
    }

    // A selected value of -1 means no selection. The new row comes right after the selected one,
    // so 1 gives 2; without a selection it goes to the end, which is 0 for an empty list and 4 for
    // four rows.
    void addAction_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("newRow");
        QTest::newRow("empty list") << QString() << -1 << 0;
        QTest::newRow("last row selected") << u"ABCD"_s << 3 << 4;
        QTest::newRow("row 1 of 4 selected") << u"ABCD"_s << 1 << 2;
        QTest::newRow("nothing selected appends") << u"ABCD"_s << -1 << 4;
    }
    void addAction()
    {
        QFETCH(QString, content);
        QFETCH(int, selected);
        QFETCH(int, newRow);
        DraggableTableArrayController controller;
        fill(controller, content);
        controller.setSelectionIndexes(selected >= 0 ? QList<qsizetype>{selected} : QList<qsizetype>{});
        if (selected < 0)
            controller.setSelectionIndexes({});
        controller.setObjectClass([] { return std::make_unique<Item>(u"new"_s); });
        // The spies are made after filling, so they count what add itself emits: one reload and
        // one scroll to the new row.
        QSignalSpy reloads(&controller, &DraggableTableArrayController::reloadDataRequested);
        QSignalSpy scrolls(&controller, &DraggableTableArrayController::scrollRowToVisibleRequested);
        controller.add();
        QCOMPARE(controller.content().size(), content.size() + 1);
        QCOMPARE(controller.content().at(newRow)->valueForKey(u"name").toString(), u"new"_s);
        QCOMPARE(reloads.count(), 1);
        QCOMPARE(scrolls.count(), 1);
        QCOMPARE(scrolls.first().first().value<qsizetype>(), qsizetype(newRow));
    }
};

// Covers the table whose rows stand for files. A null source in DraggingInfo goes with file names
// dragged in from outside; a row drag gives the controller itself as source.
class FileTableArrayControllerTest : public QObject {
    Q_OBJECT
private slots:
    // Enum values travel as int columns and are cast back. Row -1 with On is a drop on the table
    // as a whole and is accepted; row 0 with On targets an existing row and is refused.
    void fileDropsValidation_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("expected");
        QTest::newRow("between rows") << QStringList{u"/x/a.txt"_s} << 1 << int(DropOperation::Above) << int(DragOperation::Move);
        QTest::newRow("on no row") << QStringList{u"/x/a.txt"_s} << -1 << int(DropOperation::On) << int(DragOperation::Move);
        QTest::newRow("onto a row") << QStringList{u"/x/a.txt"_s} << 0 << int(DropOperation::On) << int(DragOperation::None);
    }
    void fileDropsValidation()
    {
        QFETCH(QStringList, paths);
        QFETCH(int, row);
        QFETCH(int, operation);
        QFETCH(int, expected);
        FileTableArrayController controller;
        fill(controller);
        const Pasteboard files = Pasteboard::withFilenames(paths);
        QCOMPARE(int(controller.validateDrop({&files, nullptr}, row, DropOperation(operation))), expected);
    }

    // The drop row doesn't matter for files: dropped at 0, they still come after A and B, in the
    // order given. The factory receives each path and builds the object, so filesPathArray can
    // read the path back.
    void fileDropAppendsObjectsOfItsClass()
    {
        FileTableArrayController controller;
        fill(controller, u"AB"_s);
        controller.setPathObjectClass([](const QString &path) { return std::make_unique<Item>(u"file"_s, path); });
        const Pasteboard files = Pasteboard::withFilenames({u"/x/one.txt"_s, u"/x/two"_s});
        QVERIFY(controller.acceptDrop({&files, nullptr}, 0, DropOperation::Above));
        QCOMPARE(controller.filesPathArray(), (QStringList{u"/files/A"_s, u"/files/B"_s, u"/x/one.txt"_s, u"/x/two"_s}));
        Pasteboard neither;
        neither.declareTypes({u"Unknown"_s});
        QVERIFY(!controller.acceptDrop({&neither, nullptr}, 0, DropOperation::Above));
    }

    // Unlike DraggableTableArrayController, this one keeps its sort descriptors after a row drop.
    // A moves in the content, giving BCAD, but the shown order stays DCBA, so the move can be seen
    // in content() alone.
    void rowDropKeepsTheSortOrder()
    {
        FileTableArrayController controller;
        fill(controller);
        controller.setSortDescriptors({{u"name"_s, false}});
        const Pasteboard pasteboard = rowDrag(controller, {0});
        QCOMPARE(controller.validateDrop({&pasteboard, &controller}, 3, DropOperation::Above), DragOperation::Move);
        QVERIFY(controller.acceptDrop({&pasteboard, &controller}, 3, DropOperation::Above));
        QCOMPARE(names(controller.content()), letters(u"BCAD"_s));
        QCOMPARE(names(controller.arrangedObjects()), letters(u"DCBA"_s));
        QCOMPARE(controller.registeredDraggedTypes(),
                 (QStringList{u"FileItemDraggableTableRowType"_s, Pasteboard::filenamesType()}));
    }

    // Answers are scripted before the call that needs them. The first add brings in two paths; the
    // second is cancelled and must leave those two as they are, although it has opened a panel
    // too.
    void addActionOpensThePanel()
    {
        ScriptedUserInterface ui;
        FileTableArrayController controller;
        controller.setUserInterface(&ui);
        controller.setPathObjectClass([](const QString &path) { return std::make_unique<Item>(u"file"_s, path); });
        ui.answer(Question::ChooseFilesToAdd, QStringList{u"/x/a"_s, u"/x/b"_s});
        controller.add();
        ui.cancel(Question::ChooseFilesToAdd);
        controller.add();
        QCOMPARE(controller.filesPathArray(), (QStringList{u"/x/a"_s, u"/x/b"_s}));
        const QList<OpenPanelRequest> panels = ui.openPanels();
        QCOMPARE(panels.size(), 2);
        QCOMPARE(panels.first().title, u"OpenPanel"_s);
        QVERIFY(panels.first().allowsMultipleSelection);
        QVERIFY(panels.first().canChooseDirectories);
        QVERIFY(panels.first().allowedExtensions.isEmpty());
        QVERIFY(panels.first().directory.isEmpty());
        QVERIFY(panels.first().fileName.isEmpty());
    }

    // With no selection, both actions return without asking the interface for anything. With rows
    // 2 and 3 selected, C alone is used: the double click reveals it and openCurrentItem opens it.
    void revealAndOpenActOnTheFirstSelectedFile()
    {
        ScriptedUserInterface ui;
        FileTableArrayController controller;
        controller.setUserInterface(&ui);
        fill(controller);
        controller.setSelectionIndexes({});
        controller.tableDoubleClickAction();
        controller.openCurrentItem();
        QVERIFY(ui.requests().isEmpty());
        QVERIFY(!controller.canShowCurrentItem());
        controller.setSelectionIndexes({2, 3});
        QVERIFY(controller.canShowCurrentItem());
        controller.tableDoubleClickAction();
        controller.openCurrentItem();
        QCOMPARE(ui.revealedPaths(), QStringList{u"/files/C"_s});
        QCOMPARE(ui.openedPaths(), QStringList{u"/files/C"_s});
    }
};

// Runs the project's file table against a MyDocument. The controller is given WindowActions as its
// document, so drops and chosen files reach the document through the window's actions.
class LocFileArrayControllerTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function. Every object is built after the ones it refers
    // to: defaults, then document, then actions, then the controller that points to the actions.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
        qm::registerDefaultsTable(*m_defaults);
        m_document = std::make_unique<MyDocument>(*m_defaults);
        m_actions = std::make_unique<WindowActions>(*m_document, m_ui, *m_defaults, QStringList{u"app"_s});
        m_controller = std::make_unique<LocFileArrayController>();
        m_controller->setDocument(m_actions.get());
    }
    // Taken down in reverse, so nothing points at a destroyed object. The interface is replaced
    // last, once the actions using it are gone, which drops old requests and unused answers.
    void cleanup()
    {
        m_controller.reset();
        m_actions.reset();
        m_document.reset();
        m_defaults.reset();
        m_ui = ScriptedUserInterface();
    }

    // One file with a listed extension is enough for a drop, so b.txt together with a.nib gives
    // Move. Extensions are compared with their case: A.NIB is refused although nib is listed.
    void acceptsOnlyLocalizableKinds()
    {
        QCOMPARE(m_controller->dragRowTypeName(), u"QMFileDraggableTableRowType"_s);
        QVERIFY(!m_controller->acceptDirectory());
        QCOMPARE(m_controller->acceptableExtensions(),
                 std::optional<QStringList>({u"strings"_s, u"nib"_s, u"xib"_s, u"storyboard"_s, u"plist"_s, u"xcstrings"_s, u"stringsdict"_s, u"app"_s}));
        const Pasteboard text = Pasteboard::withFilenames({u"/x/b.txt"_s});
        QCOMPARE(m_controller->validateDrop({&text, nullptr}, 0, DropOperation::Above), DragOperation::None);
        const Pasteboard upper = Pasteboard::withFilenames({u"/x/A.NIB"_s});
        QCOMPARE(m_controller->validateDrop({&upper, nullptr}, 0, DropOperation::Above), DragOperation::None);
        const Pasteboard mixed = Pasteboard::withFilenames({u"/x/b.txt"_s, u"/x/a.nib"_s});
        QCOMPARE(m_controller->validateDrop({&mixed, nullptr}, 0, DropOperation::Above), DragOperation::Move);
    }

    // acceptDrop returns true with the work still to come; QTRY_COMPARE runs the event loop until
    // the document has its files. b.txt is filtered out on the way, so three dropped paths give
    // two files and two panels, in drop order.
    void dropReachesTheDocumentOnceAfterATimer()
    {
        const QString a = writeStrings(u"a.strings"_s);
        const QString b = writeStrings(u"b.txt"_s);
        const QString c = writeStrings(u"c.plist"_s, "<plist version=\"1.0\"><dict><key>K</key><string>V</string></dict></plist>");
        const Pasteboard files = Pasteboard::withFilenames({a, b, c});
        QCOMPARE(m_controller->validateDrop({&files, nullptr}, 0, DropOperation::Above), DragOperation::Move);
        QVERIFY(m_controller->acceptDrop({&files, nullptr}, 0, DropOperation::Above));
        // The drop has returned before the document asks anything.
        QVERIFY(m_ui.requests().isEmpty());
        QTRY_COMPARE(m_document->files().size(), size_t(2));
        QCOMPARE(m_document->files().at(0)->path(), a);
        QCOMPARE(m_document->files().at(1)->path(), c);
        const QList<OpenPanelRequest> panels = m_ui.openPanels();
        QCOMPARE(panels.size(), 2);
        QCOMPARE(panels.at(0).title, u"Previous version of a.strings"_s);
        QCOMPARE(panels.at(1).title, u"Previous version of c.plist"_s);
        QCOMPARE(m_controller->content().size(), 2);
    }

    // Unlike dropped files, the chosen ones are in the document as soon as add returns, so no
    // waiting macro is needed here.
    void chosenFilesReachTheDocumentOneByOne()
    {
        const QString a = writeStrings(u"a.strings"_s);
        const QString b = writeStrings(u"b.strings"_s);
        m_ui.answer(Question::ChooseFilesToAdd, QStringList{a, b});
        QSignalSpy loading(m_document.get(), &MyDocument::loadingFilesChanged);
        m_controller->add();
        QCOMPARE(m_document->files().size(), size_t(2));
        // Each file is its own addFiles: loading rises and falls twice.
        QCOMPARE(loading.count(), 4);
        QCOMPARE(m_ui.openPanels().first().allowedExtensions,
                 (QStringList{u"strings"_s, u"nib"_s, u"xib"_s, u"storyboard"_s, u"plist"_s, u"xcstrings"_s, u"stringsdict"_s, u"app"_s}));
        QVERIFY(!m_ui.openPanels().first().canChooseDirectories);
    }

    // A row move has to reach the document, so the order is read there and not from the
    // controller. Row 0 dropped at 3 of three rows goes after the last one: a, b, c becomes b, c,
    // a.
    void rowDropsReorderTheDocumentsFiles()
    {
        m_actions->addFiles({writeStrings(u"a.strings"_s), writeStrings(u"b.strings"_s), writeStrings(u"c.strings"_s)});
        const Pasteboard pasteboard = rowDrag(*m_controller, {0});
        QVERIFY(m_controller->acceptDrop({&pasteboard, m_controller.get()}, 3, DropOperation::Above));
        QStringList order;
        for (const auto &file : m_document->files())
            order.append(file->fileName());
        QCOMPARE(order, (QStringList{u"b.strings"_s, u"c.strings"_s, u"a.strings"_s}));
    }

    // In FileTableArrayController the same call reveals the file; here it opens it, so
    // revealedPaths must stay empty.
    void doubleClickOpensTheFile()
    {
        const QString a = writeStrings(u"a.strings"_s);
        m_actions->addFiles({a});
        m_controller->setSelectionIndex(0);
        m_controller->tableDoubleClickAction();
        QCOMPARE(m_ui.openedPaths(), QStringList{a});
        QVERIFY(m_ui.revealedPaths().isEmpty());
    }

private:
    // Writes into a folder shared by all tests of the class, so a name used again replaces the
    // earlier file.
    QString writeStrings(const QString &name, const QByteArray &bytes = "\"Open\" = \"Open\";\n")
    {
        const QString path = m_dir.filePath(name);
        // QVERIFY contains a plain return, which doesn't compile in a function returning QString,
        // so it sits in a lambda. A failed write is recorded, but the path is still returned and
        // the test goes on.
        [&] { QVERIFY(writeFileAtomically(path, bytes)); }();
        return path;
    }

    QTemporaryDir m_dir;
    ScriptedUserInterface m_ui;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<MyDocument> m_document;
    std::unique_ptr<WindowActions> m_actions;
    std::unique_ptr<LocFileArrayController> m_controller;
};

class TableViewEventsTest : public QObject {
    Q_OBJECT
private slots:
    // Key code 51 removes the selected row, B, with shift held as well. With a null delegate it
    // still counts as handled. Key code 117 is passed on, and the count of three shows it removed
    // nothing.
    void deleteKeyRemovesThroughTheDelegate()
    {
        DraggableTableArrayController controller;
        fill(controller);
        controller.setSelectionIndex(1);
        QCOMPARE(tableview::editableArrayTableViewKeyDown(51, tableview::shiftKeyMask, &controller),
                 tableview::KeyHandling::Handled);
        QCOMPARE(names(controller.content()), letters(u"ACD"_s));
        QCOMPARE(tableview::editableArrayTableViewKeyDown(51, 0, nullptr), tableview::KeyHandling::Handled);
        QCOMPARE(tableview::editableArrayTableViewKeyDown(117, 0, &controller), tableview::KeyHandling::PassedOn);
        QCOMPARE(controller.content().size(), 3);
    }

    // Here the key doesn't remove at once but raises one alert naming the file. With nothing
    // selected it is handled without an alert. Key code 36 is passed on, and the number of alerts
    // stays at one.
    void deleteKeyInTheFileTableAsksTheDocument()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
        MyDocument document(defaults);
        ScriptedUserInterface ui;
        WindowActions actions(document, ui, defaults, {});
        // Nothing selected, nothing to ask about.
        QCOMPARE(tableview::locFileTableViewKeyDown(51, 0, &actions), tableview::KeyHandling::Handled);
        QVERIFY(ui.alerts().isEmpty());
        const QString source = dir.filePath(u"English.lproj/Main.strings"_s);
        QVERIFY(QDir().mkpath(dir.filePath(u"English.lproj"_s)));
        QVERIFY(writeFileAtomically(source, "\"Open\" = \"Open\";\n"));
        actions.addFiles({source});
        actions.filesArrayController().setSelectionIndex(0);
        QCOMPARE(tableview::locFileTableViewKeyDown(51, 0, &actions), tableview::KeyHandling::Handled);
        QCOMPARE(ui.alerts().size(), 1);
        QCOMPARE(ui.alerts().first().title, u"Remove “Main.strings” from the project?"_s);
        QCOMPARE(tableview::locFileTableViewKeyDown(36, 0, &actions), tableview::KeyHandling::PassedOn);
        QCOMPARE(ui.alerts().size(), 1);
    }

    // An unselected row replaces the selection, or joins it when shift is held and multiple
    // selection is allowed: row 2 with selection 0 gives 0, 2. A click on a selected row, or on no
    // row (-1), returns the selection unchanged.
    void rightClickSelection_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<qsizetype>>("selection");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QList<qsizetype>>("expected");
        using L = QList<qsizetype>;
        QTest::newRow("unselected row replaces") << 2 << L{0, 1} << true << false << L{2};
        QTest::newRow("shift extends") << 2 << L{0} << true << true << L{0, 2};
        QTest::newRow("shift without multiple selection") << 2 << L{0} << false << true << L{2};
        QTest::newRow("selected row keeps the selection") << 1 << L{0, 1} << true << false << L{0, 1};
        QTest::newRow("below the last row") << -1 << L{0} << true << false << L{0};
    }
    void rightClickSelection()
    {
        QFETCH(int, row);
        QFETCH(QList<qsizetype>, selection);
        QFETCH(bool, multiple);
        QFETCH(bool, shift);
        QFETCH(QList<qsizetype>, expected);
        QCOMPARE(tableview::rightMouseDownSelection(row, selection, multiple, shift ? tableview::shiftKeyMask : 0), expected);
    }
};

QM_TEST(DraggableTableArrayControllerTest)
QM_TEST(FileTableArrayControllerTest)
QM_TEST(LocFileArrayControllerTest)
QM_TEST(TableViewEventsTest)
#include "tst_tablecontrollers.moc"
