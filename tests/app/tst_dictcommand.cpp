/*
 * Plants dictionaries and source files in a temporary folder, runs quillmere-cli dict on it and
 * compares the exit status, the printed text and the bytes of the dictionary file. The rows tell
 * three outcomes apart: 0 when the work was done, 1 when a file could not be used, 2 when the
 * command line was wrong. init() replaces the folder before each row, so a dictionary exists only
 * where the test wrote or imported one.
 */
#include "tests/testsupport.h"

#include "platform/files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// quillmere-cli dict, run as the user runs it, on an Application Support folder of its own.
class DictCommandTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void path();
    void importThenShow();
    void showSearches();
    void unparsableDictionaryIsLeftAlone();
    void importNamesWhatItCannotImport_data();
    void importNamesWhatItCannotImport();
    void badArguments_data();
    void badArguments();

private:
    using Run = qmtest::CliRun;
    Run run(const QStringList &arguments) const { return qmtest::runCli(QStringList{u"dict"_s} + arguments, m_dir->path()); }
    QString dictionary(const QString &name) const { return m_dir->filePath(u"data/Quillmere/"_s + name); }
    // Makes the missing folders and gives the full path, or an empty string when the file could
    // not be written, which is why callers check isEmpty().
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return qm::writeFileAtomically(path, bytes).ok() ? path : QString();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void DictCommandTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void DictCommandTest::path()
{
    const Run byKey = run({u"path"_s, u"English"_s, u"Japanese"_s});
    QCOMPARE(byKey.exitCode, 0);
    QCOMPARE(byKey.out, dictionary(u"English-Japanese.strings"_s) + u'\n');
    // A language can be given by name, number or abbreviation: "1" has to lead to English and "ja"
    // to Japanese, so both commands print the same path.
    const Run byNumberAndAbbreviation = run({u"path"_s, u"1"_s, u"ja"_s});
    QCOMPARE(byNumberAndAbbreviation.out, byKey.out);
}

void DictCommandTest::importThenShow()
{
    const QString strings = write(u"Localizable.strings"_s, "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n");
    const QString glossary = write(u"Glossary.ad"_s, "<TranslationSet><base loc=\"en\">Close</base>"
                                                     "<tran loc=\"fr\">Fermer</tran></TranslationSet>");
    const QString app = m_dir->filePath(u"Sample.app"_s);
    // The two Menu.strings files are matched by their key: "q" is "Quit" in one and "Quitter" in
    // the other, which gives the pair "Quit" = "Quitter". The key "q" itself does not get into the
    // dictionary. In Localizable.strings, by contrast, the key is already the English text.
    QVERIFY(!write(u"Sample.app/Contents/Resources/English.lproj/Menu.strings"_s, "\"q\" = \"Quit\";\n").isEmpty());
    QVERIFY(!write(u"Sample.app/Contents/Resources/French.lproj/Menu.strings"_s, "\"q\" = \"Quitter\";\n").isEmpty());
    QVERIFY(!strings.isEmpty() && !glossary.isEmpty());

    const Run imported = run({u"import"_s, u"English"_s, u"French"_s, strings, glossary, app});
    QCOMPARE(imported.exitCode, 0);
    // Two pairs from the strings file, one from the glossary and one from the application make 4.
    // They stand in the dictionary in the order of the arguments.
    QVERIFY2(imported.out.startsWith(u"added 4 pairs"_s), qPrintable(imported.out + imported.err));
    QCOMPARE(qm::readFile(dictionary(u"English-French.strings"_s)).toOptional(),
             QByteArray("\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n\"Close\" = \"Fermer\";\n"
                        "\"Quit\" = \"Quitter\";\n"));

    // Both pairs are in the dictionary by now, so the second import counts none as added.
    const Run again = run({u"import"_s, u"English"_s, u"French"_s, strings});
    QVERIFY(again.out.startsWith(u"added 0 pairs"_s));

    const Run shown = run({u"show"_s, u"English"_s, u"French"_s, u"--json"_s});
    QCOMPARE(shown.exitCode, 0);
    const QJsonArray pairs = QJsonDocument::fromJson(shown.out.toUtf8()).array();
    QCOMPARE(pairs.size(), 4);
    // The JSON array keeps the order of the file, so index 2 is the glossary's pair, after the two
    // from the strings file.
    QCOMPARE(pairs.at(2).toObject(), (QJsonObject{{u"key"_s, u"Close"_s}, {u"value"_s, u"Fermer"_s}}));
}

