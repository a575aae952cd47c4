/*
 * Checks a dictionary browser on real files in a temporary folder: what it reads, how it merges,
 * filters and edits its list, and when it writes. Changes stay in memory and mark the browser as
 * edited; an explicit save, an export notification, the browser's destruction or the end of the
 * application writes them out. Noticing edits and notifications depends on
 * registerMyNotifications(), so where it is called in a test decides which changes count. A file
 * that cannot be parsed blocks writing until it has been set aside.
 */
#include "tests/testsupport.h"

#include "tests/dictionary/dictionarytestsupport.h"

#include "dictionary/dictnotifications.h"
#include "dictionary/dictwindowcontroller.h"
#include "platform/notificationcenter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using qm::DictWindowController;

namespace {

// Lists the pairs as key=value in the order of entries(), whatever the filter shows. Comparing
// whole lists checks order and duplicates along with the texts.
QStringList keysAndValues(const DictWindowController &browser)
{
    QStringList list;
    for (const qm::DictEntryPointer &entry : browser.entries())
        list << qm::wordText(entry->key()) + u'=' + qm::wordText(entry->value());
    return list;
}

// Gives the keys that pass the current filter. arrangedRows() holds indexes into entries(), not
// entries, so a row number has to be looked up there.
QStringList shown(const DictWindowController &browser)
{
    QStringList list;
    for (int row : browser.arrangedRows())
        list << qm::wordText(browser.entries().at(row)->key());
    return list;
}

// Builds the pairs in the order given. The tests rely on that order, since merged entries and
// saved lines are expected to follow it.
qm::PlistDictionary map(const QList<std::pair<QString, QString>> &pairs)
{
    qm::PlistDictionary dictionary;
    for (const auto &[key, value] : pairs)
        dictionary.insert(key, value);
    return dictionary;
}

// The comment at the top serves as a marker: a save writes pairs alone, so finding the comment
// later proves that the file was not rewritten.
const QByteArray threePairs = "/* a comment */\n\"Open\" = \"開く\";\n\"Save\" = \"保存\";\n\"Quit\" = \"終了\";\n";

} // namespace

class DictWindowControllerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void names_data();
    void names();
    void openingListsThePairsAndWritesNothing();
    void missingFileStartsEmptyAndFirstSaveCreatesIt();
    void merging();
    void searchIgnoresCaseAndDiacritics();
    void editSurvivesAnExport();
    void editOfAnotherBrowsersPairLeavesThisOneClean();
    void saveEscapesAndSkipsEmptyRows();
    void tableAddAndRemove();
    void emptyListSavesAndReopens();
    void unparsableFileIsNeverOverwritten_data();
    void unparsableFileIsNeverOverwritten();
    void endOfTheBrowserSaves();
    void applicationTerminationSaves();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

// Runs before each test and each data row, so files saved by one do not turn up in the next.
void DictWindowControllerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void DictWindowControllerTest::names_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    // The language columns are QVariant so that an empty one can stand for no value at all, which
    // differs from an empty text.
    QTest::addColumn<QVariant>("original");
    QTest::addColumn<QVariant>("localize");
    QTest::addColumn<QVariant>("originalShort");
    QTest::addColumn<QVariant>("localizeShort");
    QTest::newRow("English-Japanese") << u"English-Japanese.strings"_s << u"English-Japanese"_s
                                      << QVariant(u"English"_s) << QVariant(u"Japanese"_s) << QVariant(u"en"_s)
                                      << QVariant(u"ja"_s);
    // Both sides of the name are French. The base language is matched first, so fr goes to the
    // original side and the other short name stays unset.
    QTest::newRow("equal keys: only the base short name")
        << u"French-French.strings"_s << u"French-French"_s << QVariant(u"French"_s) << QVariant(u"French"_s)
        << QVariant(u"fr"_s) << QVariant();
    QTest::newRow("language missing from the table")
        << u"English-Klingon.strings"_s << u"English-Klingon"_s << QVariant(u"English"_s) << QVariant(u"Klingon"_s)
        << QVariant(u"en"_s) << QVariant();
    QTest::newRow("no dash") << u"English.strings"_s << u"English"_s << QVariant() << QVariant() << QVariant()
                             << QVariant();
    // Nothing stands before the dash, so the original language has no value, while the part after
    // it is still recognised.
    QTest::newRow("dash at the start") << u"-Japanese.strings"_s << u"-Japanese"_s << QVariant()
                                       << QVariant(u"Japanese"_s) << QVariant() << QVariant(u"ja"_s);
}

