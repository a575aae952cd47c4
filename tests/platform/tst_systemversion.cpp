/*
 * Checks how system versions are encoded as Gestalt numbers, read from text and overridden.
 * Versions become plain integers, so the choice between older and newer tools is one comparison
 * with 0x104F. The tests go from the encoding through text parsing to the override, which is given
 * first as a value and then through user defaults in a temporary file. An override that cannot be
 * read gives way to the running version.
 */
#include "tests/testsupport.h"

#include "platform/systemversion.h"
#include "platform/userdefaults.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class SystemVersionTest : public QObject {
    Q_OBJECT
private slots:
    void gestaltForm_data();
    void gestaltForm();
    void fromText_data();
    void fromText();
    void runningVersionChoosesTheNewerTool();
    void overrideWinsWhenItReads_data();
    void overrideWinsWhenItReads();
    void userDefaultOverrides();
};

// The decimal digits of the major version fill the two upper hex digits, then minor and bug fix
// take one each: 10.5.8 becomes 0x1058, and 14.0 becomes 0x1400, not 0x0E00.
void SystemVersionTest::gestaltForm_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("bugFix");
    QTest::addColumn<int>("version");
    QTest::newRow("10.5.8") << 10 << 5 << 8 << 0x1058;
    // A part above 9 is held at 9 and does not carry, so 10.4.11 gives the same number as 10.4.9
    // and stays below 10.5, which is 0x1050.
    QTest::newRow("10.4.11: bug fix capped") << 10 << 4 << 11 << 0x1049;
    QTest::newRow("10.15.7: minor capped") << 10 << 15 << 7 << 0x1097;
    QTest::newRow("9.2.2") << 9 << 2 << 2 << 0x0922;
    QTest::newRow("14.0") << 14 << 0 << 0 << 0x1400;
}

void SystemVersionTest::gestaltForm()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, bugFix);
    QFETCH(int, version);
    QCOMPARE(qm::gestaltSystemVersion(major, minor, bugFix), version);
}

void SystemVersionTest::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("version");
    const std::optional<int> none;
    QTest::newRow("10.4.11") << u"10.4.11"_s << std::optional(0x1049);
    QTest::newRow("10.5") << u"10.5"_s << std::optional(0x1050);
    // Parts left out count as 0, so 10 alone reads as 10.0.0.
    QTest::newRow("10") << u"10"_s << std::optional(0x1000);
    QTest::newRow("10.10.3") << u"10.10.3"_s << std::optional(0x1093);
    QTest::newRow("spaces around") << u" 10.4.9 "_s << std::optional(0x1049);
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("word") << u"Tiger"_s << none;
    QTest::newRow("four parts") << u"10.4.11.1"_s << none;
    QTest::newRow("empty part") << u"10..4"_s << none;
    QTest::newRow("sign") << u"+10.4"_s << none;
    QTest::newRow("negative") << u"10.-4"_s << none;
    QTest::newRow("major 0") << u"0.4"_s << none;
    // Too large for a 32-bit int. It is refused, not capped at 9 like the 10 in 10.10.3.
    QTest::newRow("huge") << u"10.99999999999"_s << none;
    // 4169 is 0x1049 in decimal. Text is read as a dotted version and not as an encoded number, so
    // it is refused.
    QTest::newRow("a Gestalt number") << u"4169"_s << none;
}

void SystemVersionTest::fromText()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int>, version);
    QCOMPARE(qm::systemVersionFromText(text), version);
}

void SystemVersionTest::runningVersionChoosesTheNewerTool()
{
    // The design's test: the newer tool when the answer is past 0x104F.
    QVERIFY(qm::runningSystemVersion() > 0x104F);
#ifndef Q_OS_MACOS
    // Away from macOS the answer is fixed at the number for 10.6.8.
    QCOMPARE(qm::runningSystemVersion(), 0x1068);
#endif
}

void SystemVersionTest::overrideWinsWhenItReads_data()
{
    QTest::addColumn<std::optional<QString>>("overrideText");
    QTest::addColumn<int>("version");
    // The expected value is asked from the machine, so the row holds on whichever system runs the
    // test.
    QTest::newRow("no override") << std::optional<QString>() << qm::runningSystemVersion();
    QTest::newRow("Tiger") << std::optional(u"10.4.11"_s) << 0x1049;
    QTest::newRow("Leopard") << std::optional(u"10.5"_s) << 0x1050;
    QTest::newRow("unreadable override") << std::optional(u"latest"_s) << qm::runningSystemVersion();
}

void SystemVersionTest::overrideWinsWhenItReads()
{
    QFETCH(std::optional<QString>, overrideText);
    QFETCH(int, version);
    QCOMPARE(qm::systemVersion(overrideText), version);
}

void SystemVersionTest::userDefaultOverrides()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    qm::UserDefaults defaults(folder.filePath(u"defaults.ini"_s));
    QCOMPARE(qm::systemVersion(defaults), qm::runningSystemVersion());

    defaults.setValue(qm::settings::systemVersion, u"10.4.11"_s);
    // The new value counts at the next call on the same object, so no earlier answer may be
    // cached. 0x1049 is not past 0x104F, which selects the older tool.
    QCOMPARE(qm::systemVersion(defaults), 0x1049);
    QVERIFY(qm::systemVersion(defaults) <= 0x104F);
}

QM_TEST(SystemVersionTest)
#include "tst_systemversion.moc"
