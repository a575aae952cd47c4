/*
 * Checks how the tool finds similar texts in a dictionary and how it fills a project's open
 * entries from them. init() writes an English-French dictionary below the test's own folder, at
 * the place where the tool started through run() looks for it. The suggest tests query that
 * dictionary directly. The pretranslate tests first build a project with project(), which itself
 * goes through the tool's new and add commands, so their counts depend on the dictionary and on
 * what adding the file has already filled in.
 */
#include "tests/testsupport.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// quillmere-cli dict suggest and project pretranslate, run as the user runs them, on an Application
// Support folder of their own.
class SuggestCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void suggestShowsScores();
    void suggestAsJson();
    void suggestWithoutDictionary();
    void pretranslateFillsAndSaves();
    void pretranslateRefusesBadArguments_data();
    void pretranslateRefusesBadArguments();

private:
    using Run = qmtest::CliRun;
    Run run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }
    // Creates missing parent folders first. An empty result means that the file was not written,
    // and callers check for it.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return qm::writeFileAtomically(path, bytes).ok() ? path : QString();
    }
    QString project() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void SuggestCommandsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Two sentences that differ in one word give an exact and a near match, the third pair has
    // quotes to carry through escaping, and the last is unlike the others.
    QVERIFY(!write(u"data/Quillmere/English-French.strings"_s,
                   "\"Save the file before closing\" = \"Enregistrer le fichier avant de fermer\";\n"
                   "\"Save the document before closing\" = \"Enregistrer le document avant de fermer\";\n"
                   "\"Say \\\"Hello\\\"\" = \"Dire « Bonjour »\";\n"
                   "\"Quit\" = \"Quitter\";\n")
                 .isEmpty());
}

void SuggestCommandsTest::suggestShowsScores()
{
    const Run result = run({u"dict"_s, u"suggest"_s, u"en"_s, u"fr"_s, u"Save the document before closing"_s});
    QCOMPARE(result.exitCode, 0);
    // The best score comes first, although the file lists these two pairs the other way round. The
    // equal text scores 100, the one with one word of five changed scores 80, and the unrelated
    // pairs are left out.
    QCOMPARE(result.out, u"100  \"Save the document before closing\" = \"Enregistrer le document avant de fermer\";\n"
                         "80  \"Save the file before closing\" = \"Enregistrer le fichier avant de fermer\";\n"_s);
}

void SuggestCommandsTest::suggestAsJson()
{
    const Run result = run({u"dict"_s, u"suggest"_s, u"English"_s, u"French"_s, u"Say \"Hello\"!"_s, u"--json"_s});
    QCOMPARE(result.exitCode, 0);
    const QJsonArray suggestions = QJsonDocument::fromJson(result.out.toUtf8()).array();
    QCOMPARE(suggestions.size(), 1);
    // The texts differ only in the final exclamation mark, which costs one point. The key comes
    // back without the backslashes of the dictionary file.
    QCOMPARE(suggestions.at(0).toObject(),
             (QJsonObject{{u"key"_s, u"Say \"Hello\""_s}, {u"value"_s, u"Dire « Bonjour »"_s}, {u"score"_s, 99}}));
}

void SuggestCommandsTest::suggestWithoutDictionary()
{
    // Having no dictionary for a pair is not an error: the list is just empty. This run must come
    // before the German file is written below.
    const Run missing = run({u"dict"_s, u"suggest"_s, u"en"_s, u"de"_s, u"Quit"_s, u"--json"_s});
    QCOMPARE(missing.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(missing.out.toUtf8()).array(), QJsonArray());
    // The value is a list instead of a text, and the outer brace never closes. A dictionary that
    // exists but cannot be read is an error that names the file.
    QVERIFY(!write(u"data/Quillmere/English-German.strings"_s, "{ \"Quit\" = ( \"a\" ); ").isEmpty());
    const Run broken = run({u"dict"_s, u"suggest"_s, u"en"_s, u"de"_s, u"Quit"_s});
    QCOMPARE(broken.exitCode, 1);
    QVERIFY(broken.err.contains(u"English-German.strings"_s));
    const Run noText = run({u"dict"_s, u"suggest"_s, u"en"_s, u"fr"_s});
    // Wrong usage exits with 2 and prints the expected form, while data that cannot be used exits
    // with 1.
    QCOMPARE(noText.exitCode, 2);
    QVERIFY(noText.err.contains(u"dict suggest BASE TARGET TEXT"_s));
}

