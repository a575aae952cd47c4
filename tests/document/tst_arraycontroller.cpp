/*
 * Checks the list side of the document's user interface: moving an element within a list, an
 * ArrayController that sorts, filters, selects, inserts and removes objects, and a Pasteboard that
 * holds typed values. The controller tests share a fixture whose objects belong to the test, so
 * they can tell removal from the content apart from destruction. Rows are compared as one-letter
 * names, and selection indexes refer to the arranged order, not to the order of the content.
 */
#include "document/arraycontroller.h"
#include "document/listmoves.h"
#include "document/pasteboard.h"
#include "tests/testsupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// The optional counter goes up when an item is destroyed, which is how the tests see who owns it.
// The counter has to outlive the item.
class Item : public Object {
public:
    explicit Item(QString name, int rank = 0, int *destroyed = nullptr)
        : name(std::move(name))
        , rank(rank)
        , destroyed(destroyed)
    {
    }
    ~Item() override
    {
        if (destroyed)
            ++*destroyed;
    }
    // An unknown key gives an invalid QVariant.
    QVariant valueForKey(QStringView key) const override
    {
        if (key == u"name")
            return name;
        if (key == u"rank")
            return rank;
        return {};
    }
    QString name;
    int rank;
    int *destroyed;
};

QStringList names(const QList<Object *> &objects)
{
    QStringList list;
    for (const Object *object : objects)
        list.append(object->valueForKey(u"name").toString());
    return list;
}

QStringList letters(const QString &text)
{
    QStringList list;
    for (QChar c : text)
        list.append(QString(c));
    return list;
}

// A controller over four items A, B, C, D that the test owns.
struct Fixture {
    // Ranks count down from the length of the text: A, B, C, D get 4, 3, 2, 1. Sorting by
    // ascending rank therefore reverses the content, which makes an applied sort visible.
    Fixture(const QString &text = u"ABCD"_s)
    {
        int rank = int(text.size());
        for (const QString &name : letters(text))
            items.push_back(std::make_unique<Item>(name, rank--));
        QList<Object *> content;
        for (const auto &item : items)
            content.append(item.get());
        controller.setContent(content);
    }
    // Declared before the controller so that it is destroyed after it; the controller holds plain
    // pointers to these items.
    std::vector<std::unique_ptr<Item>> items;
    ArrayController controller;
};

} // namespace

class ListMovesTest : public QObject {
    Q_OBJECT
private slots:
    void moveDataFromTo_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected");
        // The target is a gap counted in the list before the move. Moving 0 to 3 means "in front
        // of D"; once A is taken out that gap is at index 2, which gives BCAD.
        QTest::newRow("first between C and D") << 0 << 3 << u"BCAD"_s;
        QTest::newRow("last between A and B") << 3 << 1 << u"ADBC"_s;
        QTest::newRow("second after the last") << 1 << 4 << u"ACDB"_s;
        // The gaps just above and just below an element, 2 and 3 for C, both leave the list as it
        // was, but the move still counts as successful.
        QTest::newRow("directly above itself") << 2 << 2 << u"ABCD"_s;
        QTest::newRow("directly below itself") << 2 << 3 << u"ABCD"_s;
        QTest::newRow("last to the top") << 3 << 0 << u"DABC"_s;
        QTest::newRow("first to the end") << 0 << 4 << u"BCDA"_s;
    }
    void moveDataFromTo()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expected);
        QStringList list = letters(u"ABCD"_s);
        QVERIFY(qm::moveDataFromTo(list, from, to));
        QCOMPARE(list, letters(expected));
    }

    void indexesOutsideTheListMoveNothing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("from past the end") << 4 << 0;
        QTest::newRow("negative from") << -1 << 2;
        // For four elements "from" may be 0 to 3 but "to" may be 0 to 4, since 4 is the gap after
        // the last; 5 is the first target refused.
        QTest::newRow("to past the end") << 0 << 5;
        QTest::newRow("negative to") << 1 << -1;
    }
    void indexesOutsideTheListMoveNothing()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QStringList list = letters(u"ABCD"_s);
        QVERIFY(!qm::moveDataFromTo(list, from, to));
        QCOMPARE(list, letters(u"ABCD"_s));
    }

    void moveDataFindsTheElement()
    {
        QStringList list = letters(u"ABCD"_s);
        QVERIFY(qm::moveDataTo(list, u"A"_s, 3));
        QCOMPARE(list, letters(u"BCAD"_s));
        // An element that is not in the list gives false and leaves the order alone.
        QVERIFY(!qm::moveDataTo(list, u"Z"_s, 0));
        QCOMPARE(list, letters(u"BCAD"_s));
    }

    void controllerMovesItsContent()
    {
        Fixture f;
        QSignalSpy changed(&f.controller, &ArrayController::contentChanged);
        QVERIFY(f.controller.moveDataFromTo(3, 1));
        QCOMPARE(names(f.controller.content()), letters(u"ADBC"_s));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!f.controller.moveDataFromTo(7, 1));
        // The refused move must not emit contentChanged, so the count stays at 1.
        QCOMPARE(changed.count(), 1);
    }
};