void DictWindowControllerTest::names()
{
    QFETCH(QString, fileName);
    // No file is created for these names: what is tested follows from the path and the language
    // table.
    DictWindowController browser(path(fileName), dicttest::languageTable());
    QTEST(browser.name(), "name");
    QTEST(browser.valueForKey(u"originalLanguage"), "original");
    QTEST(browser.valueForKey(u"localizeLanguage"), "localize");
    QTEST(browser.valueForKey(u"originalLanguageShort"), "originalShort");
    QTEST(browser.valueForKey(u"localizeLanguageShort"), "localizeShort");
}

void DictWindowControllerTest::openingListsThePairsAndWritesNothing()
{
    const QString file = path(u"English-Japanese.strings"_s);
    QVERIFY(dicttest::write(file, threePairs));
    // The bytes alone would not reveal a rewrite with equal content, so the time of the last
    // change is compared as well.
    const QDateTime written = QFileInfo(file).lastModified();
    {
        // The inner block ends the browser's life before the file is checked, so its destructor is
        // covered too, besides the explicit save and the export notification.
        DictWindowController browser(file, dicttest::languageTable());
        browser.registerMyNotifications();
        QCOMPARE(keysAndValues(browser), (QStringList{u"Open=開く"_s, u"Save=保存"_s, u"Quit=終了"_s}));
        QVERIFY(!browser.isEdited());
        QVERIFY(!browser.isReadOnly());
        QCOMPARE(browser.arrangedRows().size(), size_t(3));
        QVERIFY(browser.saveDictionary().ok());
        qm::NotificationCenter::defaultCenter().post(qm::dictWillExportFileNotification());
    }
    QCOMPARE(dicttest::read(file), threePairs); // the comment is still there: nothing was written
    QCOMPARE(QFileInfo(file).lastModified(), written);
}

void DictWindowControllerTest::missingFileStartsEmptyAndFirstSaveCreatesIt()
{
    const QString file = path(u"English-French.strings"_s);
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    QVERIFY(browser.entries().isEmpty());
    QVERIFY(!browser.isReadOnly());
    // Saving an unedited list succeeds without writing, so merely opening a missing dictionary
    // leaves no empty file behind.
    QVERIFY(browser.saveDictionary().ok());
    QVERIFY(!QFileInfo::exists(file));
    browser.addDictionary(map({{u"Open"_s, u"Ouvrir"_s}}));
    QVERIFY(browser.isEdited());
    QVERIFY(browser.saveDictionary().ok());
    QVERIFY(!browser.isEdited());
    QCOMPARE(dicttest::read(file), QByteArray("\"Open\" = \"Ouvrir\";\n"));
}

