/*
 * Builds a map from string keys to plist values in several ways and holds the result against a
 * plain list of the entries it should contain. A test changes the map and works out the expected
 * list alongside it, then mismatch() compares size, order and look-ups. It returns a text that is
 * empty on agreement, so a failed QCOMPARE prints the first difference. Repeated keys, removals
 * and large counts matter because an entry's position and its look-up can drift apart there.
 */
#include "formats/plistvalue.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qm::PlistDictionary;
using qm::PlistValue;

namespace {

// Empty when the map holds expected in its order and every look-up agrees, else the first fault.
QString mismatch(const PlistDictionary &dictionary, const QList<PlistDictionary::Entry> &expected)
{
    // Sizes must agree before the loop, which indexes the map by positions of the expected list.
    if (dictionary.size() != expected.size())
        return u"%1 entries instead of %2"_s.arg(dictionary.size()).arg(expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString &key = expected.at(i).first;
        if (dictionary.at(i).first != key || !(dictionary.at(i).second == expected.at(i).second))
            return u"entry %1 is not \"%2\""_s.arg(i).arg(key);
        // The pointer is null for a missing key, so it is tested before it is dereferenced. An
        // index left stale by a removal would show here even though at(i) above is right.
        const PlistValue *found = dictionary.value(key);
        if (!found || !(*found == expected.at(i).second) || !dictionary.contains(key))
            return u"look-up of \"%1\""_s.arg(key);
    }
    if (dictionary.contains(u"absent"_s) || dictionary.value(u"absent"_s))
        return u"finds an absent key"_s;
    return {};
}

} // namespace

// The map's own order and its hashed look-up, through every way of building and changing it.
class PlistDictionaryTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot with the _data suffix to fill the rows of the test of the same name,
    // so a pair has to be renamed together.
    void fromEntriesKeepsFirstPositionAndLastValue_data();
    void fromEntriesKeepsFirstPositionAndLastValue();
    void builderKeepsTheValueAsked_data();
    void builderKeepsTheValueAsked();
    void insertAndRemoveKeepLookUpsRight();
    void copiesAreIndependent();
    void emptyMap();
};

void PlistDictionaryTest::fromEntriesKeepsFirstPositionAndLastValue_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("a few") << 5;
    QTest::newRow("more than the look-ahead") << 20;
    QTest::newRow("large, probed ahead") << 10000;
}

void PlistDictionaryTest::fromEntriesKeepsFirstPositionAndLastValue()
{
    QFETCH(int, count);
    QList<PlistDictionary::Entry> entries;
    QList<PlistDictionary::Entry> expected;
    for (int i = 0; i < count; ++i) {
        const QString key = u"key %1"_s.arg(i);
        entries.append({key, PlistValue(i)});
        expected.append({key, PlistValue(i)});
        if (i % 3 == 2) { // repeated right away, once more near the end
            entries.append({u"key %1"_s.arg(i - 1), PlistValue(u"second"_s)});
            expected[i - 1].second = PlistValue(u"second"_s);
        }
    }
    // Key 7 occurs three times once count is above 8: first as 7, then "second" at i = 8, and
    // "last" here, which has to win.
    for (int i = 0; i < count; i += 7) {
        entries.append({u"key %1"_s.arg(i), PlistValue(u"last"_s)});
        expected[i].second = PlistValue(u"last"_s);
    }
    // With count 5 the list now holds keys 0, 1, 2, 1, 3, 4, 0 and the empty one: eight entries
    // that must become six.
    entries.append({QString(), PlistValue(u"empty key"_s)});
    expected.append({QString(), PlistValue(u"empty key"_s)});
    QCOMPARE(mismatch(PlistDictionary::fromEntries(std::move(entries)), expected), QString());
}

void PlistDictionaryTest::builderKeepsTheValueAsked_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("firstWins");
    for (const int count : {5, 20, 10000}) {
        QTest::addRow("%d, last value", count) << count << false;
        QTest::addRow("%d, first value", count) << count << true;
    }
}

