/*
 * Checks how an interface tool's path is chosen: a configured path comes first, then an executable
 * of the tool's name in the platform folder, then that name in the program folder. One data-driven
 * test walks this order for both tools, and a second covers a platform file that lacks execute
 * permission. The platform folder is a temporary one, so tools installed on the machine cannot
 * change the result.
 */
#include "platform/interfacetoolpath.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class InterfaceToolPathTest : public QObject {
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("platformToolExists");
        QTest::addColumn<QString>("expected"); // "platform/x", "program/x" or a literal path
        // The platform tool exists in this row too, which proves precedence. Nothing here creates
        // /opt/ib, so a configured path has to come back unchecked.
        QTest::newRow("configured ibtool wins") << int(qm::InterfaceTool::Ibtool) << u"/opt/ib"_s << true << u"/opt/ib"_s;
        QTest::newRow("configured nibtool wins") << int(qm::InterfaceTool::Nibtool) << u"/opt/nib"_s << true << u"/opt/nib"_s;
        QTest::newRow("platform ibtool") << int(qm::InterfaceTool::Ibtool) << QString() << true << u"platform/ibtool"_s;
        QTest::newRow("platform nibtool") << int(qm::InterfaceTool::Nibtool) << QString() << true << u"platform/nibtool"_s;
        QTest::newRow("stand-in ibtool") << int(qm::InterfaceTool::Ibtool) << QString() << false << u"program/ibtool"_s;
        QTest::newRow("stand-in nibtool") << int(qm::InterfaceTool::Nibtool) << QString() << false << u"program/nibtool"_s;
    }

    void choice()
    {
        QFETCH(int, tool);
        QFETCH(QString, configured);
        QFETCH(bool, platformToolExists);
        QFETCH(QString, expected);
        QTemporaryDir work;
        const QString platform = work.filePath(u"platform"_s);
        const QString program = work.filePath(u"program"_s);
        // The program folder is not made, so the last choice must be returned without looking for
        // its file.
        QVERIFY(QDir().mkpath(platform));
        const QString name = tool == int(qm::InterfaceTool::Ibtool) ? u"ibtool"_s : u"nibtool"_s;
        if (platformToolExists) {
            QFile file(platform + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        }
        const QString path = qm::interfaceToolPath(qm::InterfaceTool(tool), configured, program, platform);
        // An expected /opt/ib is compared as it stands, while platform/ibtool is first resolved
        // inside this run's temporary folder.
        QCOMPARE(path, expected.startsWith(u'/') ? expected : work.filePath(expected));
    }

    // A file of that name that cannot be run is not the platform's tool.
    void platformFileNotExecutable()
    {
        QTemporaryDir work;
        QFile file(work.filePath(u"ibtool"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(qm::interfaceToolPath(qm::InterfaceTool::Ibtool, QString(), u"/app/bin"_s, work.path()), u"/app/bin/ibtool"_s);
    }
};

QM_TEST(InterfaceToolPathTest)
#include "tst_interfacetoolpath.moc"
