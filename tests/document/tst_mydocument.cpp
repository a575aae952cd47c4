/*
 * Checks project documents and the table of languages they refer to by number. The document tests
 * build a document on a settings file of their own, save or archive it, read the result into a
 * second document and compare the two; stored archives pin the format byte by byte, and damaged
 * ones have to be refused without a change. Others cover the edited mark and the dictionary path
 * derived from the language pair. The second class checks the language table, the menus filled
 * from it and the lookup of a language by text.
 */
#include "dictionary/dictcontroller.h"
#include "document/languagetable.h"
#include "document/mydocument.h"
#include "engine/locarchiving.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/archivedecoder.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/notificationcenter.h"
#include "document/popupbutton.h"
#include "formats/unarchiver.h"
#include "platform/userdefaults.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// The project file of a new document (title "Title", languages 1 and 2, no files), as the platform writes it.
const QByteArray kNewProject = qmtest::testData(u"archive/new-project.typedstream"_s);

// One LocFile with three LocEntry objects, the third sharing the first one's YES.
const QByteArray kFileList = qmtest::testData(u"archive/file-list.typedstream"_s);

// What the tests compare of an entry: its whole text and its done mark. The defaulted comparison
// lets QCOMPARE work on lists of it.
struct EntryState {
    QString text;
    bool done;
    friend bool operator==(const EntryState &, const EntryState &) = default;
};

// Walks allEntries() and not entries(), so a filter that hides localized entries can't distort the
// comparison.
QList<EntryState> entryStates(const LocFile &file)
{
    QList<EntryState> states;
    for (const LocEntry *entry : file.allEntries())
        states.append({entry->entry(), entry->isDone()});
    return states;
}

} // namespace

