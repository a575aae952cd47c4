/*
 * Checks the XLIFF writer and reader against each other and against input the writer did not
 * produce. One test builds a document in memory, writes it with xliffData and compares what
 * readXliff makes of the bytes. Others feed readXliff hand-written units, input it must refuse and
 * a catalog from the corpus, and the last one gives xliffData text it must refuse. Both functions
 * return a Result, so the tests check ok() before they use the value or the failure. The tests
 * share no state, so they can run in any order.
 */
#include "tests/testsupport.h"

#include "formats/xliffdocument.h"

#include <QTest>

using namespace Qt::StringLiterals;

// XLIFF 1.2 as this program writes it and as other tools and Xcode write it.
class XliffDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void textsSurviveARoundTrip();
    // Qt Test pairs a _data slot with its test by name and runs the test once per row. Rename both
    // together, or QFETCH finds no data.
    void readsWhatOtherToolsWrite_data();
    void readsWhatOtherToolsWrite();
    void refusesBadInput_data();
    void refusesBadInput();
    void readsXcodeCatalog();
    void refusesTextXmlCannotHold_data();
    void refusesTextXmlCannotHold();
};

namespace {

// The units go into the body unescaped, so a caller can pass CDATA, comments or deliberately
// broken markup. The tool-id in the header is the one readsWhatOtherToolsWrite() expects back.
QByteArray wrapped(const QByteArray &units)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\">\n"
           "<file original=\"Menu.strings\" source-language=\"en\" target-language=\"fr\" datatype=\"plaintext\">\n"
           "<header><tool tool-id=\"org.example.other\" tool-name=\"Other\"/><phase-group/></header>\n"
           "<body>"
           + units + "</body></file></xliff>\n";
}

} // namespace

void XliffDocumentTest::textsSurviveARoundTrip()
{
    qm::XliffDocument document;
    document.toolId = u"org.quillmere"_s;
    document.toolName = u"Quillmere"_s;
    document.toolVersion = u"1.0"_s;
    qm::XliffFile file;
    file.original = u"Contents/Resources/English.lproj/Menu.strings"_s;
    file.sourceLanguage = u"en"_s;
    file.targetLanguage = u"fr"_s;
    // An XML parser turns a literal \r\n or lone \r into \n, so this text comes back unchanged
    // only if the writer emits carriage returns as character references. The trailing space and
    // the double space catch any trimming or collapsing.
    const QString tricky = u"Say \"hi\" \\ to <b>you</b> & me\nnext line\r\nwindows\rmac\ttab  two spaces "_s;
    file.units.append({u"quote\"key"_s, tricky, tricky + u"!"_s, u"translated"_s, u"Class = \"NSMenuItem\";"_s});
    // The absent target must come back absent: std::nullopt does not compare equal to an optional
    // that holds an empty string.
    file.units.append({u"plain"_s, u"Open"_s, std::nullopt, QString(), QString()});
    // The target consists of two spaces, so a reader that drops whitespace-only text would fail
    // here.
    file.units.append({u"  spaced  "_s, u"  lead and trail  "_s, u"  "_s, u"needs-review-translation"_s, QString()});
    // Covers characters beyond U+FFFF, which QString stores as surrogate pairs, and the sequence
    // ]]>, which XML does not allow literally in character data. The note also carries a tab and a
    // line break.
    file.units.append({u"caf\u00e9 \U0001F600"_s, u"Caf\u00e9 \u65e5\u672c \U0001F600 \u00a0]]>"_s,
                       u"\U0001F1EB\U0001F1F7 \u00e9t\u00e9"_s, u"final"_s, u"tab\there, line\nthere"_s});
    document.files.append(file);

    const qm::Result<QByteArray> written = qm::xliffData(document);
    // QVERIFY returns from the test on failure, so the dereference below is reached only with a
    // value present.
    QVERIFY(written.ok());
    const QByteArray &bytes = *written;
    QVERIFY(bytes.contains("xmlns=\"urn:oasis:names:tc:xliff:document:1.2\""));
    QVERIFY(bytes.contains("xml:space=\"preserve\""));
    const qm::Result<qm::XliffDocument> read = qm::readXliff(bytes);
    // The conditional keeps failure() from being called on a result that succeeded.
    QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.failure().describe()));
    QCOMPARE(read->toolName, u"Quillmere"_s);
    QCOMPARE(read->files.size(), 1);
    const qm::XliffFile &back = read->files.front();
    QCOMPARE(back.original, file.original);
    QCOMPARE(back.targetLanguage, u"fr"_s);
    // The test did not set a datatype on the file, so this value comes from a default.
    QCOMPARE(back.datatype, u"plaintext"_s);
    // Equal sizes must be settled first, because the loop uses one index for both lists.
    QCOMPARE(back.units.size(), file.units.size());
    for (qsizetype i = 0; i < file.units.size(); ++i) {
        QCOMPARE(back.units.at(i).id, file.units.at(i).id);
        QCOMPARE(back.units.at(i).source, file.units.at(i).source);
        QCOMPARE(back.units.at(i).target, file.units.at(i).target);
        QCOMPARE(back.units.at(i).state, file.units.at(i).state);
        QCOMPARE(back.units.at(i).note, file.units.at(i).note);
    }
}

