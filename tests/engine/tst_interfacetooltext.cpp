/*
 * Checks how the text output of ibtool and nibtool is cut into entries, and how a translation is
 * looked up in an earlier output. The cutting tests compare with expected lists written by hand.
 * The two look-up classes have indexes built once over a text, and their answers must equal those
 * of a plain search through the same text. Each hand-written row tests the plain search first and
 * the index second; random texts then compare the two on combinations nobody wrote down.
 */
#include "tests/testsupport.h"

#include "engine/interfacetooltext.h"
#include "engine/textoperations.h"
#include "formats/textfile.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets an optional text be a column of the test tables, for addColumn, the rows and QFETCH.
Q_DECLARE_METATYPE(qm::Word)

namespace {

// The searches as the design states them, without an index: what every look-up must equal.
qm::Word searchedPreviousValue(const QString &previous, const QString &objectID, const QString &wordType)
{
    // For ID 136 and type title this looks for a line break followed by "136.title" = " and takes
    // what stands before the next quote, semicolon and line break. The line break in front keeps a
    // key from being found in the middle of a line.
    return qm::substringFromTo(previous, u"\n\""_s + objectID + u'.' + wordType + u"\" = \""_s, u"\";\n");
}

qm::Word searchedReferenceValue(const QString &translated, const QString &entryText)
{
    // The reference is what stands between "> (" and the next closing parenthesis: an entry with
    // <title:Quit> (oid:58) gives oid:58. An entry without one has no answer.
    const qm::Word reference = qm::substringFromTo(entryText, u"> (", u")");
    if (!reference)
        return std::nullopt;
    // The parentheses are searched along with the reference, so that oid:5 does not hit (oid:58).
    const qsizetype at = translated.indexOf(u'(' + *reference + u')');
    if (at < 0)
        return std::nullopt;
    // The search starts at the reference and not at the top, as otherwise the value of an earlier
    // block would be taken. The last argument is the length that remains from there.
    return qm::substringFromToInRange(translated, u"\" = \"", u"\";\n", at, translated.size() - at);
}

// Draws count tokens, repeats allowed, and joins them. The token list must not be empty, as at()
// needs a valid index.
QString randomText(QRandomGenerator &random, const QStringList &tokens, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += tokens.at(random.bounded(int(tokens.size())));
    return text;
}

} // namespace

class InterfaceToolTextTest : public QObject {
    Q_OBJECT
private slots:
    void ibtoolEntryTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString first = u"/* Class = \"NSWindow\"; title = \"Open\"; ObjectID = \"5\"; */\n\"5.title\" = \"Open\";"_s;
        const QString second = u"/* Class = \"NSButtonCell\"; title = \"Quit\"; ObjectID = \"7\"; */\n\"7.title\" = \"Quit\";"_s;
        // The last expected text ends in the closing quote and semicolon twice: its own, which
        // stay with the line break of the file's end, and the ones added to each piece. Code that
        // compares entry texts has to expect this tail.
        QTest::newRow("as generated: the last entry keeps the tool's own end")
            << u"\n"_s + first + u"\n\n"_s + second + u"\n"_s << QStringList{first, second + u"\n\";"_s};
        QTest::newRow("without the leading line break") << first + u"\n\n"_s + second + u"\n"_s
                                                        << QStringList{first, second + u"\n\";"_s};
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("only the leading line break") << u"\n"_s << QStringList();
        // Cut at quote, semicolon, two line breaks and the comment opening, the text has three
        // pieces: an empty one, "x" and "xy". Only "xy" is long enough, and it comes back with its
        // comment opening and its ending restored.
        QTest::newRow("pieces shorter than two characters are passed over")
            << u"\n\";\n\n/*x\";\n\n/*xy"_s << QStringList{u"/*xy\";"_s};
    }
    void ibtoolEntryTexts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(qm::ibtoolEntryTexts(text), expected);
    }

    void ibtoolEntryTextsOfRealOutput()
    {
        // The corpus file is UTF-16, unlike the literals of the other rows, and has to be decoded
        // before it is cut.
        const qm::Word text = qm::stringFromUTF16DataFilePath(
            qmtest::corpusPath(u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.strings"_s));
        QVERIFY(text);
        const QStringList texts = qm::ibtoolEntryTexts(*text);
        QCOMPARE(texts.size(), 6);
        QCOMPARE(texts.first(),
                 u"/* Class = \"NSWindow\"; title = \"Softwareupdate\"; ObjectID = \"5\"; */\n\"5.title\" = \"Softwareupdate\";"_s);
        // Shows that no cut fell inside an entry: a piece from the middle would lack the comment's
        // start or the object ID.
        for (const QString &entry : texts)
            QVERIFY2(entry.startsWith(u"/* Class = \""_s) && entry.contains(u"; ObjectID = \""_s), qPrintable(entry));
    }

    void nibtoolEntryTexts_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        const QString a = u"/* NSMenuItem : <title:About> (oid:58) */\n\"About\" = \"About\""_s;
        const QString b = u"/* NSButton (Quit) : <title:Quit> (oid:15) */\n\"Quit\" = \"Quit\""_s;
        // The sample blocks stop before their semicolon because the end depends on the position. A
        // block followed by another comes back with the semicolon alone; the last keeps its
        // semicolon and both line breaks and gets a further quote and semicolon.
        QTest::newRow("two blocks") << a + u";\n\n"_s + b + u";\n\n"_s
                                    << QStringList{a + u";"_s, b + u";\n\n\";"_s};
        QTest::newRow("one block") << a + u";\n\n"_s << QStringList{a + u";\n\n\";"_s};
        QTest::newRow("empty output gives no entry") << QString() << QStringList();
    }
    void nibtoolEntryTexts()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QCOMPARE(qm::nibtoolEntryTexts(output), expected);
    }
};

