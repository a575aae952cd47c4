/*
 * Checks how search texts are folded and which rows of a pair list a search finds. A filter is
 * rebuilt from the entries first and then asked for matching rows, which come back as ascending
 * indexes. Case and diacritics are ignored on both sides, as the search text is folded like the
 * entries. The last test compares the filter with a plain search over generated texts.
 */
#include "tests/testsupport.h"

#include "dictionary/dictfilter.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qm::DictEntryList;

namespace {

DictEntryList pairs(const QList<std::pair<QString, QString>> &list)
{
    DictEntryList entries;
    for (const auto &[key, value] : list)
        entries.append(std::make_shared<qm::DictEntry>(key, value));
    return entries;
}

} // namespace

class DictFilterTest : public QObject {
    Q_OBJECT
private slots:
    void folding_data();
    void folding();
    void matching_data();
    void matching();
    void noMatchAcrossKeyAndValue();
    void noneWordsAreEmptyTexts();
    void agreesWithAPlainSearch_data();
    void agreesWithAPlainSearch();
};

void DictFilterTest::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii capitals") << u"Open FILE"_s << u"open file"_s;
    QTest::newRow("acute, both cases") << u"été ÉTÉ"_s << u"ete ete"_s;
    // Written as a letter and a separate mark, this must fold to the same text as the single
    // character é, or the two spellings wouldn't find each other.
    QTest::newRow("combining mark") << u"e\u0301"_s << u"e"_s;
    QTest::newRow("stacked marks") << u"\u01D6"_s << u"u"_s; // u with diaeresis and macron
    QTest::newRow("cedilla and tilde") << u"Ça Ñ"_s << u"ca n"_s;
    // The voiced kana decomposes into the plain one and a combining mark, so it loses its mark
    // just as é does.
    QTest::newRow("kana voicing mark") << u"ガ"_s << u"カ"_s;
    QTest::newRow("ideographs unchanged") << u"辞書"_s << u"辞書"_s;
    // Hangul syllables also decompose, but into letters that aren't marks. The fold must give
    // whole syllables back, not the loose parts.
    QTest::newRow("hangul unchanged") << u"한국어"_s << u"한국어"_s;
    QTest::newRow("greek tonos and capitals") << u"Άλφα"_s << u"αλφα"_s;
    // The emoji takes two UTF-16 units. Both must survive, while the B after them is still
    // lowered.
    QTest::newRow("surrogate pair kept") << u"a\U0001F600B"_s << u"a\U0001F600b"_s;
    QTest::newRow("nul dropped") << u"a\u0000b"_s << u"ab"_s;
}

void DictFilterTest::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(qm::foldForSearch(text), folded);
}

void DictFilterTest::matching_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("rows");
    // Row 4 matches by its key and the other three by a text of their own; row 3 has "zebre" as
    // its value and no "ete".
    QTest::newRow("eTe finds été, ETE, ete in keys and values") << u"eTe"_s << QList<int>{0, 1, 2, 4};
    QTest::newRow("accented search finds plain text") << u"ÉTÉ"_s << QList<int>{0, 1, 2, 4};
    // Zebra and Zèbre both contain the letter, yet the row is listed once.
    QTest::newRow("one character") << u"z"_s << QList<int>{3};
    QTest::newRow("nothing") << u"xyz"_s << QList<int>{};
    QTest::newRow("empty shows all") << QString() << QList<int>{0, 1, 2, 3, 4};
    // The mark alone folds to nothing, so it must act like an empty search and not like one
    // without matches.
    QTest::newRow("only marks shows all") << u"\u0301"_s << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("last pair") << u"printemps"_s << QList<int>{4};
}

void DictFilterTest::matching()
{
    QFETCH(QString, search);
    QFETCH(QList<int>, rows);
    qm::DictFilter filter;
    filter.rebuild(pairs({{u"Summer"_s, u"été"_s},
                          {u"ETE"_s, u"x"_s},
                          {u"a"_s, u"ete"_s},
                          {u"Zebra"_s, u"Zèbre"_s},
                          {u"Spring, not summer (été)"_s, u"printemps"_s}}));
    const std::vector<int> found = filter.matchingRows(search);
    QCOMPARE(QList<int>(found.begin(), found.end()), rows);
}

