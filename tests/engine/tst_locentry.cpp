/*
 * Pins down how LocEntry splits the text of one .strings entry into base word, translation, key,
 * object ID and type, and how an edit goes back into that text. The tests build an entry from a
 * whole text or from two words, read or change it, and compare the words, the done mark and the
 * number of notifications posted. A NotificationSpy counts from its creation, so its place before
 * or after the set-up decides whether the posts of that set-up count. Table-driven tests take
 * their rows from the function of the same name ending in _data.
 */
#include "engine/locentry.h"
#include "engine/textoperations.h"
#include "formats/plistvalue.h"
#include "tests/engine/notificationspy.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qm::LocEntry;
using qm::Word;

// Word is a column type in the tables below, and Qt Test stores and fetches column values by meta
// type.
Q_DECLARE_METATYPE(qm::Word)

namespace {

// The comment carries the title and the object ID; the key in the pair joins the two as 5.title.
// The base word must therefore come from the comment, since the left side of the pair is no
// readable text.
const QString kIbtool = u"/* Class = \"NSWindow\"; title = \"Softwareupdate\"; ObjectID = \"5\"; */\n"
                        "\"5.title\" = \"Softwareupdate\";"_s;
// Here the comment holds a pair of its own, and its left side, Title, is the key. The pair below
// has the base word on its left side.
const QString kStrings = u"/* \"Title\"=\"Open\" */\n\"Open\" = \"Open\";"_s;

} // namespace

class LocEntryTest : public QObject {
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void madeFromTwoWords_data();
    void madeFromTwoWords();
    void settingTheTranslation();
    void settingTheSameTranslationPostsNothing();
    void quotesAreStoredEscaped();
    void quoteBeforeSemicolonReadsBackWhole();
    void ibtoolEntryKeepsItsComment();
    void editChangesOnlyTheTranslation_data();
    void editChangesOnlyTheTranslation();
    void stringsEntryWritesItsKey();
    void setCheckAlwaysPosts();
    void checkNeedToLocalize_data();
    void checkNeedToLocalize();
    void namedProperties();
    void textWithoutDelimiterIsLeftAlone();
};

