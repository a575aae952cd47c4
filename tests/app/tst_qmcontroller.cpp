/*
 * Calls the application controller directly in the test process and checks what it returns,
 * signals and writes. Before each test, init() makes a new temporary folder, opens a settings file
 * in it and registers the defaults there, so a changed preference does not reach the next test.
 * The table and pair tests keep their input in that folder and find the results beside it.
 * Dictionary paths are compared with what applicationSupportPathForName gives, not with the
 * temporary folder.
 */
#include "tests/testsupport.h"

#include "app/prefwincontroller.h"
#include "app/qmcontroller.h"
#include "dictionary/dictwindowcontroller.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "document/popupbutton.h"
#include "platform/userdefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::QMController;

namespace {

// A file that cannot be read gives the same empty bytes as an empty file, so a comparison with
// QByteArray() holds for both.
QByteArray read(const QString &path)
{
    return qm::readFile(path).toOptional().value_or(QByteArray());
}

} // namespace

class QMControllerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void registeredDefaults();
    void bundleTypes();
    void dictionaryPath();
    void oneBrowserPerPair();
    void browsersKnowTheirLanguages();
    void makeDict();
    void makeDictOfUnreadableTables();
    void invertDictionary();
    void preferences();

private:
    // Declared before m_defaults, so on destruction the settings object goes first and the folder
    // that holds its file goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<qm::UserDefaults> m_defaults;
};

void QMControllerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_defaults = std::make_unique<qm::UserDefaults>(m_dir->filePath(u"defaults.ini"_s));
    QMController::initialize(*m_defaults);
}

void QMControllerTest::registeredDefaults()
{
    // No controller exists yet, so these values come from initialize() alone.
    QCOMPARE(m_defaults->value(qm::settings::baseLanguage), 1);
    QCOMPARE(m_defaults->value(qm::settings::targetLanguage), 2);
    QVERIFY(!m_defaults->value(qm::settings::ignoreEmptyWords));
    QVERIFY(!m_defaults->value(qm::settings::ignoreLocalizedWords));
    QCOMPARE(m_defaults->value(qm::settings::autosaveInterval), std::optional<double>(60));
    QVERIFY(!m_defaults->value(qm::settings::ibtoolPath));
    QMController controller(*m_defaults);
    QVERIFY(controller.applicationShouldOpenUntitledFile());
}

void QMControllerTest::bundleTypes()
{
    QMController controller(*m_defaults);
    QVERIFY(controller.bundleFileTypes().contains(u"app"_s));
    // The lookup by name must give the same list as the getter; the compiler does not notice when
    // the string and the property drift apart.
    QCOMPARE(controller.valueForKey(u"bundleFileTypes").toStringList(), controller.bundleFileTypes());
}

void QMControllerTest::dictionaryPath()
{
    const QString path = QMController::dictionaryPathrForBase(u"English"_s, u"Japanese"_s);
    QCOMPARE(path, QDir(qm::applicationSupportPathForName(u"Quillmere"_s)).filePath(u"English-Japanese.strings"_s));
    QVERIFY(QFileInfo(QFileInfo(path).path()).isDir()); // the product folder is made
}

void QMControllerTest::oneBrowserPerPair()
{
    QMController controller(*m_defaults);
    QSignalSpy shown(&controller, &QMController::showDictBrowserWindow);
    qm::DictWindowController *japanese = controller.showDictBrowserForBase(u"English"_s, u"Japanese"_s);
    QVERIFY(japanese);
    QCOMPARE(controller.showDictBrowserForBase(u"English"_s, u"Japanese"_s), japanese);
    qm::DictWindowController *french = controller.showDictBrowserForBase(u"English"_s, u"French"_s);
    QVERIFY(french != japanese);
    // Three calls for two different pairs: the repeated pair reuses its browser, so two browsers
    // exist, but the signal goes out on each call, which makes three.
    QCOMPARE(controller.dictBrowserCount(), 2);
    QCOMPARE(shown.count(), 3);
    QCOMPARE(japanese->path(), QMController::dictionaryPathrForBase(u"English"_s, u"Japanese"_s));

    // Its state stays with it between showings.
    japanese->addEntry();
    QVERIFY(japanese->isEdited());
    // The one entry is the one just added, so the browser must have started with none.
    QCOMPARE(controller.showDictBrowserForBase(u"English"_s, u"Japanese"_s)->entries().size(), 1);
}

void QMControllerTest::browsersKnowTheirLanguages()
{
    QMController controller(*m_defaults);
    qm::DictWindowController *browser = controller.showDictBrowserForBase(u"English"_s, u"Japanese"_s);
    // The pair is opened by full language names. The browser keeps them in its name and derives
    // the codes from them: English gives en and Japanese gives ja.
    QCOMPARE(browser->name(), u"English-Japanese"_s);
    QCOMPARE(browser->originalLanguageShort(), qm::Word(u"en"_s));
    QCOMPARE(browser->localizeLanguageShort(), qm::Word(u"ja"_s));
}

