/*
 * Exercises the table model over a file's entries and the selection that the model owns. The first
 * class changes the file or its entries directly and checks which rows, data and signals the model
 * derives from that, and also sends edits the other way through setData(). The second class works
 * on SelectionFixture, a model over five entries, and checks which entries stay selected through
 * row requests, stepping, searches, removals and a change of file. In most tests a
 * QAbstractItemModelTester watches the model and reports broken model rules as test failures.
 */
#include "document/entrytablemodel.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// A strings file of plain entries "k<i>" = "Word <i>", none of them done.
std::unique_ptr<LocFile> stringsFile(const QTemporaryDir &folder, int count, const QString &name = u"Localizable.strings"_s)
{
    // Key and word are the same text, numbered from 0, so an entry's number is also its index in
    // the file.
    QString text;
    for (int i = 0; i < count; ++i)
        text += u"\"Word %1\" = \"Word %1\";\n"_s.arg(i);
    const QString path = folder.filePath(name);
    // The name parameter lets a test put a second file in the same folder without overwriting the
    // first; a failed write gives null.
    if (!writeFileAtomically(path, text.toUtf8()))
        return nullptr;
    FormatEnvironment environment;
    environment.plistHeader = plistHeader();
    return LocFile::initWithPath(path, {}, {}, environment);
}

} // namespace

class EntryTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheShownEntries()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 3);
        QVERIFY(file);
        EntryTableModel model;
        // Attached while the model is still empty, so the change made by setFile() is watched too.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        model.setFile(file.get());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), int(EntryTableModel::ColumnCount));
        const QModelIndex base = model.index(1, EntryTableModel::BaseWordColumn);
        QCOMPARE(base.data().toString(), u"Word 1"_s);
        QCOMPARE(model.index(1, EntryTableModel::TranslationColumn).data().toString(), u"Word 1"_s);
        QCOMPARE(model.index(1, EntryTableModel::DoneColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // EntryRole hands out the entry pointer itself, which lets code holding only an index
        // reach the entry.
        QCOMPARE(base.data(EntryTableModel::EntryRole).value<LocEntry *>(), file->entries().at(1));
        QCOMPARE(base.data(EntryTableModel::DoneRole).toBool(), false);
        QCOMPARE(model.rowOfEntry(file->entries().at(2)), 2);
        // Rows run from 0 to 2 here; a row past the end gives null.
        QCOMPARE(model.entryAt(3), nullptr);
    }

    void aNewFilterResetsTheModel()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 12);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The search matches part of the text, so "Word 1" also finds 10 and 11, and the matches
        // keep their file order.
        file->searchEntryWithKey(u"Word 1"_s);
        QVERIFY(!resets.isEmpty());
        QCOMPARE(model.rowCount(), 3); // Word 1, Word 10, Word 11
        QCOMPARE(model.index(2, EntryTableModel::BaseWordColumn).data().toString(), u"Word 11"_s);
    }

    void oneEntryLeavingRemovesOneRow_data()
    {
        QTest::addColumn<int>("row");
        // With five rows, 0, 2 and 4 cover both ends and the middle.
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 2;
        QTest::newRow("last") << 4;
    }
    void oneEntryLeavingRemovesOneRow()
    {
        QFETCH(int, row);
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 5);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QList<LocEntry *> entries = file->entries();
        LocEntry *leaving = entries.takeAt(row);
        // The new list differs by one missing entry, which the model must report as a removed row;
        // a reset would make views lose their state.
        file->setEntries(entries);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removed.size(), 1);
        // The arguments of rowsRemoved are parent, first and last, so at(1) is the first removed
        // row.
        QCOMPARE(removed.first().at(1).toInt(), row);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.rowOfEntry(leaving), -1);
        // The next entry moves up into the gap: after removing row 2, row 2 holds the old row 3.
        // After removing row 4 there is no such entry, so row 3 is checked instead.
        QCOMPARE(model.entryAt(row == 4 ? 3 : row), entries.at(row == 4 ? 3 : row));
    }

    void aChangedEntryRedrawsItsRow()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 4);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The change is made on the entry, not through the model, and must still arrive as one
        // dataChanged whose two corners both lie in row 2.
        file->entries().at(2)->setCheck(true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
        QCOMPARE(model.index(2, EntryTableModel::DoneColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // An entry of another file changes no row of this one.
        std::unique_ptr<LocFile> other = stringsFile(folder, 2, u"Other.strings"_s);
        changed.clear();
        other->entries().at(0)->setCheck(true);
        QCOMPARE(changed.size(), 0);
    }

    void editsGoToTheEntry()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 2);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        LocEntry *entry = file->entries().at(0);
        // Setting a translation also marks the entry done, which the next edit takes back through
        // the check box column.
        QVERIFY(model.setData(model.index(0, EntryTableModel::TranslationColumn), u"Mot 0"_s));
        QCOMPARE(wordText(entry->localizedWord()), u"Mot 0"_s);
        QVERIFY(entry->isDone());
        QVERIFY(model.setData(model.index(0, EntryTableModel::DoneColumn), int(Qt::Unchecked), Qt::CheckStateRole));
        QVERIFY(!entry->isDone());
        // The key column refuses edits, and setData() says so by returning false.
        QVERIFY(!model.setData(model.index(0, EntryTableModel::KeyColumn), u"x"_s));
        QVERIFY(model.flags(model.index(0, EntryTableModel::DoneColumn)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model.flags(model.index(0, EntryTableModel::BaseWordColumn)) & Qt::ItemIsEditable));
    }

    void aFileThatGoesEmptiesTheModel()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 3);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        // The model does not own the file; it has to notice the destruction by itself and drop its
        // entries and its file pointer.
        file.reset();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.file(), nullptr);
    }
};

