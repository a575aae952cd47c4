/*
 * Checks where the program's support folder lies and that asking for it by product name creates
 * it. Most steps run in the test mode of QStandardPaths, away from the user's real data. The tests
 * that depend on HOME and XDG_DATA_HOME switch that mode off through RealUserFolders, change the
 * variables while it exists, and compare the paths after it has restored everything.
 */
#include "tests/testsupport.h"

#include "platform/files.h"
#include "platform/folders.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::FolderType;

namespace {

// Test mode hides the environment from Qt; these tests need it, and put everything back.
class RealUserFolders {
public:
    // Must be constructed before a test changes either variable, as the values found here are the
    // ones put back.
    RealUserFolders()
        : m_home(qgetenv("HOME"))
        , m_dataHome(qgetenv("XDG_DATA_HOME"))
    {
        QStandardPaths::setTestModeEnabled(false);
    }
    ~RealUserFolders()
    {
        restore("HOME", m_home);
        restore("XDG_DATA_HOME", m_dataHome);
        QStandardPaths::setTestModeEnabled(true);
    }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing. Only the unset one is removed again.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_home;
    QByteArray m_dataHome;
};

} // namespace

class FoldersTest : public QObject {
    Q_OBJECT
private slots:
    void productFolderIsCreatedInTheApplicationSupportFolder();
    void existingProductFolderIsKept();
    void somethingElseAtThePathIsLeftAlone();
    void xdgDataHomeNamesTheFolder();
    void withoutXdgDataHomeItIsTheHomeFolders();
};

void FoldersTest::productFolderIsCreatedInTheApplicationSupportFolder()
{
    const QString support = qm::folderPathForFolderType(FolderType::ApplicationSupport);
    QVERIFY(!support.isEmpty());
    const QString expected = QDir(support).filePath(u"QuillmereTest"_s);
    // Clears what an interrupted run may have left, so that the folder found below was made by the
    // call under test.
    QVERIFY(qm::removeItemAtPath(expected).ok());

    QCOMPARE(qm::applicationSupportPathForName(u"QuillmereTest"_s), expected);
    QVERIFY(qm::folderExistsAtPath(expected));
    QVERIFY(qm::removeItemAtPath(expected).ok());
}

void FoldersTest::existingProductFolderIsKept()
{
    // This first call creates the folder, which the write on the next line needs.
    const QString path = qm::applicationSupportPathForName(u"QuillmereTest"_s);
    QVERIFY(qm::writeFileAtomically(QDir(path).filePath(u"01-02.strings"_s), "\"a\" = \"b\";\n").ok());

    QCOMPARE(qm::applicationSupportPathForName(u"QuillmereTest"_s), path);
    QCOMPARE(*qm::readFile(QDir(path).filePath(u"01-02.strings"_s)), QByteArray("\"a\" = \"b\";\n"));
    QVERIFY(qm::removeItemAtPath(path).ok());
}

void FoldersTest::somethingElseAtThePathIsLeftAlone()
{
    const QString path = QDir(qm::folderPathForFolderType(FolderType::ApplicationSupport)).filePath(u"QuillmereFile"_s);
    // The support folder itself may not exist yet, and an atomic write does not create parent
    // folders.
    QVERIFY(qm::createFolderAtPath(QFileInfo(path).path()).ok());
    QVERIFY(qm::writeFileAtomically(path, "not a folder").ok());

    // The path is returned even though a file occupies it, so a result does not prove that a
    // folder is there.
    QCOMPARE(qm::applicationSupportPathForName(u"QuillmereFile"_s), path);
    QCOMPARE(*qm::readFile(path), QByteArray("not a folder"));
    QVERIFY(qm::removeItemAtPath(path).ok());
}

void FoldersTest::xdgDataHomeNamesTheFolder()
{
#ifdef Q_OS_MACOS
    QSKIP("the Application Support folder of macOS is fixed");
#else
    QTemporaryDir data;
    QVERIFY(data.isValid());
    // Declared outside the block so that the results outlast the changed environment.
    QString support, product;
    {
        RealUserFolders real;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        support = qm::folderPathForFolderType(FolderType::ApplicationSupport);
        product = qm::applicationSupportPathForName(u"Quillmere"_s);
    }
    // The variable names the support folder directly; only the product's name is added below it.
    QCOMPARE(support, data.path());
    QCOMPARE(product, data.filePath(u"Quillmere"_s));
    QVERIFY(qm::folderExistsAtPath(product));
#endif
}

void FoldersTest::withoutXdgDataHomeItIsTheHomeFolders()
{
#ifdef Q_OS_MACOS
    QSKIP("the Application Support folder of macOS is fixed");
#else
    // A fresh account may have no ~/.local/share yet: the folders above the product's are made too.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QString product;
    {
        RealUserFolders real;
        qputenv("HOME", home.path().toUtf8());
        // XDG_DATA_HOME takes precedence over HOME, so it has to be unset for the fallback to
        // .local/share to apply.
        qunsetenv("XDG_DATA_HOME");
        product = qm::applicationSupportPathForName(u"Quillmere"_s);
    }
    QCOMPARE(product, home.filePath(u".local/share/Quillmere"_s));
    QVERIFY(qm::folderExistsAtPath(product));
#endif
}

QM_TEST(FoldersTest)
#include "tst_folders.moc"
