#include "platform/files.h"
#include "tests/testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kPython = u"/usr/bin/python3"_s;

// translate-toolkit's own TMX reader: every unit's source and target, as JSON.
const QString kReadMemory = uR"(
import sys, json
from translate.storage import tmx
store = tmx.tmxfile.parsefile(open(sys.argv[1], 'rb'))
print(json.dumps([[unit.source, unit.target] for unit in store.units]))
)"_s;

// Pairs with what a memory must carry exactly: quotes, backslashes, line breaks, markup.
const QList<QPair<QString, QString>> kPairs = {
    {u"Say \"hi\""_s, u"Dis « salut »"_s},
    {u"C:\\Users\\%@"_s, u"C:\\Utilisateurs\\%@"_s},
    {u"two\nlines"_s, u"deux\nlignes"_s},
    {u"<b>Bold</b> & <i>more</i>"_s, u"<b>Gras</b> & <i>plus</i>"_s},
};

// Escapes a text for use between quotes; the result serves both the strings table and the PO file.
QString escaped(const QString &text)
{
    // Backslashes have to be doubled first. Done last, the step would also double those just added
    // for quotes and line breaks: a quote would become two backslashes and a bare quote, which
    // ends the string early.
    return QString(text).replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s).replace(u"\n"_s, u"\\n"_s);
}

} // namespace

// quillmere-cli dict export and import of TMX, with translate-toolkit on the other side.
class TmxCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void exportIsReadByTranslateToolkit();
    void memoryOfTranslateToolkitIsImported();
    void badMemoryLeavesTheDictionaryAlone_data();
    void badMemoryLeavesTheDictionaryAlone();

