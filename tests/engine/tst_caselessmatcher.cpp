/*
 * Holds CaselessMatcher to the results of QStringMatcher in its case-insensitive mode, first on
 * chosen rows and then on 20000 random pairs. Results are positions in UTF-16 units, or -1 when
 * nothing matches. Start offsets are checked separately against fixed numbers.
 */
#include "engine/caselessmatcher.h"
#include "tests/testsupport.h"

#include <QRandomGenerator>
#include <QStringMatcher>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::CaselessMatcher;

class CaselessMatcherTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsQt_data();
    void sameAsQt();
    void startingPoint();
    void randomTextsSameAsQt();
};

void CaselessMatcherTest::sameAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<qsizetype>("expected");
    // The comment takes units 0 to 11, the newline 12 and the quote 13, so the match starts at 14.
    QTest::newRow("ascii any case") << u"/* item 4 */\n\"Menu Item\" = \"x\";"_s << u"mENU iTEM"_s << qsizetype(14);
    QTest::newRow("not there") << u"\"Open\" = \"Ouvrir\";"_s << u"close"_s << qsizetype(-1);
    QTest::newRow("first of several") << u"abcABCabc"_s << u"CA"_s << qsizetype(2);
    QTest::newRow("pattern longer than text") << u"ab"_s << u"abc"_s << qsizetype(-1);
    QTest::newRow("whole text") << u"ÉLÉMENT"_s << u"élément"_s << qsizetype(0);
    QTest::newRow("kelvin sign folds to k") << u"5 \u212A"_s << u"k"_s << qsizetype(2);
    QTest::newRow("long s folds to s") << u"Me\u017F\u017Fage"_s << u"MESSAGE"_s << qsizetype(0);
    QTest::newRow("final sigma folds to sigma") << u"ΛΟΓΟΣ"_s << u"λογος"_s << qsizetype(0);
    // Folding here maps one unit to one unit, so the sharp s never becomes two.
    QTest::newRow("sharp s stays one unit") << u"Straße"_s << u"STRASSE"_s << qsizetype(-1);
    // The expected value comes from Qt's own search, so the row follows however Qt folds this
    // letter.
    QTest::newRow("dotted capital i") << u"\u0130stanbul"_s << u"istanbul"_s
                                      << QStringView(u"\u0130stanbul").indexOf(u"istanbul", 0, Qt::CaseInsensitive);
    // Each letter is two units, and the two differ only in the low one (DC00 and DC28), so a pair
    // must be folded as a whole.
    QTest::newRow("deseret capital and small") << u"x\U00010400y"_s << u"\U00010428Y"_s << qsizetype(1);
    QTest::newRow("low half after a high one is not lone") << u"x\xD801\xDC00"_s << u"\xDC00"_s << qsizetype(-1);
    QTest::newRow("long pattern") << u"ab"_s.repeated(200) << u"AB"_s.repeated(150) << qsizetype(0);
    // With no high half before it, the low half does match. The literal is split because b would
    // otherwise be read as another hex digit of the escape.
    QTest::newRow("lone low surrogate") << u"a\xDC00"
                                           u"b"_s
                                        << u"\xDC00"_s << qsizetype(1);
    // U+0161 and U+0261 share the low byte 0x61 with a, so comparing low bytes alone would wrongly
    // match at 0.
    QTest::newRow("same low bytes, other units") << u"\u0161\u0261a"_s << u"aa"_s << qsizetype(-1);
    QTest::newRow("empty pattern") << u"abc"_s << QString() << qsizetype(0);
    QTest::newRow("empty text") << QString() << u"a"_s << qsizetype(-1);
}

void CaselessMatcherTest::sameAsQt()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(qsizetype, expected);
    // Qt is checked first, so a wrong expectation in a row fails here and is not blamed on
    // CaselessMatcher.
    QCOMPARE(QStringMatcher(pattern, Qt::CaseInsensitive).indexIn(text), expected);
    QCOMPARE(CaselessMatcher(pattern).indexIn(text), expected);
    QCOMPARE(CaselessMatcher(pattern).isFoundIn(text), expected >= 0);
}

void CaselessMatcherTest::startingPoint()
{
    const CaselessMatcher matcher(u"ab"_s);
    QCOMPARE(matcher.indexIn(u"abxAB"_s, 1), 3);
    // A negative start counts as 0, not as a distance from the end, which would have given 3.
    QCOMPARE(matcher.indexIn(u"abxAB"_s, -4), 0);
    QCOMPARE(matcher.indexIn(u"abxAB"_s, 4), -1);
    // An empty pattern matches at the start itself, up to and including the text's length of 3.
    QCOMPARE(CaselessMatcher(QString()).indexIn(u"abc"_s, 3), 3);
    QCOMPARE(CaselessMatcher(QString()).indexIn(u"abc"_s, 4), -1);
}

// Texts and patterns drawn from a small alphabet rich in case pairs, so that near-misses abound.
void CaselessMatcherTest::randomTextsSameAsQt()
{
    const QString alphabet = u"aAbBkK\u212AsS\u017F\u00E9\u00C9\u03C3\u03C2\u03A3 \u0161\u0261\xD801\xDC00\xDC28"_s;
    // The fixed seed repeats the same pairs on every run, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    const auto draw = [&](int length) {
        QString text;
        // Single units are drawn, so surrogate halves turn up both paired and alone.
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(random.bounded(int(alphabet.size()))));
        return text;
    };
    int mismatches = 0;
    QString firstMismatch;
    for (int round = 0; round < 20000; ++round) {
        // The upper bound is exclusive: texts have 0 to 39 units and patterns 1 to 4.
        const QString text = draw(random.bounded(0, 40));
        const QString pattern = draw(random.bounded(1, 5));
        const qsizetype expected = QStringMatcher(pattern, Qt::CaseInsensitive).indexIn(text);
        if (CaselessMatcher(pattern).indexIn(text) != expected && mismatches++ == 0)
            firstMismatch = pattern + u" in "_s + text;
    }
    // Compared before the count, so that a failure shows the pair and not just a number.
    QCOMPARE(firstMismatch, QString());
    QCOMPARE(mismatches, 0);
}

QM_TEST(CaselessMatcherTest)
#include "tst_caselessmatcher.moc"
