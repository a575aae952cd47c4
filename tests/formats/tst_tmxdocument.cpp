/*
 * Checks the TMX reader and writer through byte arrays in memory. One test writes a memory of text
 * pairs and reads it back, another reads a hand-written file with the markup other tools add, and
 * the rest need a refusal, either of input that cannot be read or of text that cannot be written.
 * Results are checked for success before their value is used, and refusals are told apart by
 * failure kind or by what the message names.
 */
#include "tests/testsupport.h"

#include "formats/tmxdocument.h"

#include <QTest>

using namespace Qt::StringLiterals;

// TMX 1.4b as this program writes it and as other tools write it.
class TmxDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void textsSurviveARoundTrip();
    void readsWhatOtherToolsWrite();
    void refusesBadInput_data();
    void refusesBadInput();
    void refusesTextXmlCannotHold();
};

void TmxDocumentTest::textsSurviveARoundTrip()
{
    qm::TmxDocument memory;
    memory.sourceLanguage = u"en"_s;
    memory.toolName = u"Quillmere"_s;
    // Each pair holds something that XML or an escaping step could change. XML parsers turn a
    // literal CR or CRLF into LF, so the carriage returns come back only if written as character
    // references. The backslash followed by n must stay two characters, outer spaces and the tab
    // must not be trimmed, and ]]> may not stand unescaped in character data.
    const QList<QPair<QString, QString>> pairs = {
        {u"Say \"hi\""_s, u"Dis « salut »"_s},
        {u"C:\\path\\n"_s, u"C:\\chemin\\n"_s},
        {u"two\nlines\r\nand\r"_s, u"deux\nlignes\r\net\r"_s},
        {u"<b>bold</b> & <br/>"_s, u"<b>gras</b> & <br/>"_s},
        {u"  spaced  "_s, u"\ttab"_s},
        {u"Caf\u00e9 \U0001F600"_s, u"\u65e5\u672c\u8a9e ]]>"_s},
    };
    // The base text goes in first and the translation second; the checks below rely on that order.
    for (const auto &[base, translation] : pairs)
        memory.units.append(qm::TmxUnit{{{u"en"_s, base}, {u"fr"_s, translation}}});

    const qm::Result<QByteArray> written = qm::tmxData(memory);
    QVERIFY(written.ok());
    const QByteArray &bytes = *written;
    // Reading back alone would also pass if writer and reader shared a wrong attribute name, so
    // the names that other tools look for are checked in the bytes.
    QVERIFY(bytes.contains("srclang=\"en\""));
    QVERIFY(bytes.contains("xml:lang=\"fr\""));
    const qm::Result<qm::TmxDocument> read = qm::readTmx(bytes);
    // The message may be evaluated even when the check passes, so it asks for the failure only
    // when there is one.
    QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.failure().describe()));
    QCOMPARE(read->sourceLanguage, u"en"_s);
    // The sizes are compared before indexing: a failed QCOMPARE leaves the test, so the at calls
    // stay in range.
    QCOMPARE(read->units.size(), pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        QCOMPARE(read->units.at(i).variants.size(), 2);
        QCOMPARE(read->units.at(i).variants.at(0).language, u"en"_s);
        QCOMPARE(read->units.at(i).variants.at(0).text, pairs.at(i).first);
        QCOMPARE(read->units.at(i).variants.at(1).text, pairs.at(i).second);
    }
}