class PreviousVersionIndexTest : public QObject {
    Q_OBJECT
private slots:
    void lookUp_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("objectID");
        QTest::addColumn<QString>("wordType");
        QTest::addColumn<qm::Word>("expected");
        const QString block = u"\n/* Class = \"NSMenuItem\"; title = \"Quit\"; ObjectID = \"136\"; */\n"_s;
        QTest::newRow("found") << block + u"\"136.title\" = \"Beenden\";\n"_s << u"136"_s << u"title"_s
                               << qm::Word(u"Beenden"_s);
        // ABc-DE with title finds abC-de.Title, so an index has to fold the case of both the ID
        // and the type.
        QTest::newRow("letter case ignored") << block + u"\"abC-de.Title\" = \"X\";\n"_s << u"ABc-DE"_s << u"title"_s
                                             << qm::Word(u"X"_s);
        QTest::newRow("another ID") << block + u"\"137.title\" = \"Beenden\";\n"_s << u"136"_s << u"title"_s
                                    << qm::Word();
        QTest::newRow("another property") << block + u"\"136.toolTip\" = \"T\";\n"_s << u"136"_s << u"title"_s
                                          << qm::Word();
        // The first line with the key decides, even if its value is empty: the answer is none and
        // not "B". An index must not skip empty values and go on to the next line.
        QTest::newRow("an empty value is none, also before a filled one")
            << u"\n\"1.title\" = \"\";\n\n\"1.title\" = \"B\";\n"_s << u"1"_s << u"title"_s << qm::Word();
        QTest::newRow("the first of two lines")
            << u"\n\"1.title\" = \"A\";\n\"1.title\" = \"B\";\n"_s << u"1"_s << u"title"_s
            << qm::Word(u"A"_s);
        QTest::newRow("escapes stay as written")
            << u"\n\"1.title\" = \"Say \\\"hi\\\"\\n\";\n"_s << u"1"_s << u"title"_s
            << qm::Word(u"Say \\\"hi\\\"\\n"_s);
        // The quote and semicolon after "a" are followed by "b" and not by a line break, so they
        // belong to the value, which is a";b in full.
        QTest::newRow("value runs to the first quote, semicolon and line break")
            << u"\n\"1.title\" = \"a\";b\";\n"_s << u"1"_s << u"title"_s << qm::Word(u"a\";b"_s);
        QTest::newRow("unclosed value") << u"\n\"1.title\" = \"a"_s << u"1"_s << u"title"_s << qm::Word();
        QTest::newRow("key at the very start has no line break before it")
            << u"\"1.title\" = \"a\";\n"_s << u"1"_s << u"title"_s << qm::Word();
        // The ID itself contains the text that separates key and value. Taking the key to end at
        // the first separator would give the key 1, and this look-up would miss "v".
        QTest::newRow("key holding the separator")
            << u"\n\"1\" = \"x.title\" = \"v\";\n"_s << u"1\" = \"x"_s << u"title"_s << qm::Word(u"v"_s);
        // A key may contain a line break, so an index cannot be built by going through the text
        // line by line.
        QTest::newRow("key spanning lines") << u"\n\"1\n2.title\" = \"v\";\n"_s << u"1\n2"_s << u"title"_s
                                            << qm::Word(u"v"_s);
        // 600 characters, far longer than the other keys here, to show that the length of a key
        // sets no limit on finding it.
        const QString longID(600, u'a');
        QTest::newRow("very long key") << u"\n\""_s + longID + u".title\" = \"v\";\n"_s << longID << u"title"_s
                                       << qm::Word(u"v"_s);
        QTest::newRow("none for an empty text") << QString() << u"1"_s << u"title"_s << qm::Word();
    }
    void lookUp()
    {
        QFETCH(QString, previous);
        QFETCH(QString, objectID);
        QFETCH(QString, wordType);
        QFETCH(qm::Word, expected);
        // The plain search is held to the written answer too, since the random test below takes it
        // as the measure for the index.
        QCOMPARE(searchedPreviousValue(previous, objectID, wordType), expected);
        QCOMPARE(qm::PreviousVersionIndex(previous).stringForObjectIDWordType(objectID, wordType), expected);
    }

    // Texts made of the delimiters and a few letters in both cases, against the plain search.
    void sameAsTheSearchOnRandomTexts()
    {
        // A fixed seed gives the same texts in each run, so a failure can be repeated.
        QRandomGenerator random(7);
        // Most tokens are delimiters, which makes broken and overlapping lines common. The two
        // longer tokens are whole key starts, so that a good share of the queries finds a value.
        const QStringList tokens{u"\n"_s, u"\""_s, u" = "_s, u"\" = \""_s, u"\";\n"_s, u";"_s, u"a"_s,
                                 u"A"_s, u"b"_s, u"."_s, u"\n\"a.b\" = \""_s, u"\n\"A.b\" = \"x"_s};
        // Besides plain names there are an empty part and parts with quotes, line breaks and the
        // separator, which are the keys most likely to upset an index.
        const QStringList parts{u"a"_s, u"A"_s, u"b"_s, u"a.b"_s, QString(), u"\""_s, u"a\n"_s, u"a\" = \"a"_s};
        int found = 0;
        for (int round = 0; round < 3000; ++round) {
            const QString previous = randomText(random, tokens, random.bounded(1, 40));
            // One index answers eight queries, so a look-up that changed its state would show up
            // in the later ones.
            const qm::PreviousVersionIndex index(previous);
            for (int query = 0; query < 8; ++query) {
                const QString objectID = parts.at(random.bounded(int(parts.size())));
                const QString wordType = parts.at(random.bounded(int(parts.size())));
                const qm::Word expected = searchedPreviousValue(previous, objectID, wordType);
                found += expected ? 1 : 0;
                QCOMPARE(index.stringForObjectIDWordType(objectID, wordType), expected);
            }
        }
        // Of the 24000 queries more than 100 must find a value; otherwise the test would mostly
        // compare none with none.
        QVERIFY(found > 100);
    }
};