void DictWindowControllerTest::merging()
{
    const QString file = path(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n"));
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    // Kept to compare by pointer later: a merge has to leave listed entries in place, since others
    // may hold them.
    const qm::DictEntryPointer first = browser.entries().first();

    browser.addDictionary(map({{u"Open"_s, u"Ouvrir"_s}}));
    QCOMPARE(keysAndValues(browser), (QStringList{u"Open=Ouvrir"_s, u"Save=Enregistrer"_s}));
    QCOMPARE(browser.entries().first(), first); // the same object, not a copy
    QVERIFY(browser.isEdited());                // an assignment of the list, even an unchanged one

    // A pair counts as known when both key and value match exactly. The key open differs in case
    // and Ouvrir le fichier differs in value, so both are added after the two old entries, while
    // Save is skipped. The list may thus hold Open twice, and the file does as well.
    browser.addDictionary(map({{u"open"_s, u"Ouvrir"_s}, {u"Open"_s, u"Ouvrir le fichier"_s}, {u"Save"_s, u"Enregistrer"_s}}));
    QCOMPARE(keysAndValues(browser), (QStringList{u"Open=Ouvrir"_s, u"Save=Enregistrer"_s, u"open=Ouvrir"_s,
                                                  u"Open=Ouvrir le fichier"_s}));
    QVERIFY(browser.saveDictionary().ok());
    QCOMPARE(dicttest::read(file), QByteArray("\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n"
                                              "\"open\" = \"Ouvrir\";\n\"Open\" = \"Ouvrir le fichier\";\n"));

    const qm::DictEntry probe(u"Open"_s, u"Ouvrir le fichier"_s);
    // The result is the listed entry, not the probe. A key differing in case, or an entry without
    // texts, gives null.
    QCOMPARE(qm::sameEntry(probe, browser.entries()), browser.entries().at(3));
    QCOMPARE(qm::sameEntry(qm::DictEntry(u"OPEN"_s, u"Ouvrir"_s), browser.entries()), nullptr);
    QCOMPARE(qm::sameEntry(qm::DictEntry(), browser.entries()), nullptr);
}

void DictWindowControllerTest::searchIgnoresCaseAndDiacritics()
{
    DictWindowController browser(path(u"English-French.strings"_s), dicttest::languageTable());
    browser.addDictionary(map({{u"Summer"_s, u"été"_s},
                               {u"ETE"_s, u"sigle"_s},
                               {u"lowercase"_s, u"ete"_s},
                               {u"Winter"_s, u"hiver"_s}}));
    // Created after the first merge, so the count covers the search alone.
    QSignalSpy arranged(&browser, &DictWindowController::arrangedRowsChanged);
    // Key and value are both searched with case and accents folded: Summer is found by its value
    // été, ETE by its key and lowercase by its value ete. Winter with hiver has no match.
    browser.search(u"eTe"_s);
    QCOMPARE(shown(browser), (QStringList{u"Summer"_s, u"ETE"_s, u"lowercase"_s}));
    QCOMPARE(arranged.count(), 1);
    QCOMPARE(browser.entries().size(), 4); // the filter changes nothing in the list

    // A merge keeps the filter; an edit is found at the next search.
    browser.addDictionary(map({{u"Fête"_s, u"party"_s}}));
    QCOMPARE(shown(browser), (QStringList{u"Summer"_s, u"ETE"_s, u"lowercase"_s, u"Fête"_s}));
    browser.registerMyNotifications();
    // Row 3 is Winter. Its new value Estate contains state, so the next search finds it by the
    // edited text.
    browser.entries().at(3)->setValue(u"Estate"_s);
    browser.search(u"state"_s);
    QCOMPARE(shown(browser), (QStringList{u"Winter"_s}));
    // An empty search text removes the filter and brings the full list back in its own order.
    browser.search(QString());
    QCOMPARE(shown(browser), (QStringList{u"Summer"_s, u"ETE"_s, u"lowercase"_s, u"Winter"_s, u"Fête"_s}));
}

void DictWindowControllerTest::editSurvivesAnExport()
{
    const QString file = path(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Open\" = \"Ouvrir\";\n"));
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    // The edit is made on the entry, not through the browser, which learns of it because it has
    // registered for notifications.
    browser.entries().first()->setValue(u"Ouvrir…"_s);
    QVERIFY(browser.isEdited());

    // A document's export: the browsers save, the document reads, merges and writes, the browsers merge.
    qm::NotificationCenter::defaultCenter().post(qm::dictWillExportFileNotification());
    QVERIFY(!browser.isEdited());
    QCOMPARE(dicttest::read(file), QByteArray("\"Open\" = \"Ouvrir…\";\n"));
    // Stands in for the document's own write between the two notifications. The browser must have
    // saved by now, or its edit would be missing from what the document merges.
    QVERIFY(dicttest::write(file, "\"Open\" = \"Ouvrir…\";\n\"Close\" = \"Fermer\";\n"));
    qm::NotificationCenter::defaultCenter().post(qm::dictExportFileAndAddEntriesNotification());
    // The browser reads the file again and merges it: the pair with Ouvrir… is already listed and
    // stays single, and Close is added.
    QCOMPARE(keysAndValues(browser), (QStringList{u"Open=Ouvrir…"_s, u"Close=Fermer"_s}));
    QVERIFY(browser.isEdited());
}