void LocEntryTest::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Word>("base");
    QTest::addColumn<Word>("translation");
    QTest::addColumn<Word>("key");
    QTest::addColumn<Word>("objectID");
    QTest::addColumn<Word>("type");
    QTest::addColumn<bool>("ibtool");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("bodyAsString");
    QTest::addColumn<bool>("done");
    // A Word without a value. The rows keep it apart from Word(QString()), which holds an empty
    // text, so swapping one for the other changes what a row demands.
    const Word none;

    // Translated, yet not done: reading a text does not mark an entry done merely because its two
    // sides differ. The rows that expect done are those whose translation is missing or blank.
    QTest::newRow("plain") << u"\"Cancel\" = \"Annuler\";"_s << Word(u"Cancel"_s) << Word(u"Annuler"_s) << none
                           << none << none << false << u"\"Cancel\" = \"Annuler\";"_s
                           << u"\"Cancel\" = \"Annuler\";"_s << false;
    // The body is written with the key from the comment, so it starts with Title although the pair
    // in the text starts with Open.
    QTest::newRow("strings") << kStrings << Word(u"Open"_s) << Word(u"Open"_s) << Word(u"Title"_s) << none << none
                             << false << u"\"Title\" = \"Open\";"_s << u"\"Title\" = \"Open\";"_s << false;
    // This form of comment yields no key, object ID or type, even though it contains an oid. The
    // entry reads like a plain pair.
    QTest::newRow("nibtool") << u"/* NSMenuItem : <title:About Vienna> (oid:58) */\n\"About Vienna\" = \"Über Vienna\";"_s
                             << Word(u"About Vienna"_s) << Word(u"Über Vienna"_s) << none << none << none << false
                             << u"\"About Vienna\" = \"Über Vienna\";"_s << u"\"About Vienna\" = \"Über Vienna\";"_s
                             << false;
    // The comment contains a real line break, while the pair spells it as a backslash and an n.
    // The words keep those two characters undecoded.
    QTest::newRow("nibtool, comment over two lines")
        << u"/* NSTextField (Font: ) : <title:Font:\n> (oid:25) */\n\"Font:\\n\" = \"Schrift:\\n\";"_s
        << Word(u"Font:\\n"_s) << Word(u"Schrift:\\n"_s) << none << none << none << false
        << u"\"Font:\\n\" = \"Schrift:\\n\";"_s << u"\"Font:\\n\" = \"Schrift:\\n\";"_s << false;
    // The body shows the base word on the left and not the key 5.title, unlike the row for strings
    // above.
    QTest::newRow("ibtool") << kIbtool << Word(u"Softwareupdate"_s) << Word(u"Softwareupdate"_s)
                            << Word(u"5.title"_s) << Word(u"5"_s) << Word(u"title"_s) << true
                            << u"\"Softwareupdate\" = \"Softwareupdate\";"_s
                            << u"\"Softwareupdate\" = \"Softwareupdate\";"_s << false;
    // With objectid in lower case the entry does not count as an interface entry. The base word
    // falls back to the left side of the pair, 7.title, and the key becomes the first quoted text
    // of the comment, while object ID and type are still found.
    QTest::newRow("ibtool, lower case field")
        << u"/* Class = \"NSButtonCell\"; title = \"OK\"; objectid = \"7\"; */\n\"7.title\" = \"OK\";"_s
        << Word(u"7.title"_s) << Word(u"OK"_s) << Word(u"NSButtonCell"_s) << Word(u"7"_s) << Word(u"title"_s)
        << false << u"\"7.title\" = \"OK\";"_s << u"\"7.title\" = \"OK\";"_s << false;
    QTest::newRow("ibtool, trailing text") << kIbtool + u"\n\";"_s << Word(u"Softwareupdate"_s)
                                           << Word(u"Softwareupdate"_s) << Word(u"5.title"_s) << Word(u"5"_s)
                                           << Word(u"title"_s) << true << u"\"Softwareupdate\" = \"Softwareupdate\";"_s
                                           << u"\"Softwareupdate\" = \"Softwareupdate\";"_s << false;
    // An empty title gives no base word at all, whereas the empty pairs in the next rows give a
    // base word that is present but empty. The key, object ID and type are read as usual.
    QTest::newRow("ibtool, empty value") << u"/* Class = \"NSBox\"; title = \"\"; ObjectID = \"9\"; */\n\"9.title\" = \"\";"_s
                                         << none << none << Word(u"9.title"_s) << Word(u"9"_s) << Word(u"title"_s)
                                         << true << u"\"\" = \"\";"_s << u"\"\" = \"\";"_s << true;
    QTest::newRow("nibtool, empty value") << u"/* NSWindow () : <title:> (oid:5) */\n\"\" = \"\";"_s << Word(QString())
                                          << none << none << none << none << false << u"\"\" = \"\";"_s
                                          << u"\"\" = \"\";"_s << true;
    QTest::newRow("strings, empty value") << u"/* \"Title\"=\"\" */\n\"\" = \"\";"_s << Word(QString()) << none
                                          << Word(u"Title"_s) << none << none << false << u"\"Title\" = \"\";"_s
                                          << u"\"Title\" = \"\";"_s << true;
    QTest::newRow("plain, empty value") << u"\"\" = \"\";"_s << Word(QString()) << none << none << none << none
                                        << false << u"\"\" = \"\";"_s << u"\"\" = \"\";"_s << true;
    // The space is kept as a real word on both sides, but a blank entry has nothing to translate
    // and so counts as done.
    QTest::newRow("one space") << u"\" \" = \" \";"_s << Word(u" "_s) << Word(u" "_s) << none << none << none
                               << false << u"\" \" = \" \";"_s << u"\" \" = \" \";"_s << true;
    // Without a pair the text itself is kept, as words() checks through entry(), and the body
    // becomes a pair of two empty texts.
    QTest::newRow("no strings line") << u"just a remark"_s << Word(QString()) << none << none << none << none
                                     << false << u"\"\" = \"\";"_s << u"\"\" = \"\";"_s << true;
}

