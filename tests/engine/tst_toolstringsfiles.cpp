#include "tests/testsupport.h"

#include "engine/toolstringsfiles.h"
#include "platform/files.h"
#include "tests/engine/readonlyfolder.h"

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
        QTest::newRow("hidden file") << u".xib"_s << u".xib"_s;
    }
    void nameWithoutExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(qm::nameWithoutExtension(name), expected);
    }

    void besideAWritableSource()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(u"MainMenu.xib"_s);
        qm::ToolStringsFiles files(source);
        QVERIFY(!files.isPrivate());
        const QString path = files.newPath(u"MainMenu__temp.strings"_s);
        QCOMPARE(path, dir.filePath(u"MainMenu__temp.strings"_s));
        QCOMPARE(files.argumentFor(path), u"MainMenu__temp.strings"_s);
    }

    // A file of the user's at a temporary name is neither overwritten nor removed.
    void takenNamesAreNeverUsed()
    {
        QTemporaryDir dir;
        QVERIFY(qm::writeFileAtomically(dir.filePath(u"MainMenu__temp.strings"_s), "mine"));
        QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), dir.filePath(u"MainMenu__temp-2.strings"_s)));
        QString chosen;
        {
            qm::ToolStringsFiles files(dir.filePath(u"MainMenu.xib"_s));
            chosen = files.newPath(u"MainMenu__temp.strings"_s);
            QCOMPARE(chosen, dir.filePath(u"MainMenu__temp-3.strings"_s));
            QCOMPARE(files.argumentFor(chosen), u"MainMenu__temp-3.strings"_s);
            QVERIFY(qm::writeFileAtomically(chosen, "tool's"));
        }
        QVERIFY(!QFileInfo::exists(chosen));
        QCOMPARE(*qm::readFile(dir.filePath(u"MainMenu__temp.strings"_s)), QByteArray("mine"));
        QVERIFY(QFileInfo(dir.filePath(u"MainMenu__temp-2.strings"_s)).isSymLink());
    }

    void removeAllRemovesOnlyWhatWasHandedOut()
    {
        QTemporaryDir dir;
        QVERIFY(qm::writeFileAtomically(dir.filePath(u"other.strings"_s), "x"));
        qm::ToolStringsFiles files(dir.filePath(u"MainMenu.xib"_s));
        const QString first = files.newPath(u"MainMenu__temp.strings"_s);
        QVERIFY(qm::writeFileAtomically(first, "x"));
        files.removeAll();
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QFileInfo::exists(dir.filePath(u"other.strings"_s)));
        // A name handed out again after the removal is the customary one once more.
        QCOMPARE(files.newPath(u"MainMenu__temp.strings"_s), first);
    }

    void privateFolderForAReadOnlySource()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"English.lproj"_s);
        QVERIFY(QDir().mkpath(folder));
        QString path;
        QString privateFolder;
        {
            ReadOnlyFolder readOnly(folder);
            if (!readOnly.isReadOnly())
                QSKIP("this process can write into any folder");
            qm::ToolStringsFiles files(folder + u"/MainMenu.xib"_s);
            QVERIFY(files.isPrivate());
            path = files.newPath(u"MainMenu__temp.strings"_s);
            QVERIFY(!path.isEmpty());
            privateFolder = QFileInfo(path).absolutePath();
            QVERIFY(privateFolder != folder);
            QCOMPARE(QFileInfo(path).fileName(), u"MainMenu__temp.strings"_s);
            QCOMPARE(files.argumentFor(path), path);
            QVERIFY(qm::writeFileAtomically(path, "x"));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(privateFolder));
        QCOMPARE(*qm::contentsOfFolderAtPath(folder), QStringList());
    }
};

QM_TEST(ToolStringsFilesTest)
#include "tst_toolstringsfiles.moc"