class MyDocumentTest : public QObject {
    Q_OBJECT
private slots:
    // Gives each test a settings object on an emptied store. The folder itself is shared by all
    // tests of the class, so other files written by earlier tests are still there.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath(u"defaults.ini"_s)); // every test starts from the registered defaults
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
        qm::registerDefaultsTable(*m_defaults);
    }
    // Lets go of the settings before the next init() removes their file.
    void cleanup() { m_defaults.reset(); }

    void newDocumentTakesTheDefaults()
    {
        // Set before the document is made, because a new document takes its languages from the
        // settings. The source language stays at the registered 1, while the target becomes 3,
        // French.
        m_defaults->setValue(qm::settings::targetLanguage, 3);
        MyDocument document(*m_defaults);
        QCOMPARE(document.title(), u"Title"_s);
        QCOMPARE(document.locLangFrom(), std::optional<qint64>(1));
        QCOMPARE(document.locLangTo(), std::optional<qint64>(3));
        QVERIFY(document.files().empty());
        QVERIFY(!document.isDocumentEdited());
        QCOMPARE(document.targetLanguageKey(), Word(u"French"_s));
        QCOMPARE(document.baseFolderName(), Word(u"English.lproj"_s));
        QCOMPARE(document.targetLanguageAbbreviation(), Word(u"fr"_s));
    }

    void newProjectIsThePlatformsBytes()
    {
        MyDocument document(*m_defaults);
        // Compared as hex text with spaces, so a failure prints readable bytes.
        QCOMPARE(document.dataRepresentationOfType(u"Quillmere Project"_s).toHex(' '), kNewProject.toHex(' '));
    }

    void fileListReadsAndWritesBackTheSameBytes()
    {
        // Decoding needs no Menu.strings on disk: the path and the entries come from the archive,
        // and the test creates no such file.
        Result<std::vector<std::unique_ptr<LocFile>>> files = unarchiveFilesWithData(kFileList, {});
        QVERIFY2(files, qPrintable(files ? QString() : files.failure().describe()));
        QCOMPARE(files->size(), size_t(1));
        const LocFile &file = *files->front();
        QCOMPARE(file.path(), u"/Users/dev/App/en.lproj/Menu.strings"_s);
        // An entry's text is the complete line with quotes and semicolon, not just the
        // translation.
        const QList<EntryState> expected = {{uR"("Open" = "Ouvrir";)"_s, true},
                                            {uR"("Quit" = "Quit";)"_s, false},
                                            {uR"("Save" = "Enregistrer";)"_s, true}};
        QCOMPARE(entryStates(file), expected);
        // Equal bytes require the writer to share repeated objects in the same way as the stored
        // archive does.
        QCOMPARE(archivedDataWithFiles(*files).toHex(' '), kFileList.toHex(' '));
    }

    void saveAndReopenGiveBackTheProject()
    {
        MyDocument document(*m_defaults);
        // The dash is outside ASCII, so the title also tests how the archive encodes text.
        document.setTitle(u"Release 2 — ja"_s);
        document.setLocLangFrom(5);
        document.setLocLangTo(12);
        document.appendFile(stringsFile(u"Menu.strings"_s, "\"Open\" = \"Open\";\n\"Quit\" = \"Quit\";\n"));
        document.appendFile(stringsFile(u"Alerts.strings"_s, "/* note */\n\"Gone\" = \"Gone: %@\";\n"));
        // Setting the translation also marks the entry as done, as the next line checks; that
        // gives the reopened document one done entry to bring back.
        document.files().front()->allEntries().front()->setLocalizedWord(u"開く"_s);
        QVERIFY(document.files().front()->allEntries().front()->isDone());
        const QString path = m_dir.filePath(u"project.qmproj"_s);
        QVERIFY(document.writeToFile(path));

        MyDocument reopened(*m_defaults);
        // Counts modification notifications while the project is read. One posted then could make
        // a freshly opened document look changed.
        int posted = 0;
        NotificationCenter::Observation observation = NotificationCenter::defaultCenter().addObserver(
            LocEntry::hasModifiedNotification(), nullptr, [&](const Notification &) { ++posted; });
        const Status read = reopened.readFromFile(path);
        QVERIFY2(read, qPrintable(read ? QString() : read.failure().describe()));
        QCOMPARE(posted, 0); // reading back sets the marks directly
        QCOMPARE(reopened.title(), document.title());
        QCOMPARE(reopened.locLangFrom(), std::optional<qint64>(5));
        QCOMPARE(reopened.locLangTo(), std::optional<qint64>(12));
        QCOMPARE(reopened.files().size(), size_t(2));
        for (size_t i = 0; i < 2; ++i) {
            QCOMPARE(reopened.files().at(i)->path(), document.files().at(i)->path());
            QCOMPARE(entryStates(*reopened.files().at(i)), entryStates(*document.files().at(i)));
            // With the default settings no entry is hidden, so the shown list is as long as the
            // full one.
            QCOMPARE(reopened.files().at(i)->entries().size(), reopened.files().at(i)->allEntries().size());
        }
        QCOMPARE(reopened.files().front()->allEntries().front()->localizedWord(), Word(u"開く"_s));
    }

    // The file list is an archive within the archive: the outer map holds it as plain bytes, which
    // have to be decoded in a second step.
    void outerArchiveHoldsDataUnderFiles()
    {
        MyDocument document(*m_defaults);
        document.appendFile(stringsFile(u"Menu.strings"_s, "\"Open\" = \"Open\";\n"));
        Result<ArchivedValue> root = Unarchiver::unarchiveObjectWithData(document.dataRepresentationOfType({}));
        QVERIFY(root);
        Result<QVariant> project = archivedVariant(*root);
        QVERIFY(project);
        const QVariantMap map = project->toMap();
        // QVariantMap returns its keys sorted, so this checks which keys exist and not the order
        // they were written in.
        QCOMPARE(map.keys(), (QStringList{u"files"_s, u"locLangFrom"_s, u"locLangTo"_s, u"title"_s}));
        QCOMPARE(map.value(u"files"_s).typeId(), QMetaType::QByteArray);
        QVERIFY(unarchiveFilesWithData(map.value(u"files"_s).toByteArray(), {}));
    }

    void entriesAreShownByTheFilterOfLoadingTime()
    {
        MyDocument document(*m_defaults);
        document.appendFile(stringsFile(u"Menu.strings"_s, "\"Open\" = \"Open\";\n\"Quit\" = \"Quit\";\n"));
        // One of the two entries counts as localized before the project is saved.
        document.files().front()->allEntries().front()->setCheck(true);
        const QByteArray data = document.dataRepresentationOfType({});
        // Changed after the data was made and before it is loaded, so the filter can't come from
        // the project. Loading keeps both entries but shows only Quit, the one not yet done.
        m_defaults->setValue(qm::settings::ignoreLocalizedWords, true);
        MyDocument reopened(*m_defaults);
        QVERIFY(reopened.loadDataRepresentation(data, {}));
        QCOMPARE(reopened.files().front()->allEntries().size(), 2);
        QCOMPARE(reopened.files().front()->entries().size(), 1);
        QCOMPARE(reopened.files().front()->entries().front()->baseWord(), Word(u"Quit"_s));
    }

    // QString tells a null text from an empty one. An empty title must not come back as null,
    // which stands for a missing title in the next test.
    void emptyTitleStaysATitle()
    {
        MyDocument document(*m_defaults);
        document.setTitle(u""_s);
        MyDocument reopened(*m_defaults);
        QVERIFY(reopened.loadDataRepresentation(document.dataRepresentationOfType({}), {}));
        QVERIFY(!reopened.title().isNull());
        QVERIFY(reopened.title().isEmpty());
    }

    void missingEntriesReadAsNone()
    {
        MyDocument document(*m_defaults);
        document.setTitle(QString());
        // A new document starts with target language 2 from the settings, so getting nothing back
        // proves that loading clears a value the project lacks.
        document.setLocLangTo(std::nullopt);
        MyDocument reopened(*m_defaults);
        QVERIFY(reopened.loadDataRepresentation(document.dataRepresentationOfType({}), {}));
        QVERIFY(reopened.title().isNull());
        QCOMPARE(reopened.locLangFrom(), std::optional<qint64>(1));
        QCOMPARE(reopened.locLangTo(), std::nullopt);
        // With one language missing there is no pair, and so no dictionary path.
        QCOMPARE(reopened.dictionaryPath(), std::nullopt);
    }

    void damagedProjectIsRefusedAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << kNewProject.left(200);
        // A sound archive, but of a file list: decoding succeeds and the refusal has to come from
        // the check of the top object.
        QTest::newRow("not a map") << kFileList;
        QByteArray badFiles = kNewProject;
        // The position is 0xec + 0x40 = 300 and holds for this stored project alone; if the test
        // data is replaced, it has to be worked out again.
        badFiles[0xec + 0x40] = char(0x9f); // the inner list's count becomes -97
        QTest::newRow("files that do not decode") << badFiles;
        QByteArray numberTitle = kNewProject;
        // Had the pattern not been found, replace() would leave the data as it was, the project
        // would load, and the row would fail.
        numberTitle.replace(hex("92849798055469746c6586"), hex("92849b9b9d960786")); // "title" -> NSNumber 7
        QTest::newRow("title that is a number") << numberTitle;
    }
    // Reads each damaged project into a document that already has a title and a file. Loading has
    // to check everything before it assigns anything, or a late error would leave a mixture of old
    // and new.
    void damagedProjectIsRefusedAndChangesNothing()
    {
        QFETCH(QByteArray, data);
        const QString path = m_dir.filePath(u"damaged.qmproj"_s);
        QVERIFY(writeFileAtomically(path, data));
        MyDocument document(*m_defaults);
        document.setTitle(u"Kept"_s);
        document.appendFile(stringsFile(u"Menu.strings"_s, "\"Open\" = \"Open\";\n"));
        // Created after the file was appended, so any signal it catches comes from the failed
        // read.
        QSignalSpy filesChanged(&document, &MyDocument::filesChanged);
        const Status read = document.readFromFile(path);
        QVERIFY(!read);
        // The failure carries the path, so that the message can name the file to the user.
        QCOMPARE(read.failure().path, path);
        QVERIFY(read.failure().describe().contains(u"damaged.qmproj"_s));
        QCOMPARE(document.title(), u"Kept"_s);
        QCOMPARE(document.files().size(), size_t(1));
        QCOMPARE(filesChanged.count(), 0);
    }

    void failedSaveLeavesTheMarkAndReportsIt()
    {
        MyDocument document(*m_defaults);
        // Marks the document as edited, which the failed save must not undo.
        document.update();
        // A plain file stands where the path needs a folder, so the write fails whatever
        // permissions the test runs with.
        const QString blocker = m_dir.filePath(u"plain-file"_s);
        QVERIFY(writeFileAtomically(blocker, "x"));
        const Status saved = document.writeToFile(blocker + u"/project.qmproj"_s);
        QVERIFY(!saved);
        QCOMPARE(saved.failure().kind, Failure::Kind::Unwritable);
        QVERIFY(document.isDocumentEdited());
        QCOMPARE(readFile(blocker).toOptional(), std::optional<QByteArray>("x"));
    }

    void editedMarkChangesOnlyWhenTold()
    {
        MyDocument document(*m_defaults);
        QSignalSpy edited(&document, &MyDocument::editedChanged);
        // Neither the setter nor the access by key marks the document as edited; whoever changes a
        // value has to call update() as well.
        document.setTitle(u"Other"_s);
        document.setValueForKey(u"locLangFrom", 3);
        QVERIFY(!document.isDocumentEdited());
        document.update();
        QVERIFY(document.isDocumentEdited());
        document.update();
        // The second update() finds the mark already set and sends no signal. The successful save
        // then clears the mark and sends the second one.
        QCOMPARE(edited.count(), 1);
        QVERIFY(document.writeToFile(m_dir.filePath(u"saved.qmproj"_s)));
        QVERIFY(!document.isDocumentEdited());
        QCOMPARE(edited.count(), 2);
    }

    void saveSpellCheckStoresTheDefault()
    {
        MyDocument document(*m_defaults);
        // The setting reaches the store as a side effect of making the project data, which is why
        // the next line throws its result away.
        document.setContinuousSpellCheckingEnabled(true);
        (void)document.dataRepresentationOfType({});
        // Read through a second object on the same path, so the value has to be in the store and
        // not just in the first object's memory.
        QVERIFY(UserDefaults(m_defaults->storePath()).value(qm::settings::continuousSpellChecking));
    }

    void dictionaryPathCreatesTheProductFolder()
    {
        const QString folder = QDir(folderPathForFolderType(FolderType::ApplicationSupport)).filePath(MyDocument::productName());
        // Removes the product's folder with everything in it, so that the next call has to create
        // it. Anything other tests left there is gone afterwards.
        QDir(folder).removeRecursively();
        MyDocument document(*m_defaults);
        // The file name joins the two language keys with a hyphen: 1 and 2 give
        // English-Japanese.strings. Asking for the path is also what creates the folder.
        QCOMPARE(document.dictionaryPath(), Word(QDir(folder).filePath(u"English-Japanese.strings"_s)));
        QVERIFY(QFileInfo(folder).isDir());
        // Asked again with the folder in place, it gives the same answer.
        QCOMPARE(document.dictionaryPath(), Word(QDir(folder).filePath(u"English-Japanese.strings"_s)));
    }

    void resetDictionaryPathTellsThePanel()
    {
        MyDocument document(*m_defaults);
        DictController panel;
        // Counts how often the panel loads its entries; setting the panel on the document must not
        // add to it.
        QSignalSpy loads(&panel, &DictController::entriesChanged);
        document.resetDictionaryPath(); // no panel yet: nothing happens
        document.setDictController(&panel);
        document.resetDictionaryPath();
        QCOMPARE(Word(panel.path()), document.dictionaryPath());
        document.setLocLangTo(98);
        document.resetDictionaryPath();
        // One load for each of the two resets made with a panel. The reset to an unknown language
        // loads too, which is how the panel drops the former pair's entries.
        QCOMPARE(loads.count(), 2);
        QVERIFY(panel.path().isEmpty()); // a language without a key: the pair has no dictionary
    }

    // Numbers before the table's start, beyond its end, and below zero.
    void languagesWithoutAnEntryGiveNoNames_data()
    {
        QTest::addColumn<qint64>("language");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("99") << qint64(99);
        QTest::newRow("negative") << qint64(-1);
    }
    // Sets just the source language. The target stays valid, yet there is no dictionary path,
    // since the pair needs both keys.
    void languagesWithoutAnEntryGiveNoNames()
    {
        QFETCH(qint64, language);
        MyDocument document(*m_defaults);
        document.setLocLangFrom(language);
        QCOMPARE(document.baseLanguageKey(), std::nullopt);
        QCOMPARE(document.baseLanguageAbbreviation(), std::nullopt);
        QCOMPARE(document.baseFolderName(), std::nullopt);
        QCOMPARE(document.dictionaryPath(), std::nullopt);
    }

