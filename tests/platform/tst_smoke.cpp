/*
 * Checks that the strings corpus is a folder at the path the test support code gives.
 */
#include "tests/testsupport.h"

#include <QFileInfo>
#include <QTest>

class BuildSmokeTest : public QObject {
    Q_OBJECT
private slots:
    void corpusIsBesideTheProject() { QVERIFY(QFileInfo(qmtest::corpusPath(QStringLiteral("strings"))).isDir()); }
};

QM_TEST(BuildSmokeTest)
#include "tst_smoke.moc"