private:
    qmtest::CliRun run(const QStringList &arguments) const
    {
        return qmtest::runCli(QStringList{u"dict"_s} + arguments, m_dir->path());
    }
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // Where an import for English and French ends up, below the folder that run() passes on.
    QString dictionary() const { return path(u"data/Quillmere/English-French.strings"_s); }
    // Reads the dictionary back through the tool itself. The exit code is not looked at; output
    // that is not a JSON array gives an empty array, which fails the callers' size checks.
    QJsonArray shownPairs() const
    {
        return QJsonDocument::fromJson(run({u"show"_s, u"English"_s, u"French"_s, u"--json"_s}).out.toUtf8()).array();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TmxCommandsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TmxCommandsTest::exportIsReadByTranslateToolkit()
{
    QString strings;
    // Both texts go in with one arg() call, which replaces the two markers in a single pass.
    // Chained calls would also search the first text for markers.
    for (const auto &[base, translation] : kPairs)
        strings += u"\"%1\" = \"%2\";\n"_s.arg(escaped(base), escaped(translation));
    QVERIFY(qm::writeFileAtomically(path(u"Pairs.strings"_s), strings.toUtf8()).ok());
    QCOMPARE(run({u"import"_s, u"English"_s, u"French"_s, path(u"Pairs.strings"_s)}).exitCode, 0);
    QCOMPARE(shownPairs().size(), kPairs.size());

    const QString memory = path(u"English-French.tmx"_s);
    const qmtest::CliRun exported = run({u"export"_s, u"English"_s, u"French"_s, memory});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    // The number is the size of kPairs written out, so a pair added there has to be counted here
    // and in the import test too.
    QVERIFY(exported.out.startsWith(u"exported 4 pairs"_s));
    // The header carries the language code, derived from the name English on the command line.
    QVERIFY(qmtest::bytesAt(memory).contains("srclang=\"en\""));

    const qmtest::CliRun read = qmtest::runProgram(kPython, {u"-c"_s, kReadMemory, memory}, QProcessEnvironment::systemEnvironment());
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QJsonArray units = QJsonDocument::fromJson(read.out.toUtf8()).array();
    QCOMPARE(units.size(), kPairs.size());
    // Units are compared by position, so the export has to keep the order of the pairs as well as
    // their texts.
    for (qsizetype i = 0; i < kPairs.size(); ++i) {
        QCOMPARE(units.at(i).toArray().at(0).toString(), kPairs.at(i).first);
        QCOMPARE(units.at(i).toArray().at(1).toString(), kPairs.at(i).second);
    }
}

void TmxCommandsTest::memoryOfTranslateToolkitIsImported()
{
    // The entry with the empty msgid is the PO header. It declares UTF-8, which the texts with
    // French quotation marks need.
    QString po = u"msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"_s;
    for (const auto &[base, translation] : kPairs)
        po += u"msgid \"%1\"\nmsgstr \"%2\"\n\n"_s.arg(escaped(base), escaped(translation));
    QVERIFY(qm::writeFileAtomically(path(u"pairs.po"_s), po.toUtf8()).ok());
    // Its memory names the target with a region and declares its DTD.
    const qmtest::CliRun made = qmtest::runProgram(u"/usr/bin/po2tmx"_s, {u"-l"_s, u"fr-FR"_s, path(u"pairs.po"_s), path(u"pairs.tmx"_s)},
                                                   QProcessEnvironment::systemEnvironment());
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    // Makes sure the memory really names a region; otherwise the import below would not show that
    // fr-FR is accepted for French.
    QVERIFY(qmtest::bytesAt(path(u"pairs.tmx"_s)).contains("xml:lang=\"fr-FR\""));

    const qmtest::CliRun imported = run({u"import"_s, u"English"_s, u"French"_s, path(u"pairs.tmx"_s)});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    QVERIFY2(imported.out.startsWith(u"added 4 pairs"_s), qPrintable(imported.out));
    const QJsonArray pairs = shownPairs();
    QCOMPARE(pairs.size(), kPairs.size());
    for (qsizetype i = 0; i < kPairs.size(); ++i)
        QCOMPARE(pairs.at(i).toObject(), (QJsonObject{{u"key"_s, kPairs.at(i).first}, {u"value"_s, kPairs.at(i).second}}));
}

void TmxCommandsTest::badMemoryLeavesTheDictionaryAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray good = "<tmx version=\"1.4\"><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>Open</seg></tuv>"
                            "<tuv xml:lang=\"fr\"><seg>Ouvrir</seg></tuv></tu></body></tmx>";
    QTest::newRow("not TMX") << QByteArray("<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\"/>")
                             << u"not a TMX document"_s;
    QTest::newRow("other languages") << QByteArray(good).replace("\"fr\"", "\"de\"") << u"no texts in \"fr\""_s;
    QTest::newRow("two regions of the target")
        << QByteArray(good).replace("</tu></body>",
                                    "</tu><tu><tuv xml:lang=\"en\"><seg>Close</seg></tuv><tuv xml:lang=\"fr-CA\"><seg>Fermer</seg>"
                                    "</tuv></tu></body>")
               .replace("xml:lang=\"fr\"", "xml:lang=\"fr-FR\"")
        << u"no texts in \"fr\""_s;
    QTest::newRow("truncated") << good.first(good.size() - 20) << u"truncated"_s;
    QTest::newRow("malformed") << QByteArray(good).replace("</seg></tuv></tu>", "</tuv></seg></tu>") << u"malformed XML"_s;
    QTest::newRow("entity expansion")
        << QByteArray("<!DOCTYPE tmx [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>") + QByteArray(good).replace("Ouvrir", "&b;")
        << u"entity"_s;
    QTest::newRow("500 MB") << QByteArray() << u"larger than"_s;
}

void TmxCommandsTest::badMemoryLeavesTheDictionaryAlone()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QVERIFY(qm::writeFileAtomically(path(u"Existing.strings"_s), "\"Save\" = \"Enregistrer\";\n").ok());
    QCOMPARE(run({u"import"_s, u"English"_s, u"French"_s, path(u"Existing.strings"_s)}).exitCode, 0);
    const QByteArray before = qmtest::bytesAt(dictionary());
    QVERIFY(!before.isEmpty());

    if (bytes.isEmpty()) {
        // Sparse: the size is there without the disk space.
        QFile big(path(u"bad.tmx"_s));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(500ll * 1024 * 1024));
    } else {
        QVERIFY(qm::writeFileAtomically(path(u"bad.tmx"_s), bytes).ok());
    }
    const qmtest::CliRun imported = run({u"import"_s, u"English"_s, u"French"_s, path(u"bad.tmx"_s)});
    QCOMPARE(imported.exitCode, 1);
    QVERIFY2(imported.err.contains(message), qPrintable(imported.err));
    QCOMPARE(qmtest::bytesAt(dictionary()), before);
}

QM_TEST(TmxCommandsTest)
#include "tst_tmxcommands.moc"