void DictCommandTest::showSearches()
{
    QVERIFY(!write(u"data/Quillmere/English-French.strings"_s,
                   "\"Summer\" = \"Été\";\n\"Say \\\"hi\\\"\" = \"ete\";\n\"Winter\" = \"Hiver\";\n")
                 .isEmpty());
    // "ETE" has to find both "Été" and "ete", so the search ignores case and accents, and it looks
    // at the values, as neither key contains the text. "Hiver" does not match and is left out. The
    // quotes inside the second key are printed escaped, as a strings file needs them.
    const Run shown = run({u"show"_s, u"English"_s, u"French"_s, u"--search"_s, u"ETE"_s});
    QCOMPARE(shown.exitCode, 0);
    QCOMPARE(shown.out, u"\"Summer\" = \"Été\";\n\"Say \\\"hi\\\"\" = \"ete\";\n"_s);
}

void DictCommandTest::unparsableDictionaryIsLeftAlone()
{
    // The value has no closing quote. The file to import is in order, so the failure can come from
    // the dictionary alone, and writing a new one over it would lose what the user could still
    // repair by hand.
    const QByteArray broken = "\"Open\" = \"Ouvrir\n";
    QVERIFY(!write(u"data/Quillmere/English-French.strings"_s, broken).isEmpty());
    const QString strings = write(u"Localizable.strings"_s, "\"Save\" = \"Enregistrer\";\n");
    const Run imported = run({u"import"_s, u"English"_s, u"French"_s, strings});
    QCOMPARE(imported.exitCode, 1);
    QVERIFY(imported.err.contains(u"English-French.strings"_s));
    QCOMPARE(qm::readFile(dictionary(u"English-French.strings"_s)).toOptional(), broken);
    QCOMPARE(run({u"show"_s, u"English"_s, u"French"_s}).exitCode, 1);
}

void DictCommandTest::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The words are then just "dict", without a verb.
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown language") << QStringList{u"path"_s, u"English"_s, u"Klingon"_s};
    QTest::newRow("unknown verb") << QStringList{u"erase"_s, u"English"_s, u"French"_s};
    QTest::newRow("import without files") << QStringList{u"import"_s, u"English"_s, u"French"_s};
    QTest::newRow("search without text") << QStringList{u"show"_s, u"English"_s, u"French"_s, u"--search"_s};
}

void DictCommandTest::badArguments()
{
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(!result.err.isEmpty());
}

void DictCommandTest::importNamesWhatItCannotImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << u"Missing.ad"_s << QByteArray() << u"no such file"_s;
    // The byte E9 is é in Latin-1. In UTF-8 it would begin a sequence of three bytes, and the "<"
    // after it cannot continue one.
    QTest::newRow("not UTF-8") << u"Latin.ad"_s
                               << QByteArray("<TranslationSet><base loc=\"en\">Caf\xe9</base></TranslationSet>")
                               << u"not UTF-8"_s;
    // The text ends in the middle of a tag, as after an interrupted copy.
    QTest::newRow("cut short") << u"Cut.ad"_s << QByteArray("<TranslationSet><base loc=\"en\">Open</base><tran loc")
                               << u"not closed"_s;
    QTest::newRow("no set") << u"Notes.ad"_s << QByteArray("<glossary/>") << u"no translation set"_s;
    QTest::newRow("strings file that does not read") << u"Broken.strings"_s << QByteArray("\"Open\" = \"Ouv")
                                                     << u"not a strings file that reads"_s;
}

void DictCommandTest::importNamesWhatItCannotImport()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString bad = bytes.isEmpty() ? m_dir->filePath(name) : write(name, bytes);
    const QString good = write(u"Localizable.strings"_s, "\"Open\" = \"Ouvrir\";\n");
    // The bad file comes first, so an import that stopped at the first failure would not reach the
    // good one. Status 1 and one added pair have to appear together.
    const Run imported = run({u"import"_s, u"English"_s, u"French"_s, bad, good});
    QCOMPARE(imported.exitCode, 1);
    QVERIFY2(imported.err.contains(name) && imported.err.contains(reason), qPrintable(imported.err));
    // What could be imported is.
    QVERIFY(imported.out.startsWith(u"added 1 pairs"_s));
}

QM_TEST(DictCommandTest)
#include "tst_dictcommand.moc"