private:
    // Writes the text into the shared folder and reads it as a localized file. The same name used
    // by a later test replaces the earlier file.
    std::unique_ptr<LocFile> stringsFile(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        if (!writeFileAtomically(path, text))
            return nullptr;
        return LocFile::initWithPath(path, {}, {}, {});
    }

    // Declared before the settings and so destroyed after them: their file's folder outlives them.
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};

// Checks the table that gives each language number its key, name and abbreviation, using both the
// shipped table and small ones made here.
class LanguageTableTest : public QObject {
    Q_OBJECT
private slots:
    // Keys have at least two digits, padded with a zero: 5 becomes 05 and 12 stays as it is. The
    // key is formed whether or not the language exists, as 0 shows.
    void tableKeys_data()
    {
        QTest::addColumn<qint64>("language");
        QTest::addColumn<QString>("key");
        QTest::newRow("5") << qint64(5) << u"05"_s;
        QTest::newRow("12") << qint64(12) << u"12"_s;
        QTest::newRow("0") << qint64(0) << u"00"_s;
    }
    void tableKeys()
    {
        QFETCH(qint64, language);
        QFETCH(QString, key);
        QCOMPARE(languageTableKey(language), key);
    }

    // Numbers are stored in project files and user defaults: the first entries never move.
    void theTableKeepsItsPromises()
    {
        const std::optional<PlistDictionary> table = languageDictionary();
        QVERIFY(table);
        // A lower bound and not an exact count, so languages can be added at the end without
        // changing this test.
        QVERIFY(table->size() >= 20);
        QSet<QString> names;
        // Walks from 1 to the size and asks for each number, so a gap in the numbering fails the
        // test.
        for (qint64 number = 1; number <= table->size(); ++number) {
            const Word key = languageField(table, number, u"key"_s);
            const Word name = languageField(table, number, u"name"_s);
            QVERIFY2(key && name && languageField(table, number, u"abbreviation"_s), qPrintable(languageTableKey(number)));
            // Keys become parts of file names such as English-Japanese.strings: a hyphen would
            // blur the border between the two, and a slash would split the path. Hence the key
            // pt_BR beside the abbreviation pt-BR.
            QVERIFY(!key->contains(u'-') && !key->contains(u'/'));
            // Names have to be unique because a language can also be looked up by its name.
            QVERIFY(!names.contains(*name));
            names.insert(*name);
        }
        QCOMPARE(MyDocument::languageKeyForLanguage(1), Word(u"English"_s));
        QCOMPARE(MyDocument::languageKeyForLanguage(2), Word(u"Japanese"_s));
        QCOMPARE(MyDocument::languageAbbreviationForLanguage(2), Word(u"ja"_s));
        QCOMPARE(MyDocument::languageKeyForLanguage(8), Word(u"pt_BR"_s));
        QCOMPARE(MyDocument::languageAbbreviationForLanguage(8), Word(u"pt-BR"_s));
    }