void XliffDocumentTest::readsWhatOtherToolsWrite_data()
{
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("state");

    // A missing state attribute is expected as an empty string.
    QTest::newRow("target without state")
        << QByteArray("<trans-unit id=\"k\"><source>Open</source><target>Ouvrir</target></trans-unit>")
        << u"Open"_s << u"Ouvrir"_s << QString();
    // The source comes from the source element, not from seg-source. The target joins both
    // segments and the space between them: "Ouvrir." + " " + "Maintenant.".
    QTest::newRow("mrk segments")
        << QByteArray("<trans-unit id=\"k\"><source>Open. Now.</source><seg-source><mrk mtype=\"seg\" mid=\"1\">Open.</mrk>"
                      "</seg-source><target state=\"final\"><mrk mtype=\"seg\" mid=\"1\">Ouvrir.</mrk> "
                      "<mrk mtype=\"seg\" mid=\"2\">Maintenant.</mrk></target></trans-unit>")
        << u"Open. Now."_s << u"Ouvrir. Maintenant."_s << u"final"_s;
    // The comment inside the target vanishes but the space before it stays, so "d " and the CDATA
    // text "<e>" give "d <e>".
    QTest::newRow("CDATA and comments")
        << QByteArray("<!-- a comment --><trans-unit id=\"k\"><source><![CDATA[a <b> & c]]></source><!-- x -->"
                      "<target state=\"signed-off\">d <!-- y --><![CDATA[<e>]]></target></trans-unit>")
        << u"a <b> & c"_s << u"d <e>"_s << u"signed-off"_s;
    // A g element contributes its text and an empty x element nothing. The unit must be found
    // inside a group, and the target within alt-trans must not replace the unit's own.
    QTest::newRow("inline codes and groups")
        << QByteArray("<group id=\"g\"><trans-unit id=\"k\"><source><g id=\"1\">Bold</g> %@<x id=\"2\"/></source>"
                      "<target state=\"translated\"><g id=\"1\">Gras</g> %@<x id=\"2\"/></target>"
                      "<alt-trans><target>Wrong</target></alt-trans></trans-unit></group>")
        << u"Bold %@"_s << u"Gras %@"_s << u"translated"_s;
    QTest::newRow("character references")
        << QByteArray("<trans-unit id=\"k\"><source>a&#10;b&amp;&lt;&quot;</source><target>&#x263A;</target></trans-unit>")
        << u"a\nb&<\""_s << u"\u263A"_s << QString();
}

void XliffDocumentTest::readsWhatOtherToolsWrite()
{
    QFETCH(QByteArray, units);
    const qm::Result<qm::XliffDocument> read = qm::readXliff(wrapped(units));
    QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.failure().describe()));
    QCOMPARE(read->toolId, u"org.example.other"_s);
    QCOMPARE(read->files.size(), 1);
    QCOMPARE(read->files.front().units.size(), 1);
    const qm::XliffUnit &unit = read->files.front().units.front();
    QCOMPARE(unit.id, u"k"_s);
    QTEST(unit.source, "source");
    // A missing target shows up as "(none)", which no row expects, so it cannot pass for an empty
    // one.
    QTEST(unit.target.value_or(u"(none)"_s), "target");
    QTEST(unit.state, "state");
}