// Keys hashed as they come in, then indexed at once: the same map as from the entries, with the
// first or the last of a repeated key's values.
void PlistDictionaryTest::builderKeepsTheValueAsked()
{
    QFETCH(int, count);
    QFETCH(bool, firstWins);
    PlistDictionary::Builder builder;
    // Fewer than will be appended: count 5 leads to seven appends, with one repeat and the empty
    // key, so the builder must also grow past its reservation.
    builder.reserve(count);
    QList<PlistDictionary::Entry> expected;
    for (int i = 0; i < count; ++i) {
        builder.append(u"key %1"_s.arg(i), PlistValue(i));
        expected.append({u"key %1"_s.arg(i), PlistValue(i)});
        if (i % 5 == 4) {
            // At i = 4 this repeats key 2, at i = 9 key 4. The key is already in the builder, and
            // none is repeated twice.
            builder.append(u"key %1"_s.arg(i / 2), PlistValue(u"again"_s));
            if (!firstWins)
                expected[i / 2].second = PlistValue(u"again"_s);
        }
    }
    builder.append(QString(), PlistValue(u"empty key"_s));
    expected.append({QString(), PlistValue(u"empty key"_s)});
    const PlistDictionary dictionary = std::move(builder).build(firstWins ? PlistDictionary::RepeatedKeys::KeepFirstValue
                                                                          : PlistDictionary::RepeatedKeys::TakeLastValue);
    QCOMPARE(mismatch(dictionary, expected), QString());
}

void PlistDictionaryTest::insertAndRemoveKeepLookUpsRight()
{
    QList<PlistDictionary::Entry> entries;
    for (int i = 0; i < 6; ++i)
        entries.append({u"k%1"_s.arg(i), PlistValue(i)});
    // Taken before the move below, which gives the entries away.
    QList<PlistDictionary::Entry> expected = entries;
    PlistDictionary dictionary = PlistDictionary::fromEntries(std::move(entries));
    // Far past the table the map was built with, then the other way.
    for (int i = 6; i < 300; ++i) {
        dictionary.insert(u"k%1"_s.arg(i), PlistValue(i));
        expected.append({u"k%1"_s.arg(i), PlistValue(i)});
    }
    // A known key keeps its position: k3 stays fourth and only its value changes.
    dictionary.insert(u"k3"_s, PlistValue(u"again"_s));
    expected[3].second = PlistValue(u"again"_s);
    QCOMPARE(mismatch(dictionary, expected), QString());
    for (int i = 0; i < 300; i += 2) {
        dictionary.remove(u"k%1"_s.arg(i));
        expected.removeIf([&](const PlistDictionary::Entry &entry) { return entry.first == u"k%1"_s.arg(i); });
    }
    dictionary.remove(u"absent"_s);
    QCOMPARE(mismatch(dictionary, expected), QString());
    // Reserving on a filled map must lose nothing. k0, once first and since removed, then comes
    // back at the end, after k299.
    dictionary.reserve(1000);
    dictionary.insert(u"k0"_s, PlistValue(u"back"_s));
    expected.append({u"k0"_s, PlistValue(u"back"_s)});
    QCOMPARE(mismatch(dictionary, expected), QString());
}

void PlistDictionaryTest::copiesAreIndependent()
{
    PlistDictionary original;
    original.insert(u"a"_s, PlistValue(1));
    original.insert(u"b"_s, PlistValue(2));
    PlistDictionary copy = original;
    copy.insert(u"c"_s, PlistValue(3));
    copy.remove(u"a"_s);
    // Removing "a" has moved "b" from position 1 to 0, so this overwrites it only if the look-up
    // followed.
    copy.insert(u"b"_s, PlistValue(20));
    QCOMPARE(mismatch(original, {{u"a"_s, PlistValue(1)}, {u"b"_s, PlistValue(2)}}), QString());
    QCOMPARE(mismatch(copy, {{u"b"_s, PlistValue(20)}, {u"c"_s, PlistValue(3)}}), QString());
}

void PlistDictionaryTest::emptyMap()
{
    PlistDictionary dictionary = PlistDictionary::fromEntries({});
    QCOMPARE(mismatch(dictionary, {}), QString());
    dictionary.remove(u"x"_s);
    dictionary.insert(u"x"_s, PlistValue(u"y"_s));
    QCOMPARE(mismatch(dictionary, {{u"x"_s, PlistValue(u"y"_s)}}), QString());
    dictionary.remove(u"x"_s);
    QCOMPARE(mismatch(dictionary, {}), QString());
    // A map that was filled and emptied again equals one that never held an entry.
    QVERIFY(dictionary == PlistDictionary());
}

QM_TEST(PlistDictionaryTest)
#include "tst_plistdictionary.moc"