class ObjectReferenceIndexTest : public QObject {
    Q_OBJECT
private slots:
    void lookUp_data()
    {
        QTest::addColumn<QString>("translated");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qm::Word>("expected");
        const QString entry = u"/* NSMenuItem : <title:Quit> (oid:58) */\n\"Quit\" = \"Quit\";"_s;
        const QString output = u"/* NSMenuItem : <title:About> (oid:57) */\n\"About\" = \"Über\";\n\n"
                               u"/* NSMenuItem : <title:Quit> (oid:58) */\n\"Quit\" = \"Beenden\";\n\n"_s;
        QTest::newRow("found by reference") << output << entry << qm::Word(u"Beenden"_s);
        // The blocks stand in another order than the entry would suggest: oid:57 is in the second
        // one, and its value, not the first in the text, is the answer.
        QTest::newRow("order does not matter")
            << u"/* NSMenuItem : <title:Quit> (oid:58) */\n\"Quit\" = \"Beenden\";\n\n"
               u"/* NSMenuItem : <title:About> (oid:57) */\n\"About\" = \"Über\";\n\n"_s
            << u"/* NSMenuItem : <title:About> (oid:57) */\n\"About\" = \"About\";"_s
            << qm::Word(u"Über"_s);
        QTest::newRow("reference missing") << output << u"/* NSMenuItem : <title:X> (oid:59) */\n\"X\" = \"X\";"_s
                                           << qm::Word();
        QTest::newRow("entry without reference") << output << u"\"Quit\" = \"Quit\";"_s << qm::Word();
        // Unlike the keys of the ibtool look-up, references are compared with their letter case:
        // OID:58 does not find oid:58.
        QTest::newRow("letter case of the reference counts")
            << output << u"/* NSMenuItem : <title:Quit> (OID:58) */\n\"Quit\" = \"Quit\";"_s << qm::Word();
        // The line right after the reference has an empty value, which gives none. The search must
        // not run on to "b" in the next line.
        QTest::newRow("the first strings line after the reference")
            << u"(oid:1) */\n\"A\" = \"\";\n\"B\" = \"b\";\n"_s << u"> (oid:1)"_s << qm::Word();
        // The text (oid:58) turns up in the block of oid:3 before the real block of oid:58. The
        // first place counts, so the answer is "siehe" and not "Beenden".
        QTest::newRow("reference written inside a text")
            << u"/* NSTextField (see (oid:58)) : <title:see (oid:58)> (oid:3) */\n\"see (oid:58)\" = \"siehe\";\n\n"_s + output
            << entry << qm::Word(u"siehe"_s);
        // The reference runs from the first "> (" to the first closing parenthesis and is
        // therefore "(a". Searched with its parentheses it is "((a)", which stands before the
        // value "v".
        QTest::newRow("reference holding an opening parenthesis")
            << u"x ((a) \" = \"v\";\n"_s << u"> ((a)"_s << qm::Word(u"v"_s);
        const QString longReference(600, u'r');
        QTest::newRow("very long reference") << u"("_s + longReference + u")\" = \"v\";\n"_s
                                             << u"> ("_s + longReference + u")"_s << qm::Word(u"v"_s);
        QTest::newRow("empty output") << QString() << entry << qm::Word();
    }
    void lookUp()
    {
        QFETCH(QString, translated);
        QFETCH(QString, entry);
        QFETCH(qm::Word, expected);
        // As with the other index, the measure itself is checked before the index is compared with
        // it.
        QCOMPARE(searchedReferenceValue(translated, entry), expected);
        QCOMPARE(qm::ObjectReferenceIndex(translated).localizedWordForEntry(entry), expected);
    }