void LocEntryTest::words()
{
    QFETCH(QString, text);
    NotificationSpy spy(LocEntry::hasModifiedNotification());
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(text);
    QCOMPARE(entry->entry(), text);
    QCOMPARE(entry->entryDescription(), text);
    QTEST(entry->baseWord(), "base");
    QTEST(entry->localizedWord(), "translation");
    QTEST(entry->entryName(), "translation");
    QTEST(entry->keyWord(), "key");
    QTEST(entry->objectID(), "objectID");
    QTEST(entry->wordType(), "type");
    QTEST(entry->isLeopardNibEntry(), "ibtool");
    QTEST(entry->entryBody(), "body");
    QTEST(entry->entryBodyAsString(), "bodyAsString");
    QTEST(entry->isDone(), "done");
    QFETCH(bool, done);
    // Creating an entry posts once. An entry that is blank marks itself done while being read, and
    // that posts a second time.
    QCOMPARE(spy.count(), done ? 2 : 1);
    QCOMPARE(spy.objects().first(), entry.get());
    QCOMPARE(entry->color(), done ? qm::StatusColor::Black : qm::StatusColor::Red);
}

void LocEntryTest::madeFromTwoWords_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<Word>("translation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("posts");
    QTest::newRow("without translation") << u"Cancel"_s << Word() << u"\"Cancel\" = \"Cancel\";"_s << false << 1;
    // Done because the words differ, and still one post. The second post appears just in the rows
    // with a blank base word, so the done mark and the post count have to be checked separately.
    QTest::newRow("translated") << u"Cancel"_s << Word(u"Annuler"_s) << u"\"Cancel\" = \"Annuler\";"_s << true << 1;
    QTest::newRow("translation equal to base") << u"OK"_s << Word(u"OK"_s) << u"\"OK\" = \"OK\";"_s << false << 1;
    // The words are put into the text as given, unlike in setLocalizedWord, which escapes quotes.
    // A caller of initWithBaseWord has to pass text that is already escaped.
    QTest::newRow("words go in unescaped") << u"a\"b"_s << Word() << u"\"a\"b\" = \"a\"b\";"_s << false << 1;
    QTest::newRow("one space") << u" "_s << Word() << u"\" \" = \" \";"_s << true << 2;
    // An empty translation reads as none and so differs from the base word.
    QTest::newRow("empty translation") << u"Cancel"_s << Word(QString()) << u"\"Cancel\" = \"\";"_s << true << 1;
    QTest::newRow("empty base") << QString() << Word() << u"\"\" = \"\";"_s << true << 2;
}

void LocEntryTest::madeFromTwoWords()
{
    QFETCH(QString, base);
    QFETCH(Word, translation);
    NotificationSpy spy(LocEntry::hasModifiedNotification());
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithBaseWord(base, translation);
    QTEST(entry->entry(), "text");
    QTEST(entry->isDone(), "done");
    QTEST(int(spy.count()), "posts");
    // The check is a value that may be absent. An entry made from two words has one from the
    // start, even when it is not done.
    QVERIFY(entry->check().has_value());
    QCOMPARE(entry->keyWord(), Word());
    QCOMPARE(entry->objectID(), Word());
    QCOMPARE(entry->wordType(), Word());
    QVERIFY(!entry->isLeopardNibEntry());
}

void LocEntryTest::settingTheTranslation()
{
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithBaseWord(u"Cancel"_s, std::nullopt);
    QVERIFY(!entry->isDone());
    bool doneWhenPosted = false;
    QString textWhenPosted;
    // The observer reads the entry while the notification is being delivered, which shows what a
    // listener finds at that moment. Comparing after the call would show just the final state.
    auto observation = qm::NotificationCenter::defaultCenter().addObserver(
        LocEntry::hasModifiedNotification(), entry.get(), [&](const qm::Notification &) {
            doneWhenPosted = entry->isDone();
            textWhenPosted = entry->entry();
        });
    NotificationSpy spy(LocEntry::hasModifiedNotification());
    entry->setLocalizedWord(u"Annuler"_s);
    QCOMPARE(spy.count(), 1);
    QVERIFY(entry->isDone());
    QCOMPARE(entry->entry(), u"\"Cancel\" = \"Annuler\";"_s);
    // The notification goes out before the text changes.
    QVERIFY(doneWhenPosted);
    QCOMPARE(textWhenPosted, u"\"Cancel\" = \"Cancel\";"_s);
    // No value means no change: the former translation stays and nothing is posted. An empty
    // translation has to be passed as an empty text instead.
    entry->setLocalizedWord(std::nullopt);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(entry->entry(), u"\"Cancel\" = \"Annuler\";"_s);
}

