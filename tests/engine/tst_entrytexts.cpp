#include "engine/locentry.h"
#include "formats/plistvalue.h"
#include "formats/stringsfilewriter.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

using qm::LocEntry;
using qm::Word;

// An entry's words as a person reads them (the form the dictionary holds) and translations set in
// that form: the strings escapes of the entry text undone, or added exactly.
class EntryTextsTest : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void setLocalizedText_data();
    void setLocalizedText();
    void plainEntries_data();
    void plainEntries();
    void dictionaryCheckFindsEscapedBaseWords();
};

void EntryTextsTest::texts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Word>("baseText");
    QTest::addColumn<Word>("localizedText");
    QTest::newRow("strings entry")
        << u"/* \"k\"=\"a \\\"b\\\"\" */\n\"a \\\"b\\\"\" = \"C:\\\\new\\n\";"_s << Word(u"a \"b\""_s)
        << Word(u"C:\\new\n"_s);
    QTest::newRow("strings entry, \\U and tab escapes")
        << u"/* \"k\"=\"caf\\U00e9\\tx\" */\n\"caf\\U00e9\\tx\" = \"caf\\U00e9\\tx\";"_s << Word(u"caf\u00e9\tx"_s)
        << Word(u"caf\u00e9\tx"_s);
    // The tool escapes a quote in a value: a quote and a semicolon there end neither word.
    QTest::newRow("ibtool entry, quote before a semicolon")
        << u"/* Class = \"NSMenuItem\"; title = \"a\\\";b\"; ObjectID = \"56\"; */\n\"56.title\" = \"c\\\";d\";"_s
        << Word(u"a\";b"_s) << Word(u"c\";d"_s);
    QTest::newRow("nibtool entry")
        << u"/* NSMenuItem : <title> (oid:56) */\n\"Say \\\"hi\\\"\" = \"One\\nTwo\";"_s << Word(u"Say \"hi\""_s)
        << Word(u"One\nTwo"_s);
}

void EntryTextsTest::texts()
{
    QFETCH(QString, entry);
    const std::unique_ptr<LocEntry> made = LocEntry::initWithEntry(entry);
    QTEST(made->baseText(), "baseText");
    QTEST(made->localizedText(), "localizedText");
}

void EntryTextsTest::setLocalizedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("localizedWord");
    QTest::newRow("quote") << u"Dis \"salut\""_s << u"Dis \\\"salut\\\""_s;
    QTest::newRow("backslash") << u"C:\\Temp"_s << u"C:\\\\Temp"_s;
    QTest::newRow("backslash-n as two characters") << u"C:\\new"_s << u"C:\\\\new"_s;
    QTest::newRow("line break") << u"One\nTwo"_s << u"One\\nTwo"_s;
    QTest::newRow("quote before a semicolon") << u"a\";b"_s << u"a\\\";b"_s;
}

void EntryTextsTest::setLocalizedText()
{
    QFETCH(QString, text);
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(u"/* \"k\"=\"Base\" */\n\"Base\" = \"Base\";"_s);
    QVERIFY(!entry->isDone());
    entry->setLocalizedText(text);
    QTEST(*entry->localizedWord(), "localizedWord");
    QCOMPARE(entry->localizedText(), Word(text));
    QVERIFY(entry->isDone());
    QCOMPARE(entry->entryBodyAsString(), u"\"k\" = \""_s + *entry->localizedWord() + u"\";"_s);

    entry->setLocalizedText(std::nullopt);
    QCOMPARE(entry->localizedText(), Word(text));
}

void EntryTextsTest::plainEntries_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<Word>("translation"); // as a person reads it
    QTest::addColumn<Word>("localizedText");
    const Word none;
    QTest::newRow("untranslated, backslash-n as two characters") << u"C:\\new"_s << none << Word(u"C:\\new"_s);
    QTest::newRow("untranslated, quote before a semicolon") << u"a\";b"_s << none << Word(u"a\";b"_s);
    QTest::newRow("translated, backslash-n as two characters") << u"x"_s << Word(u"C:\\new"_s)
                                                               << Word(u"C:\\new"_s);
    QTest::newRow("translated, quote before a semicolon") << u"x"_s << Word(u"a\";b"_s) << Word(u"a\";b"_s);
    QTest::newRow("translated as the base text") << u"Say \"hi\""_s << Word(u"Say \"hi\""_s)
                                                 << Word(u"Say \"hi\""_s);
}

// A property list's entries hold the base text as read and a translation escaped.
void EntryTextsTest::plainEntries()
{
    QFETCH(QString, base);
    QFETCH(Word, translation);
    const std::unique_ptr<LocEntry> entry =
        LocEntry::initWithBaseWord(base, translation ? Word(qm::escapeStringsText(*translation)) : std::nullopt);
    QCOMPARE(entry->baseText(), Word(base));
    QTEST(entry->localizedText(), "localizedText");
}

void EntryTextsTest::dictionaryCheckFindsEscapedBaseWords()
{
    qm::PlistDictionary dictionary;
    dictionary.insert(u"Say \"hi\""_s, qm::PlistValue(u"Say \"hi\""_s));
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(
        u"/* Class = \"NSMenuItem\"; title = \"Say \\\"hi\\\"\"; ObjectID = \"56\"; */\n\"56.title\" = \"Say \\\"hi\\\"\";"_s);
    QVERIFY(!entry->isDone());
    entry->checkNeedToLocalizeWithDictionary(&dictionary);
    QVERIFY(entry->isDone());
}

QM_TEST(EntryTextsTest)
#include "tst_entrytexts.moc"