    void sameAsTheSearchOnRandomTexts()
    {
        // The seed is fixed here too, to make failures repeatable.
        QRandomGenerator random(11);
        const QStringList tokens{u"("_s, u")"_s, u"> ("_s, u"a"_s, u"A"_s, u"\" = \""_s, u"\";\n"_s,
                                 u"\""_s, u";"_s, u"\n"_s, u"(a)"_s, u"(b)"_s, u"(a) \" = \"v\";\n"_s,
                                 u"\" = \"w\";\n"_s};
        // Entries are random as well. Many lack "> (" or a closing parenthesis after it and must
        // give none, while the two complete references keep hits frequent enough.
        const QStringList entryTokens{u"> ("_s, u"a"_s, u"A"_s, u"b"_s, u")"_s, u"("_s, u"\n"_s, u"> (a)"_s, u"> (b)"_s};
        int found = 0;
        for (int round = 0; round < 3000; ++round) {
            const QString translated = randomText(random, tokens, random.bounded(1, 40));
            const qm::ObjectReferenceIndex index(translated);
            for (int query = 0; query < 8; ++query) {
                const QString entry = randomText(random, entryTokens, random.bounded(1, 8));
                const qm::Word expected = searchedReferenceValue(translated, entry);
                found += expected ? 1 : 0;
                QCOMPARE(index.localizedWordForEntry(entry), expected);
            }
        }
        // Makes sure that the comparison has covered found values and not just misses.
        QVERIFY(found > 100);
    }
};

QM_TEST(InterfaceToolTextTest)
QM_TEST(PreviousVersionIndexTest)
QM_TEST(ObjectReferenceIndexTest)
#include "tst_interfacetooltext.moc"