void LocEntryTest::settingTheSameTranslationPostsNothing()
{
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithBaseWord(u"Cancel"_s, std::nullopt);
    NotificationSpy spy(LocEntry::hasModifiedNotification());
    // Without a translation the entry starts with its base word on both sides, so Cancel is
    // already the current value and the call changes nothing.
    entry->setLocalizedWord(u"Cancel"_s);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!entry->isDone());
}

void LocEntryTest::quotesAreStoredEscaped()
{
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithBaseWord(u"Quote"_s, std::nullopt);
    entry->setLocalizedWord(u"say \"hi\""_s);
    const QString escaped = u"say \\\"hi\\\""_s;
    QCOMPARE(entry->localizedWord(), Word(escaped));
    const QString text = entry->entry();
    // The first edit marked the entry done. Clearing the mark, before the spy exists, lets the
    // checks below prove that the second call neither marks nor posts.
    entry->setCheck(false);
    NotificationSpy spy(LocEntry::hasModifiedNotification());
    // Passing the stored form back must not escape it again. If the backslashes were doubled, the
    // text would differ and the entry would be marked done and posted.
    entry->setLocalizedWord(escaped);
    QCOMPARE(entry->entry(), text);
    QVERIFY(!entry->isDone());
    QCOMPARE(spy.count(), 0);
}

void LocEntryTest::quoteBeforeSemicolonReadsBackWhole()
{
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(kStrings);
    // The quote followed by a semicolon looks like the end of a pair. Stored as a backslash, quote
    // and semicolon it belongs to the value, so reading must not stop there and return just the a.
    entry->setLocalizedWord(u"a\";b"_s);
    QCOMPARE(entry->localizedWord(), Word(u"a\\\";b"_s));
    QCOMPARE(entry->entryBodyAsString(), u"\"Title\" = \"a\\\";b\";"_s);
    // A value that ends in an escaped backslash ends at its quote.
    const std::unique_ptr<LocEntry> backslash = LocEntry::initWithEntry(u"\"k\" = \"a\\\\\"; \"x\";"_s);
    // The value is an a and two backslashes. The second backslash is used up by the first, so the
    // quote after them is a real end and the rest of the text is ignored.
    QCOMPARE(backslash->localizedWord(), Word(u"a\\\\"_s));
}

void LocEntryTest::ibtoolEntryKeepsItsComment()
{
    // The text after the pair is there to show what an edit does to it: the rewritten entry ends
    // at the semicolon of the pair, and the comment line is carried over unchanged.
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(kIbtool + u"\n\";"_s);
    entry->setLocalizedWord(u"Aktualisierung"_s);
    QCOMPARE(entry->entry(), u"/* Class = \"NSWindow\"; title = \"Softwareupdate\"; ObjectID = \"5\"; */\n"
                             "\"5.title\" = \"Aktualisierung\";"_s);
    // The base word is still the title from the comment, so changing the right side of the pair
    // cannot disturb it.
    QCOMPARE(entry->baseWord(), Word(u"Softwareupdate"_s));
    QCOMPARE(entry->objectID(), Word(u"5"_s));
    QCOMPARE(entry->wordType(), Word(u"title"_s));
    QCOMPARE(entry->localizedWord(), Word(u"Aktualisierung"_s));
    QVERIFY(entry->isDone());
}