class ArrayControllerTest : public QObject {
    Q_OBJECT
private slots:
    void arrangesBySortDescriptorsAndFilter()
    {
        Fixture f;
        QCOMPARE(names(f.controller.arrangedObjects()), letters(u"ABCD"_s));
        // The flag is "ascending": true on rank gives D (1) to A (4), and false on name gives the
        // same DCBA by the other route.
        f.controller.setSortDescriptors({{u"rank"_s, true}});
        QCOMPARE(names(f.controller.arrangedObjects()), letters(u"DCBA"_s));
        f.controller.setSortDescriptors({{u"name"_s, false}});
        QCOMPARE(names(f.controller.arrangedObjects()), letters(u"DCBA"_s));
        f.controller.setFilterPredicate([](const Object &o) { return o.valueForKey(u"name").toString() != u"C"; });
        QCOMPARE(names(f.controller.arrangedObjects()), letters(u"DBA"_s));
        // Without sort descriptors the content order returns while the filter stays in force, so C
        // is still missing.
        f.controller.setSortDescriptors({});
        QCOMPARE(names(f.controller.arrangedObjects()), letters(u"ABD"_s));
        // Sorting and filtering change only the arranged view, never the content.
        QCOMPARE(names(f.controller.content()), letters(u"ABCD"_s));
    }

    void selectionFollowsItsObjects()
    {
        Fixture f;
        QVERIFY(f.controller.setSelectionIndex(1));
        f.controller.setSortDescriptors({{u"rank"_s, true}});
        QCOMPARE(names(f.controller.selectedObjects()), QStringList{u"B"_s});
        // B was at row 1 of ABCD and is at row 2 of DCBA: the selection is kept by object, and the
        // index is worked out anew.
        QCOMPARE(f.controller.selectionIndex(), 2);
        QCOMPARE(f.controller.selectionValueForKey(u"name"), QVariant(u"B"_s));
        // Indexes come back sorted, and 9 is dropped because there are only four rows.
        QVERIFY(f.controller.setSelectionIndexes({3, 0, 9}));
        QCOMPARE(f.controller.selectionIndexes(), (QList<qsizetype>{0, 3}));
        // Rows 0 and 3 are D and A, whose names differ, so there is no single value to give.
        QVERIFY(!f.controller.selectionValueForKey(u"name").isValid());
        // When no index is valid the call fails and the old selection stays. An empty list, by
        // contrast, is a valid request to clear it.
        QVERIFY(!f.controller.setSelectionIndexes({4}));
        QCOMPARE(f.controller.selectionIndexes(), (QList<qsizetype>{0, 3}));
        QVERIFY(f.controller.setSelectionIndexes({}));
        QVERIFY(f.controller.selectedObjects().isEmpty());
    }

    void stepsWithoutWrapping()
    {
        Fixture f;
        // Nothing is selected after setContent(), so the first step lands on row 0 and not on row
        // 1.
        QVERIFY(f.controller.selectNext());
        QCOMPARE(f.controller.selectionIndex(), 0);
        QVERIFY(!f.controller.selectPrevious());
        QCOMPARE(f.controller.selectionIndex(), 0);
        f.controller.setSelectionIndex(3);
        QVERIFY(!f.controller.selectNext());
        QCOMPARE(f.controller.selectionIndex(), 3);
        QVERIFY(f.controller.selectPrevious());
        QCOMPARE(f.controller.selectionIndex(), 2);
    }

