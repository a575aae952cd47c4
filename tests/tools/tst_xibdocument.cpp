#include "tests/testsupport.h"
#include "tools/xibdocument.h"
#include "tools/xibwriter.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray xib(const QString &objects)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"3.0\">\n"
            "    <objects>\n"_s
            + objects + u"\n    </objects>\n</document>\n"_s)
        .toUtf8();
}

QString summary(const QByteArray &bytes)
{
    const qm::Result<qm::XibDocument> document = qm::readXib(bytes);
    if (!document)
        return u"failed: "_s + document.failure().describe();
    QStringList lines;
    for (const qm::XibText &t : document->texts)
        lines.append(t.className + u' ' + t.key() + u" = "_s + t.value + u" | "_s + t.nibClassName + u' ' + t.nibObjectId
                     + u' ' + t.nibProperty + (t.nibHasLabel ? u" labelled"_s : QString()));
    return lines.join(u'\n');
}

} // namespace

class XibDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("expected");
        QTest::newRow("menu item, separator") << u"<menuItem title=\"Quit\" keyEquivalent=\"q\" id=\"136\"/><menuItem isSeparatorItem=\"YES\" id=\"7\"/>"_s
                                              << u"NSMenuItem 136.title = Quit | NSMenuItem 136 title"_s;
        QTest::newRow("tool tip on control, title on cell")
            << u"<textField toolTip=\"Select\" id=\"kM0\" customClass=\"ClickField\"><textFieldCell key=\"cell\" title=\"Server:\" id=\"uTl\"/></textField>"_s
            << u"NSTextField kM0.ibShadowedToolTip = Select | ClickField kM0 ibShadowedToolTip labelled\n"
               "NSTextFieldCell uTl.title = Server: | ClickField kM0 title labelled"_s;
        QTest::newRow("table column header") << u"<tableColumn id=\"19\"><tableHeaderCell key=\"headerCell\" title=\"Name\"/></tableColumn>"_s
                                             << u"NSTableColumn 19.headerCell.title = Name | NSTableColumn 19 title"_s;
        QTest::newRow("string child with line break") << u"<textFieldCell key=\"cell\" id=\"159\"><string key=\"title\">Mark:\n</string></textFieldCell>"_s
                                                      << u"NSTextFieldCell 159.title = Mark:\n | NSTextFieldCell 159 title labelled"_s;
        QTest::newRow("base64 with stray character") << u"<buttonCell id=\"3\"><string key=\"title\" base64-UTF8=\"YES\">\nQUJDA\n</string></buttonCell>"_s
                                                     << u"NSButtonCell 3.title = ABC | NSButtonCell 3 title labelled"_s;
        QTest::newRow("empty and missing values") << u"<box title=\"\" id=\"1\"/><textFieldCell id=\"2\"/><toolbarItem reference=\"x\"/>"_s << QString();
        QTest::newRow("entities") << u"<window title=\"&quot;A&quot; &amp; &lt;B&gt; &#233;\" id=\"5\" customClass=\"NSPanel\"/>"_s
                                  << u"NSWindow 5.title = \"A\" & <B> é | NSPanel 5 title labelled"_s;
        QTest::newRow("pop-up cell title not emitted") << u"<popUpButtonCell key=\"cell\" title=\"Item\" id=\"8\"/>"_s << QString();
        QTest::newRow("not an interface file") << u"x"_s << u"failed"_s;
    }

    void texts()
    {
        QFETCH(QString, objects);
        QFETCH(QString, expected);
        const QByteArray bytes = objects == u"x" ? QByteArray("<?xml version=\"1.0\"?><plist/>") : xib(objects);
        const QString actual = summary(bytes);
        if (expected == u"failed")
            QVERIFY(actual.startsWith(u"failed"_s));
        else
            QCOMPARE(actual, expected);
    }

    // A self-closing element whose title gains a line break becomes an element with a <string> child.
    void formChanges()
    {
        const QByteArray source = xib(u"        <menuItem title=\"Quit\" id=\"1\"/>\n        <menuItem id=\"2\">\n"
                                      "            <string key=\"title\">A\nB</string>\n        </menuItem>"_s);
        const qm::Result<qm::XibDocument> document = qm::readXib(source);
        QVERIFY(document);
        const QByteArray written = qm::xibLocalizedByKey(*document, {{u"1.title"_s, u"Ende\nneu"_s}, {u"2.title"_s, u"AB"_s}});
        QCOMPARE(written, xib(u"        <menuItem id=\"1\">\n            <string key=\"title\">Ende\nneu</string>\n        </menuItem>\n"
                              "        <menuItem id=\"2\" title=\"AB\">\n        </menuItem>"_s));
        QCOMPARE(qm::xibLocalizedByKey(*document, {{u"1.title"_s, u"Quit"_s}, {u"9.title"_s, u"x"_s}, {u"plain"_s, u"y"_s}}),
                 source);
    }
};

QM_TEST(XibDocumentTest)
#include "tst_xibdocument.moc"