namespace {

// A model over a file of five entries, "Word 0" to "Word 4", each shown.
struct SelectionFixture {
    // The file is built from the folder, and the model and tester come after it, so this member
    // order matters; destruction runs in reverse, with the tester going before the model and the
    // model before the file.
    SelectionFixture()
        : file(stringsFile(folder, 5))
    {
        model.setFile(file.get());
    }
    EntrySelection &selection() { return model.selection(); }
    // The indexes count in allEntries(), not in the shown rows, so they name the same entries
    // after a search or a removal.
    QList<LocEntry *> entries(const QList<int> &indexes) const
    {
        QList<LocEntry *> found;
        for (int index : indexes)
            found.append(file->allEntries().at(index));
        return found;
    }

    QTemporaryDir folder;
    std::unique_ptr<LocFile> file;
    EntryTableModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

// Turns "3 0 1" into {3, 0, 1}, keeping the order. Skipping empty parts makes an empty string an
// empty list rather than a list holding 0.
QList<int> numbers(const QString &listed)
{
    QList<int> found;
    for (const QString &number : listed.split(u' ', Qt::SkipEmptyParts))
        found.append(number.toInt());
    return found;
}

} // namespace

// The one selection of a window's entry table, which its view, panels and actions share.
class EntrySelectionTest : public QObject {
    Q_OBJECT
private slots:
    void selectingRows_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("selected");
        // Each request starts with row 4 selected. Rows come back sorted, and rows outside 0 to 4
        // are dropped; if that leaves nothing of a request that named rows, it is refused and row
        // 4 stays.
        QTest::newRow("rows in any order") << u"3 0 1"_s << true << u"0 1 3"_s;
        QTest::newRow("rows outside dropped") << u"2 7 -1"_s << true << u"2"_s;
        QTest::newRow("only rows outside: no change") << u"5 9"_s << false << u"4"_s;
        QTest::newRow("none clears") << QString() << true << QString();
    }
    void selectingRows()
    {
        QFETCH(QString, asked);
        QFETCH(bool, accepted);
        QFETCH(QString, selected);
        SelectionFixture f;
        QVERIFY(f.selection().selectRow(4));
        QSignalSpy announced(&f.selection(), &EntrySelection::selectedEntriesChanged);
        QCOMPARE(f.selection().selectRows(numbers(asked)), accepted);
        QCOMPARE(f.selection().selectedRowNumbers(), numbers(selected));
        QCOMPARE(f.selection().selectedEntries(), f.entries(numbers(selected)));
        // selectedEntry() answers only for a selection of exactly one; none or several give null.
        QCOMPARE(f.selection().selectedEntry(), numbers(selected).size() == 1 ? f.entries(numbers(selected)).first() : nullptr);
        QCOMPARE(announced.size(), accepted ? 1 : 0);
        // The current index sits on the lowest selected row, so asking for "3 0 1" makes row 0
        // current.
        if (!numbers(selected).isEmpty())
            QCOMPARE(f.selection().currentIndex().row(), numbers(selected).first());
    }

    void stepsWithoutWrapping()
    {
        SelectionFixture f;
        // With nothing selected there is no step back, while a step forward starts at row 0.
        QVERIFY(!f.selection().selectPrevious());
        QVERIFY(f.selection().selectNext());
        QCOMPARE(f.selection().selectedRowNumbers(), QList<int>{0});
        // A step forward counts from the last selected row and a step back from the first: {1, 2}
        // goes on to 3, and {2, 3} goes back to 1.
        QVERIFY(f.selection().selectRows({1, 2}));
        QVERIFY(f.selection().selectNext());
        QCOMPARE(f.selection().selectedRowNumbers(), QList<int>{3});
        QVERIFY(f.selection().selectNext());
        // At either end the step returns false and the selection stays where it is.
        QVERIFY(!f.selection().selectNext());
        QCOMPARE(f.selection().selectedRowNumbers(), QList<int>{4});
        QVERIFY(f.selection().selectRows({2, 3}));
        QVERIFY(f.selection().selectPrevious());
        QCOMPARE(f.selection().selectedRowNumbers(), QList<int>{1});
        QVERIFY(f.selection().selectRow(0));
        QVERIFY(!f.selection().selectPrevious());
        QCOMPARE(f.selection().selectedRowNumbers(), QList<int>{0});
    }