void TmxDocumentTest::readsWhatOtherToolsWrite()
{
    // Gathers a DOCTYPE naming an outside DTD, a comment, notes, a prop, inline codes, CDATA and a
    // lang attribute without the xml prefix. None of it may stop the reading, and the notes must
    // not leak into the texts.
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n<!-- exported -->\n"
                             "<tmx version=\"1.4\"><header creationtool=\"Other\" srclang=\"en-US\" datatype=\"PlainText\">"
                             "<note>about</note></header><body>"
                             "<tu tuid=\"1\"><prop type=\"x\">y</prop><tuv xml:lang=\"en-US\"><seg>Click <bpt i=\"1\">&lt;b&gt;</bpt>here"
                             "<ept i=\"1\">&lt;/b&gt;</ept></seg></tuv><tuv xml:lang=\"fr-FR\"><note>n</note>"
                             "<seg><![CDATA[Cliquez ]]><ph>&lt;br/&gt;</ph>ici</seg></tuv></tu>"
                             "<tu><tuv lang=\"en-US\"><seg>Old</seg></tuv></tu></body></tmx>";
    const qm::Result<qm::TmxDocument> read = qm::readTmx(bytes);
    QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.failure().describe()));
    QCOMPARE(read->sourceLanguage, u"en-US"_s);
    QCOMPARE(read->toolName, u"Other"_s);
    QCOMPARE(read->units.size(), 2);
    // Inline codes give their content in place: "Click ", then <b> from bpt, "here", and </b> from
    // ept.
    QCOMPARE(read->units.at(0).variants.at(0).text, u"Click <b>here</b>"_s);
    QCOMPARE(read->units.at(0).variants.at(1).language, u"fr-FR"_s);
    // The CDATA part, the content of ph and the plain text are joined into one string.
    QCOMPARE(read->units.at(0).variants.at(1).text, u"Cliquez <br/>ici"_s);
    // The second unit gives its language as plain lang, which is accepted like xml:lang.
    QCOMPARE(read->units.at(1).variants.at(0).language, u"en-US"_s);
}

void TmxDocumentTest::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qm::Failure::Kind>("kind");

    const QByteArray good = "<tmx version=\"1.4\"><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>a</seg></tuv>"
                            "</tu></body></tmx>";
    // Well-formed XML with another root element is Unsupported; the kind Malformed is for input
    // that is broken.
    QTest::newRow("XLIFF") << QByteArray("<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\"/>")
                           << qm::Failure::Kind::Unsupported;
    QTest::newRow("not XML") << QByteArray("en\tfr\nOpen\tOuvrir\n") << qm::Failure::Kind::Malformed;
    // The closing </body></tmx> is 13 characters, so dropping 12 leaves a lone < at the end.
    QTest::newRow("truncated") << good.first(good.size() - 12) << qm::Failure::Kind::Malformed;
    // The entity b stands for four times eight, only 32 characters, and is refused all the same.
    // The DOCTYPE itself is no reason, since the sample from another tool has one.
    QTest::newRow("entity expansion")
        << QByteArray("<!DOCTYPE tmx [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><tmx version=\"1.4\">"
                      "<body><tu><tuv xml:lang=\"en\"><seg>&b;</seg></tuv></tu></body></tmx>")
        << qm::Failure::Kind::LimitExceeded;
    QTest::newRow("unclosed seg") << QByteArray("<tmx><body><tu><tuv xml:lang=\"en\"><seg>a</tuv></tu></body></tmx>")
                                  << qm::Failure::Kind::Malformed;
}

void TmxDocumentTest::refusesBadInput()
{
    QFETCH(QByteArray, bytes);
    const qm::Result<qm::TmxDocument> read = qm::readTmx(bytes);
    QVERIFY(!read.ok());
    QTEST(read.failure().kind, "kind");
}

// A pair whose text XML cannot hold would not come back: the memory is refused, naming the pair.
void TmxDocumentTest::refusesTextXmlCannotHold()
{
    qm::TmxDocument memory;
    memory.sourceLanguage = u"en"_s;
    memory.units.append(qm::TmxUnit{{{u"en"_s, u"Open"_s}, {u"fr"_s, u"Ouvrir"_s}}});
    // U+0007 is not allowed in XML 1.0, not even as a character reference, so no way of escaping
    // could save this text. The good unit before it does not rescue the memory: the whole write
    // fails.
    memory.units.append(qm::TmxUnit{{{u"en"_s, u"Bell"_s}, {u"fr"_s, u"Cloche \x07"_s}}});
    const qm::Result<QByteArray> written = qm::tmxData(memory);
    QVERIFY(!written.ok());
    // The message has to name both the character and the base text of the pair, so that the user
    // can find the entry.
    QVERIFY2(written.failure().text.contains(u"U+0007"_s) && written.failure().text.contains(u"\"Bell\""_s),
             qPrintable(written.failure().text));
}

QM_TEST(TmxDocumentTest)
#include "tst_tmxdocument.moc"