void DictWindowControllerTest::editOfAnotherBrowsersPairLeavesThisOneClean()
{
    DictWindowController french(path(u"English-French.strings"_s), dicttest::languageTable());
    DictWindowController german(path(u"English-German.strings"_s), dicttest::languageTable());
    french.addDictionary(map({{u"Open"_s, u"Ouvrir"_s}}));
    german.addDictionary(map({{u"Open"_s, u"Öffnen"_s}}));
    // Registering after the pairs were added means the additions do not mark the browsers as
    // edited, so the checks below see just the effect of setValue.
    french.registerMyNotifications();
    german.registerMyNotifications();
    // Both browsers hear about the edit, and each must check whether the entry is one of its own
    // before it marks itself as edited.
    german.entries().first()->setValue(u"Öffnen…"_s);
    QVERIFY(german.isEdited());
    QVERIFY(!french.isEdited());
    // An equal text is no change.
    french.entries().first()->setValue(u"Ouvrir"_s);
    QVERIFY(!french.isEdited());
}

void DictWindowControllerTest::saveEscapesAndSkipsEmptyRows()
{
    const QString file = path(u"English-French.strings"_s);
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    // The texts hold a quote, backslashes and a line break. In memory the second value is a, two
    // backslashes, b; the file has four backslashes there. The value semi\;colon has its backslash
    // doubled, while the semicolon needs no escape inside quotes.
    browser.addDictionary(map({{u"Say \"hi\""_s, u"Dis \"salut\""_s},
                               {u"Back\\slash"_s, u"a\\\\b"_s},
                               {u"Two\nlines"_s, u"semi\\;colon"_s}}));
    // Two of the five rows are incomplete and are left out of the file without making the save
    // fail.
    browser.addEntry();                      // left empty
    browser.addEntry()->setKey(u"Lonely"_s); // a key without a value
    QVERIFY(browser.saveDictionary().ok());
    // Every text escaped so that it reads back exactly, backslashes included.
    QCOMPARE(dicttest::read(file), QByteArray("\"Say \\\"hi\\\"\" = \"Dis \\\"salut\\\"\";\n"
                                              "\"Back\\\\slash\" = \"a\\\\\\\\b\";\n"
                                              "\"Two\\nlines\" = \"semi\\\\;colon\";\n"));
    // The file reads back as the pairs that were saved.
    DictWindowController again(file, dicttest::languageTable());
    // A second browser reads the saved file, so the check covers the whole way out and back and
    // not just the expected bytes.
    QCOMPARE(again.entries().size(), 3);
    QCOMPARE(*again.entries().first()->value(), u"Dis \"salut\""_s);
    QCOMPARE(*again.entries().at(1)->key(), u"Back\\slash"_s);
    QCOMPARE(*again.entries().at(1)->value(), u"a\\\\b"_s);
    QCOMPARE(*again.entries().at(2)->key(), u"Two\nlines"_s);
    QCOMPARE(*again.entries().at(2)->value(), u"semi\\;colon"_s);
}

void DictWindowControllerTest::tableAddAndRemove()
{
    DictWindowController browser(path(u"English-French.strings"_s), dicttest::languageTable());
    browser.addDictionary(map({{u"Open"_s, u"Ouvrir"_s}, {u"Save"_s, u"Enregistrer"_s}}));
    browser.registerMyNotifications();
    // Set up after the two pairs are in, so the count starts at the row added next.
    QSignalSpy changed(&browser, &DictWindowController::entriesChanged);
    const qm::DictEntryPointer added = browser.addEntry();
    QVERIFY(browser.isEdited());
    QCOMPARE(browser.entries().size(), 3);
    // Clears the edited mark, so that the mark seen after the removal comes from the removal
    // itself.
    QVERIFY(browser.saveDictionary().ok());
    browser.removeEntries({browser.entries().first(), added});
    QCOMPARE(keysAndValues(browser), QStringList{u"Save=Enregistrer"_s});
    QVERIFY(browser.isEdited());
    // One signal for the added row and one for the removal, although that took out two entries at
    // once.
    QCOMPARE(changed.count(), 2);
    browser.removeEntries({added});
    QCOMPARE(changed.count(), 2); // removing what is not listed changes nothing
}

void DictWindowControllerTest::emptyListSavesAndReopens()
{
    const QString file = path(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Open\" = \"Ouvrir\";\n"));
    {
        DictWindowController browser(file, dicttest::languageTable());
        browser.registerMyNotifications();
        browser.removeEntries(browser.entries());
        QVERIFY(browser.saveDictionary().ok());
    }
    // With no pairs left the file is emptied, not deleted.
    QCOMPARE(dicttest::read(file), QByteArray());
    DictWindowController again(file, dicttest::languageTable());
    // A file of zero bytes reads as a dictionary without pairs and not as an unreadable one, so
    // the user can go on editing.
    QVERIFY(!again.isReadOnly());
    QVERIFY(again.entries().isEmpty());
}