void XliffDocumentTest::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qm::Failure::Kind>("kind");

    // A valid document, which later rows cut in half or double to make it malformed.
    const QByteArray good = wrapped("<trans-unit id=\"k\"><source>Open</source></trans-unit>");
    // Well-formed XML with a different root counts as Unsupported, not Malformed; the next row
    // expects the same for another XLIFF version.
    QTest::newRow("property list") << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>")
                                   << qm::Failure::Kind::Unsupported;
    QTest::newRow("XLIFF 2.0") << QByteArray("<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\"/>")
                               << qm::Failure::Kind::Unsupported;
    QTest::newRow("not XML") << QByteArray("\"Open\" = \"Ouvrir\";\n") << qm::Failure::Kind::Malformed;
    QTest::newRow("empty") << QByteArray() << qm::Failure::Kind::Malformed;
    QTest::newRow("truncated") << good.first(good.size() / 2) << qm::Failure::Kind::Malformed;
    QTest::newRow("mismatched tags") << wrapped("<trans-unit id=\"k\"><source>Open</target></trans-unit>")
                                     << qm::Failure::Kind::Malformed;
    // The reference stands for just 50 characters, five times ten, so the refusal must not depend
    // on a large expansion.
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>\n"
                      "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\"><file><body>"
                      "<trans-unit id=\"k\"><source>&b;</source></trans-unit></body></file></xliff>")
        << qm::Failure::Kind::LimitExceeded;
    // The entity is declared but not referenced: the declaration alone must be enough for a
    // refusal.
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                      "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\"/>")
        << qm::Failure::Kind::LimitExceeded;
    // Without a DOCTYPE this is a plain XML error, hence Malformed and not LimitExceeded.
    QTest::newRow("undeclared entity") << wrapped("<trans-unit id=\"k\"><source>&nope;</source></trans-unit>")
                                       << qm::Failure::Kind::Malformed;
    QTest::newRow("two roots") << good + good << qm::Failure::Kind::Malformed;
}

void XliffDocumentTest::refusesBadInput()
{
    QFETCH(QByteArray, bytes);
    const qm::Result<qm::XliffDocument> read = qm::readXliff(bytes);
    QVERIFY(!read.ok());
    QTEST(read.failure().kind, "kind");
    QVERIFY(!read.failure().text.isEmpty());
}

void XliffDocumentTest::readsXcodeCatalog()
{
    const QByteArray bytes = qmtest::bytesAt(qmtest::corpusPath(u"modern/stats-xcloc/en.xcloc/Localized Contents/en.xliff"_s));
    // Stops here if nothing was read, which would otherwise look like a parser failure.
    QVERIFY(!bytes.isEmpty());
    const qm::Result<qm::XliffDocument> read = qm::readXliff(bytes);
    QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.failure().describe()));
    QCOMPARE(read->toolName, u"Xcode"_s);
    QVERIFY(read->files.size() > 5);
    const qm::XliffFile &first = read->files.front();
    QCOMPARE(first.original, u"LaunchAtLogin/en.lproj/InfoPlist.strings"_s);
    QCOMPARE(first.targetLanguage, u"en"_s);
    QCOMPARE(first.units.front().id, u"CFBundleName"_s);
    QCOMPARE(first.units.front().note, u"Bundle name"_s);
    // QCOMPARE wants the same type on both sides, so the expected text is wrapped in an optional.
    QCOMPARE(first.units.front().target, std::optional<QString>(u"LaunchAtLogin"_s));
}

void XliffDocumentTest::refusesTextXmlCannotHold_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    // The code point as the failure text must spell it: U+ and four uppercase hex digits.
    QTest::addColumn<QString>("code");
    QTest::newRow("control character") << u"bell"_s << u"ring \x07 now"_s << u"U+0007"_s;
    QTest::newRow("in the id") << u"key\x01"_s << u"fine"_s << u"U+0001"_s;
    QTest::newRow("noncharacter") << u"odd"_s << u"a\uFFFEb"_s << u"U+FFFE"_s;
    QTest::newRow("half a surrogate pair") << u"half"_s << QString(u"x"_s + QChar(0xD83D) + u"y"_s) << u"U+D83D"_s;
    QTest::newRow("lone second half") << u"end"_s << QString(u"x"_s + QChar(0xDE00)) << u"U+DE00"_s;
}

// A text XML cannot hold would come back as something else, or not at all: the document is refused,
// naming the unit.
void XliffDocumentTest::refusesTextXmlCannotHold()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QString, code);
    qm::XliffDocument document;
    qm::XliffFile file;
    file.original = u"Menu.strings"_s;
    // A valid unit comes first, so the writer has to refuse the whole document even though part of
    // it could be written.
    file.units.append({u"before"_s, u"Open"_s, u"Ouvrir"_s, u"translated"_s, QString()});
    file.units.append({id, text, std::nullopt, QString(), QString()});
    document.files.append(file);
    const qm::Result<QByteArray> written = qm::xliffData(document);
    QVERIFY(!written.ok());
    QVERIFY2(written.failure().text.contains(code), qPrintable(written.failure().text));
    QVERIFY2(written.failure().text.contains(u"\"Menu.strings\""_s), qPrintable(written.failure().text));
}

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included here for its
// meta-object code to be compiled.
QM_TEST(XliffDocumentTest)
#include "tst_xliffdocument.moc"
