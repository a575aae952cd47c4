#include "tests/testsupport.h"

#include "engine/toolstringsfiles.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class ToolStringsFilesTest : public QObject {
    Q_OBJECT
private slots:
    void nameWithoutExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nib") << u"MainMenu.nib"_s << u"MainMenu"_s;
        QTest::newRow("last extension only") << u"a.b.xib"_s << u"a.b"_s;
        QTest::newRow("no extension") << u"MainMenu"_s << u"MainMenu"_s;
        // A dot at the very start begins the name and not an extension, so .xib keeps its whole
        // name.
        QTest::newRow("hidden file") << u".xib"_s << u".xib"_s;
    }
    void nameWithoutExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(qm::nameWithoutExtension(name), expected);
    }

    // Nothing goes beside the interface file, writable or not: a killed run would leave it there. The
    // private folder is named as ours, so that one a killed run left is known for a leftover.
    void inAPrivateFolder()
    {
        QTemporaryDir dir;
        QString path;
        QString privateFolder;
        {
            qm::ToolStringsFiles files;
            path = files.newPath();
            QVERIFY(!path.isEmpty());
            privateFolder = QFileInfo(path).absolutePath();
            QVERIFY(privateFolder != dir.path());
            QVERIFY(QFileInfo(privateFolder).fileName().startsWith(qm::temporaryNamePrefix()));
            QCOMPARE(QFileInfo(path).fileName(), u"1.strings"_s);
            QVERIFY(QFileInfo(path).isAbsolute());
            QVERIFY(qm::writeFileAtomically(path, "x"));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(privateFolder));
        QCOMPARE(*qm::contentsOfFolderAtPath(dir.path()), QStringList());
    }

    // One set of files for a source and its previous version: a name handed out is not handed out again.
    void namesAreNeverHandedOutTwice()
    {
        qm::ToolStringsFiles files;
        const QString first = files.newPath();
        QVERIFY(qm::writeFileAtomically(first, "source's"));
        const QString second = files.newPath();
        QCOMPARE(QFileInfo(second).fileName(), u"2.strings"_s);
        QCOMPARE(QFileInfo(second).absolutePath(), QFileInfo(first).absolutePath());
        QCOMPARE(*qm::readFile(first), QByteArray("source's"));
    }

    void removeAllRemovesOnlyWhatWasHandedOut()
    {
        qm::ToolStringsFiles files;
        const QString first = files.newPath();
        const QString other = QFileInfo(first).dir().filePath(u"other.strings"_s);
        QVERIFY(qm::writeFileAtomically(other, "x"));
        QVERIFY(qm::writeFileAtomically(first, "x"));
        files.removeAll();
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QFileInfo::exists(other));
        // Paths handed out after the removal are in the same folder.
        QCOMPARE(QFileInfo(files.newPath()).absolutePath(), QFileInfo(first).absolutePath());
    }
};

QM_TEST(ToolStringsFilesTest)
#include "tst_toolstringsfiles.moc"
