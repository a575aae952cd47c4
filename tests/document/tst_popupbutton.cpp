/*
 * Checks how the items of a pop-up button keep their check states when set by index, by tag or all
 * at once, and how adding by title alone differs from adding with a tag.
 */
#include "document/popupbutton.h"
#include "tests/testsupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::PopUpButton;

class PopUpButtonTest : public QObject {
    Q_OBJECT
private slots:
    void statesSpareReservedTags()
    {
        PopUpButton popUp;
        popUp.addItemWithTitleTag(u"One"_s, 1);
        popUp.addItemWithTitleTag(u"Two"_s, 2);
        popUp.addItemWithTitleTag(u"Other"_s, 150);
        popUp.setStateWithIndexArray({2});
        // Tag 1 goes on and tag 2 stays off, but tag 150 keeps the state the index call gave it,
        // so items 0 and 2 end up checked.
        popUp.setStateWithTagArray({1});
        QCOMPARE(popUp.itemAtIndex(0).state, int(PopUpButton::On));
        QCOMPARE(popUp.itemAtIndex(1).state, int(PopUpButton::Off));
        QCOMPARE(popUp.itemAtIndex(2).state, int(PopUpButton::On));
        QCOMPARE(popUp.checkedItemTagArray(), (QList<int>{1, 150}));
        QCOMPARE(popUp.checkedItemIndexArray(), (QList<qsizetype>{0, 2}));
        QVERIFY(popUp.menuIsChecked());
    }

    void mixedIsNotChecked()
    {
        PopUpButton popUp;
        popUp.addItemWithTitleTag(u"One"_s, 1);
        popUp.addItemWithTitleTag(u"Two"_s, 2);
        popUp.setStateToAllItem(PopUpButton::Mixed);
        QVERIFY(!popUp.menuIsChecked());
        // Both indexes lie outside the two items and must be ignored.
        popUp.setStateWithIndexArray({5, -1});
        QVERIFY(!popUp.menuIsChecked());
    }

    void titlesAreUniqueWhenAddedByTitle()
    {
        PopUpButton popUp;
        popUp.addItemWithTitle(u"A"_s);
        popUp.addItemWithTitle(u"B"_s);
        // The repeated title still leaves two items, with A now last at index 1. The tagged add
        // below makes a third instead.
        popUp.addItemWithTitle(u"A"_s);
        QCOMPARE(popUp.numberOfItems(), 2);
        QCOMPARE(popUp.itemAtIndex(1).title, u"A"_s);
        popUp.addItemWithTitleTag(u"A"_s, 9);
        QCOMPARE(popUp.numberOfItems(), 3);
    }
};

QM_TEST(PopUpButtonTest)
#include "tst_popupbutton.moc"
