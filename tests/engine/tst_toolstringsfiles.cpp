/*
 * Checks how temporary strings files are named, placed and removed. Each test makes its own
 * ToolStringsFiles, asks newPath for paths and puts real files there with writeFileAtomically.
 * Removal is checked both through the end of the object's life and through removeAll. Qt Test
 * fills the table from the _data slot and then runs the slot of the same name once per row.
 */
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

    // Nothing goes beside the interface file, writable or not: a killed run would leave it there.
    void inAPrivateFolder()
    {
        QTemporaryDir dir;
        QString path;
        QString privateFolder;
        {
            // The inner block ends the object's life before the checks after it, so they see what
            // its destructor leaves behind.
            qm::ToolStringsFiles files;
            path = files.newPath(u"MainMenu__temp.strings"_s);
            QVERIFY(!path.isEmpty());
            privateFolder = QFileInfo(path).absolutePath();
            QVERIFY(privateFolder != dir.path());
            QCOMPARE(QFileInfo(path).fileName(), u"MainMenu__temp.strings"_s);
            QVERIFY(QFileInfo(path).isAbsolute());
            // Without a file really on disk, the check that it is gone afterwards would pass for
            // nothing.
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
        const QString first = files.newPath(u"MainMenu__temp.strings"_s);
        QVERIFY(qm::writeFileAtomically(first, "source's"));
        // The customary name is taken by now, so a number goes in before the extension. Reading
        // the first file afterwards shows that asking for a second path left its contents alone.
        const QString second = files.newPath(u"MainMenu__temp.strings"_s);
        QCOMPARE(QFileInfo(second).fileName(), u"MainMenu__temp-2.strings"_s);
        QCOMPARE(*qm::readFile(first), QByteArray("source's"));
    }

    void removeAllRemovesOnlyWhatWasHandedOut()
    {
        qm::ToolStringsFiles files;
        const QString first = files.newPath(u"MainMenu__temp.strings"_s);
        // A file in the same private folder that newPath did not return; removeAll has to leave
        // it, and with it the folder.
        const QString other = QFileInfo(first).dir().filePath(u"other.strings"_s);
        QVERIFY(qm::writeFileAtomically(other, "x"));
        QVERIFY(qm::writeFileAtomically(first, "x"));
        files.removeAll();
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QFileInfo::exists(other));
        // A name handed out again after the removal is the customary one once more.
        QCOMPARE(files.newPath(u"MainMenu__temp.strings"_s), first);
    }
};

QM_TEST(ToolStringsFilesTest)
#include "tst_toolstringsfiles.moc"
