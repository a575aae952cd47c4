/*
 * Checks how colours are made from numeric tags and from text, and how they are turned back into
 * tags, strings and QColor values. Equality runs through all of it: two colours match when their
 * components are exactly equal and they lie in the same space, device or calibrated, so a black
 * from one source may differ from a black from another.
 */
#include "interface/color.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

// Lets a Color be stored in the test data columns and fetched from them.
Q_DECLARE_METATYPE(qm::Color)

class ColorTest : public QObject {
    Q_OBJECT
private slots:
    void colorForTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<Color>("expected");
        QTest::newRow("0 transparent") << 0 << Color::device(0, 0, 0, 0);
        // This black is not Color::blackColor(), which has no tag of its own, as the reverse
        // lookup below shows.
        QTest::newRow("1 black") << 1 << Color::device(0, 0, 0, 1);
        QTest::newRow("2 blue") << 2 << Color::blueColor();
        QTest::newRow("3 red") << 3 << Color::redColor();
        QTest::newRow("4 yellow") << 4 << Color::yellowColor();
        QTest::newRow("5 green") << 5 << Color::greenColor();
        QTest::newRow("6 orange") << 6 << Color::orangeColor();
        QTest::newRow("7 grey") << 7 << Color::device(0.5f, 0.5f, 0.5f, 1);
        QTest::newRow("8 purple") << 8 << Color::purpleColor();
        QTest::newRow("9 brown") << 9 << Color::brownColor();
        QTest::newRow("10 white") << 10 << Color::device(1, 1, 1, 1);
        // Tags wrap as a remainder by 20 does: 21 gives 1, 30 gives 10 and -20 gives 0.
        QTest::newRow("21 wraps to black") << 21 << Color::device(0, 0, 0, 1);
        QTest::newRow("30 wraps to white") << 30 << Color::device(1, 1, 1, 1);
        QTest::newRow("-20 wraps to transparent") << -20 << Color::device(0, 0, 0, 0);
        // Tags whose remainder falls outside 0 to 10 get blackColor(): 15 stays 15, -1 stays -1,
        // and -23 leaves -3 because the sign is kept.
        QTest::newRow("15 has no row") << 15 << Color::blackColor();
        QTest::newRow("-1 has no row") << -1 << Color::blackColor();
        QTest::newRow("-23 has no row") << -23 << Color::blackColor();
    }
    void colorForTag()
    {
        QFETCH(int, tag);
        QFETCH(Color, expected);
        QCOMPARE(qm::colorForTag(tag), expected);
    }

    void colorTagFindsTheFirstExactColour()
    {
        // The round trip needs each of the eleven tags to have a colour of its own, since the
        // lookup stops at the first match.
        for (int tag = 0; tag <= 10; ++tag)
            QCOMPARE(qm::colorForTag(tag).colorTag(), tag);
        // 99 is the answer for a colour that matches no tag.
        QCOMPARE(Color::blackColor().colorTag(), 99);
        // The same components in the other space are another colour.
        QCOMPARE(Color::calibrated(0.5f, 0.5f, 0.5f, 1).colorTag(), 99);
        // This blue lies two float steps above 0.5, so a comparison with any tolerance would
        // wrongly find tag 7.
        QCOMPARE(Color::device(0.5f, 0.5f, 0.5000001f, 1).colorTag(), 99);
    }

    void textForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Color>("expected");
        QTest::newRow("opaque red") << u"1:0:0:1"_s << Color::calibrated(1, 0, 0, 1);
        QTest::newRow("fractions") << u"0.25:0.5:0.75:0.5"_s << Color::calibrated(0.25f, 0.5f, 0.75f, 0.5f);
        // A part is read as far as it is a number: "1abc" gives 1, and "x" gives 0 without
        // spoiling the other parts.
        QTest::newRow("a part that is no number") << u"x:1:1abc:1"_s << Color::calibrated(0, 1, 1, 1);
        // Any count of parts other than four gives black; a missing alpha is not filled in.
        QTest::newRow("three parts") << u"1:0:0"_s << Color::blackColor();
        QTest::newRow("empty") << QString() << Color::blackColor();
        QTest::newRow("five parts") << u"1:0:0:1:1"_s << Color::blackColor();
    }
    void textForm()
    {
        QFETCH(QString, text);
        QFETCH(Color, expected);
        QCOMPARE(Color::colorWithString(text), expected);
    }

    void stringDescriptionPrintsSixDigits()
    {
        QCOMPARE(Color::redColor().stringDescription(), u"1.000000:0.000000:0.000000:1.000000"_s);
        // Six decimals of a fraction of 255: 209 / 255 is printed as 0.819608.
        QCOMPARE(Color::colorForActiveTableBackground().stringDescription(), u"0.819608:0.843137:0.886275:1.000000"_s);
        QCOMPARE(Color::colorForDeactiveTableBackground().stringDescription(), u"0.909804:0.909804:0.909804:1.000000"_s);
        QCOMPARE(Color::colorWithString(Color::orangeColor().stringDescription()), Color::orangeColor());
    }

    void changeAlphaValueGivesDeviceRGB()
    {
        QCOMPARE(Color::redColor().changeAlphaValue(0.5f), Color::device(1, 0, 0, 0.5f));
        // Even with the alpha unchanged at 1 the result moves to device space, so a black that had
        // tag 99 now has tag 1.
        QCOMPARE(Color::blackColor().changeAlphaValue(1).colorTag(), 1);
    }

    void viewsGetQColors()
    {
        // Components from 0 to 1 become 0 to 255, and the alpha of 1 matches the opaque default of
        // QColor.
        QCOMPARE(Color::redColor().toQColor(), QColor(255, 0, 0));
        QCOMPARE(colorForStatus(StatusColor::Red), Color::redColor());
        QCOMPARE(colorForStatus(StatusColor::Black), Color::blackColor());
    }
};

QM_TEST(ColorTest)
#include "tst_color.moc"