    void popUpsFillInKeyOrder()
    {
        PlistDictionary table;
        auto language = [](const QString &name) {
            PlistDictionary entry;
            entry.insert(u"name"_s, name);
            entry.insert(u"key"_s, name);
            entry.insert(u"abbreviation"_s, name.left(2));
            return PlistValue(entry);
        };
        // Inserted neither in key order nor in name order, so the result Zulu, Mike, Alpha can
        // come from sorting by key alone.
        table.insert(u"03"_s, language(u"Alpha"_s));
        table.insert(u"01"_s, language(u"Zulu"_s));
        table.insert(u"02"_s, language(u"Mike"_s));
        PopUpButton from;
        PopUpButton to;
        // An item from before the fill; the count of 3 below shows that it was removed.
        from.addItemWithTitleTag(u"stale"_s, 7);
        setLanguageNameForPopupButtons({&from, &to}, table);
        for (const PopUpButton *popUp : {&from, &to}) {
            QCOMPARE(popUp->numberOfItems(), 3);
            QCOMPARE(popUp->itemAtIndex(0).title, u"Zulu"_s);
            QCOMPARE(popUp->itemAtIndex(1).title, u"Mike"_s);
            QCOMPARE(popUp->itemAtIndex(2).title, u"Alpha"_s);
            // The tag is the language number and not the position, so item 0 with key 01 has tag
            // 1.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(popUp->itemAtIndex(i).tag, i + 1);
        }
        to.ppSelectItemWithTag(3);
        QCOMPARE(to.indexOfSelectedItem(), 2);
        // No item has tag 7, so the selection is cleared instead of staying on the item chosen
        // before.
        to.ppSelectItemWithTag(7);
        QCOMPARE(to.indexOfSelectedItem(), -1);
        QCOMPARE(to.selectedTag(), std::nullopt);
    }