void LocEntryTest::editChangesOnlyTheTranslation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("edited");
    QTest::newRow("plain") << u"\"Close\" = \"Close\";"_s << u"Fermer"_s << u"\"Close\" = \"Fermer\";"_s;
    // Open occurs three times in this text. Only the last one, the value of the pair below the
    // comment, may change.
    QTest::newRow("strings with key comment") << kStrings << u"Ouvrir"_s << u"/* \"Title\"=\"Open\" */\n\"Open\" = \"Ouvrir\";"_s;
    QTest::newRow("interface menu item")
        << u"/* Class = \"NSMenuItem\"; title = \"Close\"; ObjectID = \"73\"; */\n\"73.title\" = \"Close\";"_s << u"Fermer"_s
        << u"/* Class = \"NSMenuItem\"; title = \"Close\"; ObjectID = \"73\"; */\n\"73.title\" = \"Fermer\";"_s;
    // The translation is passed with bare quotes and must arrive escaped, while the quotes already
    // escaped in the comment must not gain further backslashes.
    QTest::newRow("interface text with quotes")
        << u"/* Class = \"NSButton\"; title = \"Say \\\"hi\\\"\"; ObjectID = \"9\"; */\n\"9.title\" = \"Say \\\"hi\\\"\";"_s
        << u"Dis \"salut\""_s
        << u"/* Class = \"NSButton\"; title = \"Say \\\"hi\\\"\"; ObjectID = \"9\"; */\n\"9.title\" = \"Dis \\\"salut\\\"\";"_s;
    // A comment that holds an equals sign and a quote of its own stays as it was.
    QTest::newRow("comment with a pair in it") << u"/* Title = \"Open\" */\n\"Open\" = \"Open\";"_s << u"Ouvrir"_s
                                               << u"/* Title = \"Open\" */\n\"Open\" = \"Ouvrir\";"_s;
}

void LocEntryTest::editChangesOnlyTheTranslation()
{
    QFETCH(QString, text);
    QFETCH(QString, translation);
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(text);
    // The words are taken before the edit, so each row is compared with its own earlier reading
    // and needs no columns for them.
    const Word key = entry->keyWord();
    const Word base = entry->baseWord();
    const Word objectID = entry->objectID();
    const Word type = entry->wordType();
    entry->setLocalizedWord(translation);
    QTEST(entry->entry(), "edited");
    QCOMPARE(entry->localizedWord(), Word(qm::escapeForStringsFile(translation)));
    QCOMPARE(entry->keyWord(), key);
    QCOMPARE(entry->baseWord(), base);
    QCOMPARE(entry->objectID(), objectID);
    QCOMPARE(entry->wordType(), type);
    QVERIFY(entry->isDone());
}

void LocEntryTest::stringsEntryWritesItsKey()
{
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(kStrings);
    QCOMPARE(entry->keyWord(), Word(u"Title"_s));
    QCOMPARE(entry->baseWord(), Word(u"Open"_s));
    entry->setLocalizedWord(u"Ouvrir"_s);
    // Once translated, the body still has the key on the left and not the base word. With Open
    // there, the written pair would no longer match its key.
    QCOMPARE(entry->entryBody(), u"\"Title\" = \"Ouvrir\";"_s);
    QCOMPARE(entry->entryBodyAsString(), u"\"Title\" = \"Ouvrir\";"_s);
    QCOMPARE(entry->keyWord(), Word(u"Title"_s));
    QCOMPARE(entry->baseWord(), Word(u"Open"_s));
}

void LocEntryTest::setCheckAlwaysPosts()
{
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithBaseWord(u"Cancel"_s, std::nullopt);
    NotificationSpy spy(LocEntry::hasModifiedNotification());
    // The entry is not done yet, so the first two calls change nothing and still post.
    // setLocalizedWord behaves differently and stays silent when the value is the same.
    entry->setCheck(false);
    entry->setCheck(false);
    entry->setCheck(true);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.objects().last(), entry.get());
    QVERIFY(entry->isDone());
}

void LocEntryTest::checkNeedToLocalize_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("withMap");
    QTest::addColumn<QString>("mapValue");
    QTest::addColumn<bool>("doneByItself");
    QTest::addColumn<bool>("doneByMap");
    // On its own, an entry is marked done when translation and base word are equal. With a map,
    // the map must also list Open with the value Open, which says that the word stays as it is.
    QTest::newRow("same, map confirms") << u"Open"_s << true << u"Open"_s << true << true;
    // The map knows a different translation, so the equal words mean that the entry is still
    // waiting for one.
    QTest::newRow("same, map translates") << u"Open"_s << true << u"Öffnen"_s << true << false;
    QTest::newRow("same, map lacks it") << u"Open"_s << true << QString() << true << false;
    QTest::newRow("same, no map") << u"Open"_s << false << QString() << true << false;
    // Neither check marks an entry whose words differ, even if the map says the word stays as it
    // is.
    QTest::newRow("different, map confirms") << u"Öffnen"_s << true << u"Open"_s << false << false;
}