void DictFilterTest::noMatchAcrossKeyAndValue()
{
    qm::DictFilter filter;
    // Laid end to end the texts read "abcdbc". A search over them without boundaries would find
    // "bc" across the first key and its value, and "db" across the value cd and the next key b.
    filter.rebuild(pairs({{u"ab"_s, u"cd"_s}, {u"b"_s, u"c"_s}}));
    QVERIFY(filter.matchingRows(u"bc").empty());
    QCOMPARE(filter.matchingRows(u"dB").size(), size_t(0));
    QCOMPARE(filter.matchingRows(u"b").size(), size_t(2));
}

void DictFilterTest::noneWordsAreEmptyTexts()
{
    // The first entry has neither key nor value, the second has a key only. The match must be
    // reported as row 1: the empty entry still takes up a row.
    DictEntryList entries{std::make_shared<qm::DictEntry>(), std::make_shared<qm::DictEntry>(u"Open"_s, std::nullopt)};
    qm::DictFilter filter;
    filter.rebuild(entries);
    const std::vector<int> found = filter.matchingRows(u"open");
    QCOMPARE(QList<int>(found.begin(), found.end()), QList<int>{1});
}

void DictFilterTest::agreesWithAPlainSearch_data()
{
    QTest::addColumn<QString>("search");
    for (const char16_t *search : {u"ab", u"zz", u"aé", u"bcdefgh", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"yz", u"a", u"éa"})
        QTest::newRow(QString::fromUtf16(search).toUtf8().constData()) << QString::fromUtf16(search);
}

// Texts of every length around the width of the vectorised search, matches at their starts, their
// ends and the end of the whole list.
void DictFilterTest::agreesWithAPlainSearch()
{
    QFETCH(QString, search);
    // É and A are in the alphabet so that folding matters: they become e and a, which lets
    // lower-case searches match them.
    const QString alphabet = u"abcdefghijklmnopqrstuvwxyzÉA"_s;
    DictEntryList entries;
    for (int i = 0; i < 400; ++i) {
        // Lengths run from 0 to 36 and start over, so each one occurs at least ten times among the
        // 400 entries.
        const int length = i % 37;
        QString key;
        QString value;
        for (int j = 0; j < length; ++j) {
            // The steps make texts that differ but are the same on each run. For i = 1 the key
            // begins h, k, n (7, 10, 13) and the value b, c, f (1, 2, 5).
            key += alphabet.at((i * 7 + j * 3) % alphabet.size());
            value += alphabet.at((i + j * j) % alphabet.size());
        }
        entries.append(std::make_shared<qm::DictEntry>(key, value));
    }
    // Puts the whole alphabet at the very end of the list, where a search in wide steps could stop
    // short or read too far.
    entries.append(std::make_shared<qm::DictEntry>(u"x"_s, u"…abcdefghijklmnopqrstuvwxyz"_s));
    qm::DictFilter filter;
    filter.rebuild(entries);
    const QString needle = qm::foldForSearch(search);
    QList<int> expected;
    for (int row = 0; row < entries.size(); ++row) {
        // The slow way to the same answer: each text is folded and searched by itself, so the
        // expected rows don't depend on how the filter stores its texts.
        if (qm::foldForSearch(*entries.at(row)->key()).contains(needle)
            || qm::foldForSearch(*entries.at(row)->value()).contains(needle))
            expected.append(row);
    }
    const std::vector<int> found = filter.matchingRows(search);
    QCOMPARE(QList<int>(found.begin(), found.end()), expected);
    // Keeps the comparison from passing on two empty lists. Only zz may find nothing: neighbouring
    // characters stand 3 places apart in the keys and an odd number apart in the values, so z
    // never follows z.
    QVERIFY(!expected.isEmpty() || search == u"zz");
}

QM_TEST(DictFilterTest)
#include "tst_dictfilter.moc"
