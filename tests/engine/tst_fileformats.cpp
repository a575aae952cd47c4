#include "engine/fileformat.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The one table of formats decides which files of a language folder are sources, for adding a
// bundle and for the dictionary's application import alike.
class FileFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void everyExtensionOfTheTableIsASource()
    {
        for (const qm::FileFormat *format : qm::knownFormats()) {
            for (const QString &extension : format->extensions())
                QVERIFY2(qm::isSourceFileName(u"Main."_s + extension), qPrintable(extension));
        }
    }

    void sourceFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("source");
        QTest::newRow("string table") << u"Localizable.strings"_s << true;
        QTest::newRow("interface file") << u"MainMenu.xib"_s << true;
        QTest::newRow("property list") << u"Info.plist"_s << true;
        QTest::newRow("dots in the name") << u"a.b.nib"_s << true;
        QTest::newRow("interface backup") << u"MainMenu~.nib"_s << false;
        QTest::newRow("other kind") << u"Notes.txt"_s << false;
        QTest::newRow("letter case differs") << u"Upper.STRINGS"_s << false;
        QTest::newRow("no extension") << u"strings"_s << false;
        QTest::newRow("a side file of a write") << u".qmtmp-1x2y3z.strings"_s << false;
        QTest::newRow("ibtool's strings file") << u"MainMenu__temp.strings"_s << false;
        QTest::newRow("nibtool's strings file, numbered") << u"MainMenu--temp-2.strings"_s << false;
        QTest::newRow("temp as a word of the name") << u"Template.strings"_s << true;
    }
    void sourceFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, source);
        QCOMPARE(qm::isSourceFileName(name), source);
    }
};

QM_TEST(FileFormatsTest)
#include "tst_fileformats.moc"