void LocEntryTest::checkNeedToLocalize()
{
    QFETCH(QString, translation);
    QFETCH(bool, withMap);
    QFETCH(QString, mapValue);
    qm::PlistDictionary map;
    // An empty map value stands for a map without the word, which is a different case from passing
    // no map at all.
    if (!mapValue.isEmpty())
        map.insert(u"Open"_s, mapValue);
    // Not done at the start in every row: the text is read, then the translation written in directly.
    auto makeEntry = [&] {
        std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(u"/* \"T\"=\"Open\" */\n\"Open\" = \"Open\";"_s);
        // Setting the text directly leaves the entry not done, whereas setLocalizedWord would mark
        // it and so hide the result of the check.
        entry->setEntry(u"/* \"T\"=\"Open\" */\n\"Open\" = \""_s + translation + u"\";"_s);
        return entry;
    };
    const std::unique_ptr<LocEntry> byItself = makeEntry();
    byItself->checkNeedToLocalize();
    QTEST(byItself->isDone(), "doneByItself");
    const std::unique_ptr<LocEntry> byMap = makeEntry();
    // A null pointer is accepted and counts as no confirmation.
    byMap->checkNeedToLocalizeWithDictionary(withMap ? &map : nullptr);
    QTEST(byMap->isDone(), "doneByMap");
}

void LocEntryTest::namedProperties()
{
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(kIbtool);
    QCOMPARE(entry->valueForKey(u"entry").toString(), kIbtool);
    QCOMPARE(entry->valueForKey(u"check"), QVariant(false));
    QCOMPARE(entry->valueForKey(u"baseWord").toString(), u"Softwareupdate"_s);
    QCOMPARE(entry->valueForKey(u"keyWord").toString(), u"5.title"_s);
    QCOMPARE(entry->valueForKey(u"objectID").toString(), u"5"_s);
    QCOMPARE(entry->valueForKey(u"wordType").toString(), u"title"_s);
    QCOMPARE(entry->valueForKey(u"isLeopardNibEntry"), QVariant(true));
    QCOMPARE(entry->valueForKey(u"color").toString(), u"red"_s);
    QVERIFY(!entry->valueForKey(u"noSuchKey").isValid());
    // A word without a value comes out as an invalid QVariant, the same answer as for an unknown
    // name. Here the entry has no comment and therefore no key.
    QVERIFY(!LocEntry::initWithBaseWord(u"A"_s, std::nullopt)->valueForKey(u"keyWord").isValid());

    NotificationSpy spy(LocEntry::hasModifiedNotification());
    // Setting by name has the effects of the setter: one post, and the entry becomes done, as the
    // change of color from red to black shows.
    QVERIFY(entry->setValueForKey(u"localizedWord", u"Update"_s));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(entry->valueForKey(u"localizedWord").toString(), u"Update"_s);
    QCOMPARE(entry->valueForKey(u"entryName").toString(), u"Update"_s);
    QCOMPARE(entry->valueForKey(u"color").toString(), u"black"_s);
    QVERIFY(entry->setValueForKey(u"check", false));
    QCOMPARE(spy.count(), 2);
    QVERIFY(!entry->isDone());
    // Replacing the whole text posts nothing, so the count stays at 2, but the words are read from
    // the new text at once.
    QVERIFY(entry->setValueForKey(u"entry", u"\"A\" = \"B\";"_s));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(entry->baseWord(), Word(u"A"_s));
    // The base word can be read by name but not set; the call reports that by returning false.
    QVERIFY(!entry->setValueForKey(u"baseWord", u"X"_s));
}

void LocEntryTest::textWithoutDelimiterIsLeftAlone()
{
    const std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(u"just a remark"_s);
    // There is no pair whose value could be replaced, so the edit must not add one or overwrite
    // the remark.
    entry->setLocalizedWord(u"x"_s);
    QCOMPARE(entry->entry(), u"just a remark"_s);
}

QM_TEST(LocEntryTest)
#include "tst_locentry.moc"