void DictWindowControllerTest::unparsableFileIsNeverOverwritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The quote after Ouvrir is missing, so the text runs on to the quote before Save and what
    // follows does not fit the syntax.
    QTest::newRow("unterminated text") << QByteArray("\"Open\" = \"Ouvrir;\n\"Save\" = \"Enregistrer\";\n");
    // The length is given because the bytes contain a zero, at which a plain literal would be cut
    // off: four bytes and the seven letters of garbage make 11.
    QTest::newRow("not UTF-8, not a list") << QByteArray("\xff\xfe\x00\xd8garbage", 11);
    QTest::newRow("a list, not a dictionary") << QByteArray("(\"a\", \"b\")");
    // This one is a well-formed property list; it is refused because the value is a number, and a
    // dictionary maps texts to texts.
    QTest::newRow("a value that is not a text")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Open</key>"
                      "<integer>1</integer></dict></plist>\n");
}

void DictWindowControllerTest::unparsableFileIsNeverOverwritten()
{
    QFETCH(QByteArray, bytes);
    const QString file = path(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, bytes));
    const QString strings = path(u"Localizable.strings"_s);
    QVERIFY(dicttest::write(strings, "\"Open\" = \"Ouvrir\";\n"));
    {
        DictWindowController browser(file, dicttest::languageTable());
        browser.registerMyNotifications();
        QVERIFY(browser.isReadOnly());
        QVERIFY(!browser.readOnlyReason().isEmpty());
        QVERIFY(browser.entries().isEmpty());

        // Importing still works on a read-only browser, but the pair stays in memory: both the
        // explicit save and the export notification leave the file's bytes alone.
        browser.importer().importFiles({strings}, {});
        QCOMPARE(browser.entries().size(), 1);
        const qm::Status saved = browser.saveDictionary();
        QVERIFY(!saved.ok());
        QCOMPARE(saved.failure().kind, qm::Failure::Kind::Unwritable);
        qm::NotificationCenter::defaultCenter().post(qm::dictWillExportFileNotification());
        QVERIFY(browser.isEdited()); // the edits wait for the user's choice
        QCOMPARE(dicttest::read(file), bytes);

        // The user chooses to keep a copy and go on.
        const qm::Result<QString> aside = browser.setUnreadableFileAside();
        QVERIFY(aside.ok());
        // The result is the path of the copy, which must hold the original bytes exactly.
        QCOMPARE(dicttest::read(*aside), bytes);
        QVERIFY(!browser.isReadOnly());
        // The pair imported while the browser was read-only is still waiting and is now written.
        QVERIFY(browser.saveDictionary().ok());
        QCOMPARE(dicttest::read(file), QByteArray("\"Open\" = \"Ouvrir\";\n"));
    }
}

void DictWindowControllerTest::endOfTheBrowserSaves()
{
    const QString file = path(u"English-French.strings"_s);
    {
        DictWindowController browser(file, dicttest::languageTable());
        browser.registerMyNotifications();
        // No save is called: the end of the block destroys the browser, and its destructor writes
        // the pending pair.
        browser.addDictionary(map({{u"Open"_s, u"Ouvrir"_s}}));
    }
    QCOMPARE(dicttest::read(file), QByteArray("\"Open\" = \"Ouvrir\";\n"));
}

void DictWindowControllerTest::applicationTerminationSaves()
{
    const QString file = path(u"English-French.strings"_s);
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    browser.addDictionary(map({{u"Quit"_s, u"Quitter"_s}}));
    // The timer fires once the event loop is running. Calling quit() before exec() would have no
    // effect, and exec() would then not return.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec(); // returns after "about to quit"
    // The browser still exists here, so the save came from the end of the application and not from
    // the destructor.
    QVERIFY(!browser.isEdited());
    QCOMPARE(dicttest::read(file), QByteArray("\"Quit\" = \"Quitter\";\n"));
}

QM_TEST(DictWindowControllerTest)
#include "tst_dictwindowcontroller.moc"
