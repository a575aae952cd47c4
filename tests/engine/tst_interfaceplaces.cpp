#include "tests/testsupport.h"

#include "engine/interfaceplaces.h"
#include "platform/files.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Where the translator is told an interface object sits, on the example's menu and window and on
// real files of shipped applications.
class InterfacePlacesTest : public QObject {
    Q_OBJECT
private slots:
    void placesInRealFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("objectId");
        QTest::addColumn<QString>("place");
        const QString example = QStringLiteral(QM_SOURCE_DIR "/examples/Sample.app/Contents/Resources/English.lproj/MainMenu.xib");
        QTest::newRow("menu item") << example << u"73"_s << u"Main Menu > File > Close"_s;
        QTest::newRow("application menu item") << example << u"58"_s << u"Main Menu > Sample > About Sample"_s;
        QTest::newRow("submenu") << example << u"81"_s << u"Main Menu > File"_s;
        QTest::newRow("menu bar item") << example << u"83"_s << u"Main Menu > File"_s;
        QTest::newRow("main menu") << example << u"29"_s << u"Main Menu"_s;
        QTest::newRow("button cell in a window") << example << u"411"_s << u"Welcome > NSButton"_s;
        QTest::newRow("text field cell in a window") << example << u"401"_s << u"Welcome > NSTextField"_s;
        QTest::newRow("window") << example << u"371"_s << u"NSWindow"_s;
        const QString storyboard = qmtest::corpusPath(u"modern/rectangle-storyboard/Base.lproj/Main.storyboard"_s);
        QTest::newRow("storyboard menu item") << storyboard << u"DVo-aG-piG"_s << u"Main Menu > File > Close"_s;
        const QString view = qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s);
        QTest::newRow("cell in a top-level view") << view << u"ewU-JH-fMC"_s << u"NSView > NSTextField"_s;
        QTest::newRow("pop-up button's item") << view << u"oVW-ee-uJT"_s << u"NSView > NSPopUpButton > Every 5 minutes"_s;
    }
    void placesInRealFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, objectId);
        const qm::Result<QByteArray> bytes = qm::readFile(path);
        QVERIFY(bytes.ok());
        const QHash<QString, QString> places = qm::interfaceObjectPlaces(*bytes);
        QTEST(places.value(objectId), "place");
    }

    // Nothing is made up for what is not an interface document.
    void noPlacesOutsideADocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("archive form") << QByteArray("<archive type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\"><data>"
                                                    "<object class=\"NSMenuItem\" id=\"1\"/></data></archive>");
        QTest::newRow("not well-formed") << QByteArray("<document><objects><menu id=\"1\" title=\"A\"></objects>");
        QTest::newRow("not XML") << QByteArray("bplist00\x01\x02", 10);
        QTest::newRow("empty") << QByteArray();
    }
    void noPlacesOutsideADocument()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(qm::interfaceObjectPlaces(bytes).isEmpty());
    }
};

QM_TEST(InterfacePlacesTest)
#include "tst_interfaceplaces.moc"