    // A search gives the table a new list: the selected entries still shown stay selected, at their new rows.
    void aNewListKeepsTheSelectedEntriesStillShown_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("selectedRows");
        // Entries 1 and 3 are selected beforehand. "Word 3" leaves one row, so entry 3 moves from
        // row 3 to row 0; "Word" matches all five and the rows stay as they were.
        QTest::newRow("one stays") << u"Word 3"_s << u"0"_s;
        QTest::newRow("none stays") << u"Word 2"_s << QString();
        QTest::newRow("both stay") << u"Word"_s << u"1 3"_s;
    }
    void aNewListKeepsTheSelectedEntriesStillShown()
    {
        QFETCH(QString, search);
        QFETCH(QString, selectedRows);
        SelectionFixture f;
        QVERIFY(f.selection().selectRows({1, 3}));
        QSignalSpy resets(&f.model, &QAbstractItemModel::modelReset);
        QSignalSpy announced(&f.selection(), &EntrySelection::selectedEntriesChanged);
        f.file->searchEntryWithKey(search);
        QCOMPARE(resets.size(), 1);
        // The change is announced once even when the same entries stay selected, and not a second
        // time for clearing and restoring around the reset.
        QCOMPARE(announced.size(), 1);
        QCOMPARE(f.selection().selectedRowNumbers(), numbers(selectedRows));
        QList<LocEntry *> expected;
        for (int row : numbers(selectedRows))
            expected.append(f.model.entryAt(row));
        QCOMPARE(f.selection().selectedEntries(), expected);
    }

    void anotherFileOrNoneClearsTheSelection()
    {
        SelectionFixture f;
        QVERIFY(f.selection().selectRows({0, 1}));
        std::unique_ptr<LocFile> other = stringsFile(f.folder, 3, u"Other.strings"_s);
        QSignalSpy announced(&f.selection(), &EntrySelection::selectedEntriesChanged);
        // Rows 0 and 1 exist in the new file too, but the selection follows entries and not row
        // numbers, so it is cleared.
        f.model.setFile(other.get());
        QVERIFY(!f.selection().hasSelection());
        QCOMPARE(announced.size(), 1);
        QVERIFY(f.selection().selectRow(2));
        other.reset();
        QVERIFY(!f.selection().hasSelection());
        QCOMPARE(f.selection().selectedEntry(), nullptr);
        // The three announcements come from the change of file, the selection of row 2 and the
        // destruction of the file.
        QCOMPARE(announced.size(), 3);
    }

    // A done entry taken out of the table: what stays selected, or the row in its place.
    void removingAnEntry_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("selectedBefore");
        QTest::addColumn<QString>("selectedEntriesAfter");
        // When the removal leaves nothing selected, the entry that takes the freed row is
        // selected: removing 2 selects 3. After the last row the one before it is taken, so
        // removing 4 selects 3.
        QTest::newRow("the selected one") << 2 << u"2"_s << u"3"_s;
        QTest::newRow("the selected last one") << 4 << u"4"_s << u"3"_s;
        // Entry 3 is still selected, so no neighbour is added in place of entry 1.
        QTest::newRow("one of two selected") << 1 << u"1 3"_s << u"3"_s;
        QTest::newRow("one not selected") << 0 << u"3"_s << u"3"_s;
        // The row in the freed place is selected even if nothing was before: entry 2 moves up to
        // row 1.
        QTest::newRow("with nothing selected") << 1 << QString() << u"2"_s;
    }
    void removingAnEntry()
    {
        QFETCH(int, removed);
        QFETCH(QString, selectedBefore);
        QFETCH(QString, selectedEntriesAfter);
        SelectionFixture f;
        QSignalSpy removedRows(&f.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&f.model, &QAbstractItemModel::modelReset);
        QVERIFY(f.selection().selectRows(numbers(selectedBefore)));
        LocEntry *leaving = f.model.entryAt(removed);
        f.model.removeEntry(leaving);
        QCOMPARE(removedRows.size(), 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(f.model.rowCount(), 4);
        QCOMPARE(f.file->entries().size(), 4);
        // Removal takes the entry out of the shown list only; the file still holds it, so the
        // pointer stays valid for the checks and the second call below.
        QCOMPARE(f.file->allEntries().size(), 5);
        QCOMPARE(f.model.rowOfEntry(leaving), -1);
        // These are entry numbers and not rows: once entry 2 is gone, entry 3 stands in row 2.
        QCOMPARE(f.selection().selectedEntries(), f.entries(numbers(selectedEntriesAfter)));
        // An entry no longer shown changes nothing.
        f.model.removeEntry(leaving);
        QCOMPARE(f.model.rowCount(), 4);
    }
};

QM_TEST(EntryTableModelTest)
QM_TEST(EntrySelectionTest)
#include "tst_entrytablemodel.moc"