// Returns an empty string as soon as one step fails. The project must be created before a file can
// be added to it.
QString SuggestCommandsTest::project() const
{
    const QString path = m_dir->filePath(u"job.qmproj"_s);
    // The first text equals a dictionary key, the second differs from one by its exclamation mark,
    // and nothing in the dictionary resembles the third.
    const QString source = write(u"en/Localizable.strings"_s,
                                 "\"Save the document before closing\" = \"Save the document before closing\";\n"
                                 "\"Save the file before closing!\" = \"Save the file before closing!\";\n"
                                 "\"Open\" = \"Open\";\n");
    if (source.isEmpty()
        || run({u"project"_s, u"new"_s, path, u"--base"_s, u"en"_s, u"--target"_s, u"fr"_s}).exitCode != 0
        || run({u"project"_s, u"add"_s, path, source}).exitCode != 0)
        return {};
    return path;
}

void SuggestCommandsTest::pretranslateFillsAndSaves()
{
    const QString path = project();
    QVERIFY(!path.isEmpty());
    const QByteArray before = qm::readFile(path).toOptional().value_or(QByteArray());
    // The equal key was taken when the file was added: one entry is done, two have no translation.
    const Run strict = run({u"project"_s, u"pretranslate"_s, path, u"--min"_s, u"100"_s});
    QCOMPARE(strict.exitCode, 0);
    QCOMPARE(strict.out, u"Filled 0 of 2 entries without a translation.\n"_s);
    // Nothing reached the score of 100, so the project file must stay the same to the byte.
    QCOMPARE(qm::readFile(path).toOptional(), std::optional<QByteArray>(before));

    const Run filled = run({u"project"_s, u"pretranslate"_s, path});
    QCOMPARE(filled.exitCode, 0);
    // The default minimum is lower and lets in the sentence with the exclamation mark, which falls
    // in the band from 95 to 99.
    QCOMPARE(filled.out, u"Filled 1 of 2 entries without a translation (95-99: 1).\n"_s);
    const Run shown = run({u"project"_s, u"show"_s, path});
    QVERIFY2(shown.out.contains(u"1/3"_s), qPrintable(shown.out)); // the filled entry is not done

    const Run again = run({u"project"_s, u"pretranslate"_s, path, u"--min"_s, u"50"_s});
    // The entry filled before now has a translation and is no longer counted. Only Open is left,
    // and even a minimum of 50 finds nothing for it.
    QCOMPARE(again.out, u"Filled 0 of 1 entries without a translation.\n"_s);
}

void SuggestCommandsTest::pretranslateRefusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Exit code 2 stands for a command line that makes no sense, 1 for a project that cannot be
    // opened. The test puts the project's path where JOB stands, as no project exists yet when the
    // rows are built.
    QTest::newRow("no project") << QStringList() << 2;
    QTest::newRow("score above 100") << QStringList{u"JOB"_s, u"--min"_s, u"101"_s} << 2;
    QTest::newRow("score not a number") << QStringList{u"JOB"_s, u"--min"_s, u"high"_s} << 2;
    QTest::newRow("score missing") << QStringList{u"JOB"_s, u"--min"_s} << 2;
    QTest::newRow("unknown option") << QStringList{u"JOB"_s, u"--max"_s, u"3"_s} << 2;
    QTest::newRow("no such project") << QStringList{u"missing.qmproj"_s} << 1;
}

void SuggestCommandsTest::pretranslateRefusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const QString path = project();
    QVERIFY(!path.isEmpty());
    const QByteArray before = qm::readFile(path).toOptional().value_or(QByteArray());
    arguments.replaceInStrings(u"JOB"_s, path);
    const Run result = run(QStringList{u"project"_s, u"pretranslate"_s} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(!result.err.isEmpty());
    // A refused call must not touch the project.
    QCOMPARE(qm::readFile(path).toOptional(), std::optional<QByteArray>(before));
}

QM_TEST(SuggestCommandsTest)
#include "tst_suggestcommands.moc"
