/*
 * Imports a small application bundle into a dictionary browser and checks the listed pairs, the
 * edited state, the undo stack and the file on disk. Each test builds its input in a fresh
 * temporary folder, opens a browser on a dictionary path there, registers its notifications and
 * gives its importer the tool paths and a system version before the import starts. That version
 * decides whether interface files are read before the import call returns or later on the event
 * loop. The list and the undo stack are then read from the browser, and the dictionary file from
 * disk.
 */
#include "tests/testsupport.h"

#include "tests/dictionary/dictionarytestsupport.h"

#include "dictionary/dictwindowcontroller.h"
#include "formats/propertylist.h"

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::DictWindowController;

namespace {

constexpr int leopard = 0x1058; // ibtool, read at once
constexpr int tiger = 0x104b;   // nibtool, read on the event loop

// Both tool paths are set whatever the version, so the version alone makes the difference between
// the two roads.
qm::FormatEnvironment environment(int systemVersion)
{
    qm::FormatEnvironment environment;
    environment.ibtoolPath = qmtest::binaryPath(u"ibtool"_s);
    environment.nibtoolPath = qmtest::binaryPath(u"nibtool"_s);
    environment.systemVersion = systemVersion;
    return environment;
}

// Keeps the order and the repeats of the list, so a test can count how often a pair was added.
QStringList keysAndValues(const DictWindowController &browser)
{
    QStringList list;
    for (const qm::DictEntryPointer &entry : browser.entries())
        list << qm::wordText(entry->key()) + u'=' + qm::wordText(entry->value());
    return list;
}

// QFile::copy carries the permissions of the source over. A fixture in a read-only source tree
// would give a read-only copy, hence the added write permission for the owner.
bool copy(const QString &fixture, const QString &target)
{
    return QFile::copy(qmtest::testDataPath(u"engine/interface/"_s + fixture), target)
           && QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

// Sample.app with an English interface file, a backup nib, a string table and a file of another
// kind, and their French counterparts (no French Credits.strings).
QString makeBundle(const QString &folder)
{
    const QString app = folder + u"/Sample.app"_s;
    const QString english = app + u"/Contents/Resources/English.lproj"_s;
    const QString french = app + u"/Contents/Resources/French.lproj"_s;
    // mkpath makes the parent folders too and also succeeds when the folder is already there.
    if (!QDir().mkpath(english) || !QDir().mkpath(french))
        return {};
    // The chain stops at the first file that fails. The tables are chosen to overlap: both give
    // Open=Ouvrir, they differ on Save (Enregistrer and Sauver), and "same" has one text in both
    // languages.
    const bool made = copy(u"English.lproj/MainMenu.xib"_s, english + u"/MainMenu.xib"_s)
                      && copy(u"French.lproj/MainMenu.xib"_s, french + u"/MainMenu.xib"_s)
                      && dicttest::write(english + u"/MainMenu~.nib"_s, "not an interface file")
                      && dicttest::write(english + u"/Localizable.strings"_s,
                                         "\"open\" = \"Open\";\n\"save\" = \"Save\";\n\"same\" = \"Sample\";\n")
                      && dicttest::write(french + u"/Localizable.strings"_s,
                                         "\"open\" = \"Ouvrir\";\n\"save\" = \"Enregistrer\";\n\"same\" = \"Sample\";\n")
                      && dicttest::write(english + u"/Toolbar.strings"_s, "\"o\" = \"Open\";\n\"s\" = \"Save\";\n")
                      && dicttest::write(french + u"/Toolbar.strings"_s, "\"o\" = \"Ouvrir\";\n\"s\" = \"Sauver\";\n")
                      && dicttest::write(english + u"/Credits.strings"_s, "\"credits\" = \"Thanks\";\n")
                      && dicttest::write(english + u"/README.txt"_s, "\"a\" = \"b\";\n");
    // An empty path reports failure. QVERIFY returns without a value and can't be used in a
    // function that returns a string, so the callers check the result.
    return made ? app : QString();
}

} // namespace

class ApplicationImportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void bothRoads_data();
    void bothRoads();
    void undoRestoresTheListBeforeTheImport();
    void bundleWithoutTheBaseFolder();
    void dictionaryNameWithoutDash();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test runs this before each test function and before each data row, so the second row of
// bothRoads doesn't find the dictionary the first one wrote. Replacing the pointer deletes the
// previous folder with its files.
void ApplicationImportTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void ApplicationImportTest::bothRoads_data()
{
    QTest::addColumn<int>("systemVersion");
    QTest::newRow("ibtool") << leopard;
    QTest::newRow("nibtool") << tiger;
}

// Both rows must end with the same pairs. They differ in when the interface file's pairs arrive,
// and so in whether the dictionary is already saved.
void ApplicationImportTest::bothRoads()
{
    QFETCH(int, systemVersion);
    const QString app = makeBundle(m_dir->path());
    QVERIFY(!app.isEmpty());
    const QString file = m_dir->filePath(u"English-French.strings"_s);
    // This pair is also in the interface files, which lets the count below show that a listed pair
    // isn't added again.
    QVERIFY(dicttest::write(file, "\"Close\" = \"Fermer\";\n"));
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    browser.importer().setFormatEnvironment(environment(systemVersion));
    browser.importer().importFiles({app}, {u"app"_s});
    // Read before the event loop runs: on the tiger road one import is still waiting, on the
    // leopard road none.
    QCOMPARE(browser.importer().pendingImportCount(), systemVersion == tiger ? 1 : 0);
    QVERIFY(!browser.isEdited()); // written at the end of the import
    // Runs the event loop until the count is 0 or the time is up. A plain comparison would fail
    // for nibtool, whose output arrives only there.
    QTRY_COMPARE(browser.importer().pendingImportCount(), 0);
    // The file was written before nibtool's pairs came in, so on that road the list is now ahead
    // of the file.
    QCOMPARE(browser.isEdited(), systemVersion == tiger);

    const QStringList pairs = keysAndValues(browser);
    QCOMPARE(pairs.count(u"Close=Fermer"_s), 1); // the interface file's pair was listed already
    QVERIFY2(pairs.contains(u"Open…=Ouvrir…"_s), qPrintable(pairs.join(u" | "_s)));
    QVERIFY(pairs.contains(u"About Sample=À propos de Sample"_s));
    // A pair that two files give is listed once; a key that two files translate apart, twice.
    QCOMPARE(pairs.count(u"Open=Ouvrir"_s), 1);
    QVERIFY(pairs.contains(u"Save=Enregistrer"_s));
    QVERIFY(pairs.contains(u"Save=Sauver"_s));
    for (const qm::DictEntryPointer &entry : browser.entries()) {
        QVERIFY(*entry->key() != *entry->value()); // a text the French resources leave alone gives no pair
        QVERIFY(*entry->key() != u"Thanks"_s);     // no French counterpart: nothing the dictionary lacks
        QVERIFY(*entry->key() != u"a"_s);
    }
    // The backup nib exists in English only, and the import must not create a French one in the
    // bundle.
    QVERIFY(!QFileInfo::exists(app + u"/Contents/Resources/French.lproj/MainMenu~.nib"_s));

    // Pairs that came later are written at the next save; those that came at once already are.
    QVERIFY(browser.saveDictionary().ok());
    const std::optional<qm::PlistDictionary> written = qm::dictionaryWithContentsOfFile(file);
    QVERIFY(written);
    QCOMPARE(written->size(), browser.entries().size() - 1); // the two lines with the key Save read as one
    QVERIFY(written->contains(u"Save"_s));
}

void ApplicationImportTest::undoRestoresTheListBeforeTheImport()
{
    const QString app = makeBundle(m_dir->path());
    QVERIFY(!app.isEmpty());
    const QString file = m_dir->filePath(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Copy\" = \"Copier\";\n"));
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    // With this version the import is complete when importFiles returns, so the undo below has all
    // of it to take back.
    browser.importer().setFormatEnvironment(environment(leopard));
    // The list holds shared pointers, so the comparison after the undo asks for the same entry
    // objects, not just for equal texts.
    const qm::DictEntryList before = browser.entries();
    browser.importer().importFiles({app}, {u"app"_s});
    QVERIFY(browser.entries().size() > before.size());
    QVERIFY(!browser.isEdited());
    browser.undoManager()->undo();
    QCOMPARE(browser.entries(), before);
    // The import wrote the longer list to the file. Going back to the old list therefore makes the
    // browser differ from the file, and a save is needed to restore it.
    QVERIFY(browser.isEdited());
    QVERIFY(browser.saveDictionary().ok());
    QCOMPARE(dicttest::read(file), QByteArray("\"Copy\" = \"Copier\";\n"));
}