    void insertsAndAddsObjectsOfItsClass()
    {
        // Both counters come before the fixture because the factory and the items it makes refer
        // to them until the controller is gone.
        int destroyed = 0;
        int made = 0;
        Fixture f;
        f.controller.setObjectClass([&] { return std::make_unique<Item>(u"new%1"_s.arg(++made), 0, &destroyed); });
        f.controller.setSelectionIndex(1);
        // The new object takes the place of the selected row and pushes B down; add() below
        // appends instead. Both select what they made.
        f.controller.insert();
        QCOMPARE(names(f.controller.content()), (QStringList{u"A"_s, u"new1"_s, u"B"_s, u"C"_s, u"D"_s}));
        QCOMPARE(names(f.controller.selectedObjects()), QStringList{u"new1"_s});
        f.controller.add();
        QCOMPARE(names(f.controller.content()).last(), u"new2"_s);
        QCOMPARE(names(f.controller.selectedObjects()), QStringList{u"new2"_s});
        f.controller.remove();
        // Objects made by the controller belong to it, so removing new2 destroys it.
        QCOMPARE(destroyed, 1);
        QCOMPARE(names(f.controller.content()), (QStringList{u"A"_s, u"new1"_s, u"B"_s, u"C"_s, u"D"_s}));
        // The replacement of the removed last row is the new last row.
        QCOMPARE(names(f.controller.selectedObjects()), QStringList{u"D"_s});
        f.controller.setContent({});
        // new1 was the last object the controller had made, and replacing the content destroys it
        // as well.
        QCOMPARE(destroyed, 2);
    }

    void removingObjectsItDoesNotOwnKeepsThem()
    {
        int destroyed = 0;
        Fixture f;
        f.items[2]->destroyed = &destroyed;
        f.controller.setSelectionIndexes({0, 2});
        f.controller.remove();
        QCOMPARE(names(f.controller.content()), letters(u"BD"_s));
        // C left the content but is owned by the fixture, so it must not be deleted; otherwise the
        // fixture would free it a second time.
        QCOMPARE(destroyed, 0);
        // By default a removal selects a remaining row, here B. With that turned off, removing B
        // leaves nothing selected although D is still there.
        QCOMPARE(names(f.controller.selectedObjects()), QStringList{u"B"_s});
        f.controller.setAvoidsEmptySelection(false);
        f.controller.removeObject(f.items[1].get());
        QVERIFY(f.controller.selectedObjects().isEmpty());
        QCOMPARE(destroyed, 0);
    }

    void addObjectAppendsAndSelects()
    {
        Fixture f;
        Item extra(u"E"_s);
        QSignalSpy selection(&f.controller, &ArrayController::selectionChanged);
        f.controller.addObject(&extra);
        QCOMPARE(names(f.controller.content()), letters(u"ABCDE"_s));
        QCOMPARE(f.controller.selectionIndex(), 4);
        // Appending and selecting are reported as one selection change.
        QCOMPARE(selection.count(), 1);
        // `extra` is destroyed before the fixture, so it has to leave the controller first or a
        // dangling pointer would stay in its content.
        f.controller.removeObject(&extra);
    }

    void withoutAnObjectClassNothingIsMade()
    {
        Fixture f;
        f.controller.add();
        f.controller.insert();
        // With no factory set, both calls do nothing and add no null row.
        QCOMPARE(f.controller.content().size(), 4);
    }
};

class PasteboardTest : public QObject {
    Q_OBJECT
private slots:
    void holdsOneValuePerDeclaredType()
    {
        Pasteboard pasteboard;
        // The type given twice is kept once, at its first position.
        pasteboard.declareTypes({u"RowType"_s, u"Other"_s, u"RowType"_s});
        QCOMPARE(pasteboard.types(), (QStringList{u"RowType"_s, u"Other"_s}));
        QVERIFY(pasteboard.setPropertyListForType(PlistValue(PlistArray{PlistValue(2), PlistValue(3)}), u"RowType"_s));
        QVERIFY(!pasteboard.setPropertyListForType(PlistValue(1), u"Undeclared"_s));
        QCOMPARE(pasteboard.propertyListForType(u"RowType"_s)->array().size(), 2);
        // A declared type without a value reads as empty, just like one that was not declared.
        QVERIFY(!pasteboard.propertyListForType(u"Other"_s));
        pasteboard.declareTypes({u"Other"_s});
        // Declaring types again starts afresh: the earlier types and their values are gone.
        QVERIFY(!pasteboard.propertyListForType(u"RowType"_s));
    }

    void filenames()
    {
        const Pasteboard files = Pasteboard::withFilenames({u"/a/b.nib"_s, u"/c.strings"_s});
        QCOMPARE(files.types(), QStringList{Pasteboard::filenamesType()});
        QCOMPARE(files.filenames(), (QStringList{u"/a/b.nib"_s, u"/c.strings"_s}));
        Pasteboard odd;
        odd.declareTypes({Pasteboard::filenamesType()});
        odd.setPropertyListForType(PlistValue(PlistArray{PlistValue(u"/x"_s), PlistValue(1)}), Pasteboard::filenamesType());
        // One element that is not a string makes the whole list empty; "/x" is not returned on its
        // own.
        QVERIFY(odd.filenames().isEmpty());
    }
};

QM_TEST(ListMovesTest)
QM_TEST(ArrayControllerTest)
QM_TEST(PasteboardTest)
#include "tst_arraycontroller.moc"