void QMControllerTest::makeDict()
{
    // The two tables lie in different folders, so reading the result below also shows that it is
    // written beside the base table and not beside the localized one.
    const QString base = m_dir->filePath(u"English.strings"_s);
    const QString localized = m_dir->filePath(u"other/French.strings"_s);
    QVERIFY(QDir(m_dir->path()).mkdir(u"other"_s));
    QVERIFY(qm::writeFileAtomically(base, "\"a\" = \"Open\";\n\"b\" = \"Save\";\n\"c\" = \"Close\";\n"
                                          "\"d\" = \"Two\\nlines\";\n\"e\" = \"Say \\\"hi\\\"\";\n")
                .ok());
    QVERIFY(qm::writeFileAtomically(localized, "\"a\" = \"Ouvrir\";\n\"c\" = \"\";\n\"d\" = \"Deux\\nlignes\";\n"
                                               "\"e\" = \"Dis \\\"salut\\\"\";\n")
                .ok());
    QVERIFY(QMController::makeDict(base, localized).ok());
    // Tables are joined by key, with the localized text on the left: key a gives "Ouvrir" =
    // "Open". Key b has no translation and key c an empty one, so both drop out. Line breaks
    // inside a text are removed, which turns Two and lines into Twolines, and quotes are written
    // without backslashes.
    QCOMPARE(read(m_dir->filePath(u"conbined.txt"_s)),
             QByteArray("\"Ouvrir\" = \"Open\";\n\"Deuxlignes\" = \"Twolines\";\n\"Dis \"salut\"\" = \"Say \"hi\"\";\n"));
}

void QMControllerTest::makeDictOfUnreadableTables()
{
    const QString base = m_dir->filePath(u"English.strings"_s);
    QVERIFY(qm::writeFileAtomically(base, "\"a\" = \"Open\";\n").ok());
    // A missing table counts as one without pairs: the call succeeds and yields nothing. Both
    // argument positions are tried, and both paths share a folder, so the result is looked for in
    // the same place.
    QVERIFY(QMController::makeDict(base, m_dir->filePath(u"missing.strings"_s)).ok());
    QCOMPARE(read(m_dir->filePath(u"conbined.txt"_s)), QByteArray());
    QVERIFY(QMController::makeDict(m_dir->filePath(u"missing.strings"_s), base).ok());
    QCOMPARE(read(m_dir->filePath(u"conbined.txt"_s)), QByteArray());
}

void QMControllerTest::invertDictionary()
{
    const QString file = m_dir->filePath(u"pairs.txt"_s);
    QVERIFY(qm::writeFileAtomically(file, "\"Open\" = \"Ouvrir\";\n\nnot a pair\n\"Save\" = \"Enregistrer\";\n").ok());
    QVERIFY(QMController::invertDictionary(file).ok());
    // Input is taken line by line: the blank line and the one that is not a pair are left out, and
    // the other two are swapped in their old order.
    QCOMPARE(read(m_dir->filePath(u"inverted.txt"_s)),
             QByteArray("\"Ouvrir\" = \"Open\";\n\"Enregistrer\" = \"Save\";\n"));
}

void QMControllerTest::preferences()
{
    QMController controller(*m_defaults);
    QSignalSpy shown(&controller, &QMController::showPreferenceWindowRequested);
    qm::PrefWinController *preferences = controller.showPreferenceWindow();
    QCOMPARE(controller.showPreferenceWindow(), preferences);
    // Asking twice gives the same controller, yet each request is signalled, so that a window
    // already made can be brought up again.
    QCOMPARE(shown.count(), 2);

    qm::PopUpButton from;
    qm::PopUpButton to;
    // Fills both menus and selects the stored languages, here the registered defaults 1 and 2.
    preferences->windowDidLoad(&from, &to);
    QVERIFY(from.numberOfItems() >= 2);
    QCOMPARE(from.numberOfItems(), to.numberOfItems());
    QCOMPARE(from.selectedTag(), std::optional<int>(1));
    QCOMPARE(to.selectedTag(), std::optional<int>(2));
    // Selecting in one menu writes through to its own setting at once; the base language must stay
    // at 1.
    to.ppSelectItemWithTag(3);
    QCOMPARE(m_defaults->value(qm::settings::targetLanguage), 3);
    QCOMPARE(m_defaults->value(qm::settings::baseLanguage), 1);
}

QM_TEST(QMControllerTest)
#include "tst_qmcontroller.moc"