// Without English.lproj there is nothing to pair the French files with. The import still leaves
// one undo step and writes the dictionary file, which didn't exist before.
void ApplicationImportTest::bundleWithoutTheBaseFolder()
{
    const QString app = m_dir->filePath(u"Empty.app"_s);
    QVERIFY(QDir().mkpath(app + u"/Contents/Resources/French.lproj"_s));
    DictWindowController browser(m_dir->filePath(u"English-French.strings"_s), dicttest::languageTable());
    browser.registerMyNotifications();
    browser.importer().setFormatEnvironment(environment(leopard));
    browser.importer().importFiles({app}, {u"app"_s});
    QVERIFY(browser.entries().isEmpty());
    QCOMPARE(browser.undoManager()->count(), 1);
    QVERIFY(QFileInfo::exists(m_dir->filePath(u"English-French.strings"_s)));
}

// The other tests name the dictionary with a dash between the two languages. Here the bundle is
// complete, so the empty list comes from the name alone, and an undo step is recorded all the
// same.
void ApplicationImportTest::dictionaryNameWithoutDash()
{
    const QString app = makeBundle(m_dir->path());
    QVERIFY(!app.isEmpty());
    DictWindowController browser(m_dir->filePath(u"EnglishFrench.strings"_s), dicttest::languageTable());
    browser.registerMyNotifications();
    browser.importer().setFormatEnvironment(environment(leopard));
    browser.importer().importDictionaryFromApp(app);
    QVERIFY(browser.entries().isEmpty());
    QCOMPARE(browser.undoManager()->count(), 1);
}

QM_TEST(ApplicationImportTest)
#include "tst_applicationimport.moc"