    void aMissingTableEmptiesThePopUps()
    {
        PopUpButton popUp;
        popUp.addItemWithTitleTag(u"stale"_s, 1);
        // Without a table the old items go as well, so the menu offers no language that can't be
        // looked up.
        setLanguageNameForPopupButtons({&popUp}, std::nullopt);
        QCOMPARE(popUp.numberOfItems(), 0);
    }

    void languagesByAnyOfTheirNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("language");
        // Digits are read as the language number, with or without the padding used in the table's
        // keys.
        QTest::newRow("number") << u"3"_s << qint64(3);
        QTest::newRow("padded number") << u"03"_s << qint64(3);
        QTest::newRow("key") << u"Japanese"_s << qint64(2);
        // Key and abbreviation differ for this language, and both have to lead to 15.
        QTest::newRow("code key") << u"zh_CN"_s << qint64(15);
        QTest::newRow("abbreviation") << u"zh-Hans"_s << qint64(15);
        QTest::newRow("name") << u"Portuguese (Brazil)"_s << qint64(8);
        // The table's key is written with a capital, so the match has to ignore letter case.
        QTest::newRow("other letter case") << u"german"_s << qint64(4);
    }
    void languagesByAnyOfTheirNames()
    {
        QFETCH(QString, text);
        QFETCH(qint64, language);
        QCOMPARE(languageNumberForText(text), std::optional<qint64>(language));
    }

    void unknownLanguages()
    {
        QCOMPARE(languageNumberForText(u"Klingon"_s), std::nullopt);
        // A readable number isn't enough: the table has to hold an entry for it, and numbering
        // starts at 1.
        QCOMPARE(languageNumberForText(u"0"_s), std::nullopt);
        QCOMPARE(languageNumberForText(u""_s), std::nullopt);
    }
};

// Both classes get their meta-object code from the one .moc include at the end.
QM_TEST(MyDocumentTest)
QM_TEST(LanguageTableTest)
#include "tst_mydocument.moc"
