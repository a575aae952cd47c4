/*
 * Runs the built programs as child processes and compares their exit status, standard output and
 * standard error with what is expected. The table in commandCases() feeds the help rows, the
 * refusal rows and the check that the commands listed by quillmere-cli are covered. init() makes a
 * new home folder before each row, and run() sends the program's settings, data, configuration and
 * temporary files there, so rows share nothing through them. The last test plants files named
 * after a process that has ended, then sees which commands clear them away.
 */
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One command of a program: how its --help is asked, a command line it must refuse, and the usage
// line that both answers show.
struct CommandCase {
    QString program;
    QStringList words; // the command and subcommand, "dict show"
    QStringList wrong; // after the words
    // Looked for with contains(), so a part of the line is enough, but case counts: the overview
    // of quillmere-cli says "Usage:", its commands say "usage:".
    QString usage;
};

const QList<CommandCase> &commandCases()
{
    // The wrong words cover different mistakes: an unknown option (plist --bogus), a missing
    // operand (project add without its SOURCE), one too many (dict backups with 3), a value that
    // is not taken (--min 0, or Klingon as a language) and a file name of the wrong kind (out.csv
    // where the usage says OUT.tmx). The files named here are not created for these rows, as the
    // words alone are to be refused.
    static const QList<CommandCase> cases = {
        {u"quillmere-cli"_s, {}, {u"frobnicate"_s}, u"Usage: quillmere-cli COMMAND"_s},
        {u"quillmere-cli"_s, {u"plist"_s}, {u"--bogus"_s}, u"usage: quillmere-cli plist FILE"_s},
        {u"quillmere-cli"_s, {u"read"_s}, {u"a.strings"_s, u"--bogus"_s}, u"usage: quillmere-cli read FILE"_s},
        {u"quillmere-cli"_s, {u"project"_s}, {u"frobnicate"_s}, u"usage: quillmere-cli project new FILE"_s},
        {u"quillmere-cli"_s, {u"project"_s, u"new"_s}, {u"x.qmproj"_s, u"--base"_s, u"English"_s, u"--target"_s, u"Klingon"_s}, u"usage: quillmere-cli project new FILE"_s},
        {u"quillmere-cli"_s, {u"project"_s, u"show"_s}, {u"x.qmproj"_s, u"--bogus"_s}, u"quillmere-cli project show FILE"_s},
        {u"quillmere-cli"_s, {u"project"_s, u"add"_s}, {u"x.qmproj"_s}, u"quillmere-cli project add FILE SOURCE"_s},
        {u"quillmere-cli"_s, {u"project"_s, u"pretranslate"_s}, {u"x.qmproj"_s, u"--min"_s, u"0"_s}, u"quillmere-cli project pretranslate FILE"_s},
        {u"quillmere-cli"_s, {u"project"_s, u"check"_s}, {}, u"quillmere-cli project check FILE"_s},
        {u"quillmere-cli"_s, {u"project"_s, u"export"_s}, {u"x.qmproj"_s, u"--bogus"_s}, u"quillmere-cli project export FILE"_s},
        {u"quillmere-cli"_s, {u"project"_s, u"export-xliff"_s}, {u"x.qmproj"_s, u"out.po"_s}, u"quillmere-cli project export-xliff FILE"_s},
        {u"quillmere-cli"_s, {u"project"_s, u"import-xliff"_s}, {u"x.qmproj"_s}, u"quillmere-cli project import-xliff FILE"_s},
        {u"quillmere-cli"_s, {u"localize"_s}, {u"a.strings"_s}, u"usage: quillmere-cli localize FILE..."_s},
        {u"quillmere-cli"_s, {u"dict"_s, u"path"_s}, {u"English"_s, u"Klingon"_s}, u"quillmere-cli dict path BASE TARGET"_s},
        {u"quillmere-cli"_s, {u"dict"_s, u"show"_s}, {u"English"_s, u"French"_s, u"--bogus"_s}, u"quillmere-cli dict show BASE TARGET"_s},
        {u"quillmere-cli"_s, {u"dict"_s, u"import"_s}, {u"English"_s, u"French"_s}, u"quillmere-cli dict import BASE TARGET FILE"_s},
        {u"quillmere-cli"_s, {u"dict"_s, u"export"_s}, {u"English"_s, u"French"_s, u"out.csv"_s}, u"quillmere-cli dict export BASE TARGET OUT.tmx"_s},
        {u"quillmere-cli"_s, {u"dict"_s, u"suggest"_s}, {u"English"_s, u"French"_s}, u"quillmere-cli dict suggest BASE TARGET TEXT"_s},
        {u"quillmere-cli"_s, {u"dict"_s, u"backups"_s}, {u"English"_s, u"French"_s, u"3"_s}, u"quillmere-cli dict backups BASE TARGET"_s},
        {u"quillmere-cli"_s, {u"dict"_s, u"restore"_s}, {u"English"_s, u"French"_s, u"latest"_s}, u"quillmere-cli dict restore BASE TARGET N"_s},
        {u"quillmere-cli"_s, {u"dict"_s, u"clean"_s}, {u"English"_s, u"French"_s, u"--bogus"_s}, u"quillmere-cli dict clean BASE TARGET"_s},
        {u"quillmere-cli"_s, {u"check"_s}, {u"--bogus"_s}, u"usage: quillmere-cli check FILE..."_s},
        {u"ibtool"_s, {}, {u"--bogus"_s}, u"usage: ibtool --generate-stringsfile"_s},
        {u"nibtool"_s, {}, {u"-x"_s}, u"usage: nibtool -L"_s},
        {u"quillmere"_s, {}, {u"--bogus"_s}, u"usage: quillmere [--recovery"_s},
    };
    return cases;
}

QString rowName(const CommandCase &command)
{
    return (QStringList{command.program} + command.words).join(u' ');
}

} // namespace

// Every command of the programs answers --help on standard output with status 0 and refuses a wrong
// command line with its usage on standard error and status 2; --version says the project's version.
// The programs run as the user runs them, without a display.
class CommandLinesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void helpGoesToStandardOutput_data();
    void helpGoesToStandardOutput();
    void wrongArgumentsGiveTheUsage_data();
    void wrongArgumentsGiveTheUsage();
    void versionComesFromTheBuild_data();
    void versionComesFromTheBuild();
    void everyListedCommandIsChecked();
    void leftoversGoBeforeCommandsThatWrite_data();
    void leftoversGoBeforeCommandsThatWrite();

private:
    qmtest::CliRun run(const QString &program, const QStringList &arguments, bool withPlatform = false) const;
    std::unique_ptr<QTemporaryDir> m_home;
};

// Qt Test calls this before each data row, not once per function, so files written in one row are
// gone in the next.
void CommandLinesTest::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir(m_home->path()).mkdir(u"tmp"_s));
}

qmtest::CliRun CommandLinesTest::run(const QString &program, const QStringList &arguments, bool withPlatform) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value set where the tests are started would reach the program
    // and could hide that it needs a display.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    // offscreen is Qt's platform plugin that works without a display. It is set after the removal
    // above, which would otherwise take it out again.
    if (withPlatform)
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // UserDefaults then uses this file in place of the user's own store, so personal settings
    // neither change a result nor get overwritten by a test.
    environment.insert(u"QUILLMERE_DEFAULTS"_s, m_home->filePath(u"defaults.ini"_s));
    environment.insert(u"XDG_DATA_HOME"_s, m_home->filePath(u"data"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, m_home->filePath(u"config"_s));
    environment.insert(u"TMPDIR"_s, m_home->filePath(u"tmp"_s));
    return qmtest::runProgram(qmtest::binaryPath(program), arguments, environment);
}

void CommandLinesTest::helpGoesToStandardOutput_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    for (const CommandCase &command : commandCases()) {
        QTest::addRow("%s --help", qPrintable(rowName(command))) << command.program << command.words + QStringList{u"--help"_s} << command.usage;
        QTest::addRow("%s -h", qPrintable(rowName(command))) << command.program << command.words + QStringList{u"-h"_s} << command.usage;
    }
    QTest::newRow("quillmere-cli help") << u"quillmere-cli"_s << QStringList{u"help"_s} << u"Usage: quillmere-cli COMMAND"_s;
    // No x.qmproj is made for this row: --help after an operand is answered without needing the
    // file.
    QTest::newRow("help after other words") << u"quillmere-cli"_s << QStringList{u"project"_s, u"add"_s, u"x.qmproj"_s, u"--help"_s} << u"quillmere-cli project add FILE"_s;
}

// The programs get no platform here, the desktop program included, so quillmere --help has to be
// answered before Qt asks for a display.
void CommandLinesTest::helpGoesToStandardOutput()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const qmtest::CliRun result = run(program, arguments);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(usage), qPrintable(result.out));
}

void CommandLinesTest::wrongArgumentsGiveTheUsage_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    for (const CommandCase &command : commandCases())
        QTest::addRow("%s", qPrintable(rowName(command))) << command.program << command.words + command.wrong << command.usage;
    QTest::newRow("quillmere-cli without a command") << u"quillmere-cli"_s << QStringList{} << u"Usage: quillmere-cli COMMAND"_s;
    QTest::newRow("ibtool without a document") << u"ibtool"_s << QStringList{} << u"usage: ibtool"_s;
    QTest::newRow("nibtool without a document") << u"nibtool"_s << QStringList{} << u"usage: nibtool"_s;
    QTest::newRow("quillmere option without its value") << u"quillmere"_s << QStringList{u"--set-title"_s} << u"usage: quillmere"_s;
}

// The streams are the reverse of the help test: standard output stays empty, so that a script
// reading it does not take the usage for data.
void CommandLinesTest::wrongArgumentsGiveTheUsage()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    // The desktop program sees its words once Qt has taken its own, which needs a platform.
    const qmtest::CliRun result = run(program, arguments, program == u"quillmere");
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(usage), qPrintable(result.err));
    QVERIFY(!QDir(m_home->path()).exists(u"x.qmproj"_s));
}

// The expected texts are whole outputs with their final newline, compared for equality, so an
// extra line fails the row. QM_VERSION has to be a string literal for QStringLiteral.
void CommandLinesTest::versionComesFromTheBuild_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");
    const QString version = QStringLiteral(QM_VERSION);
    QTest::newRow("quillmere") << u"quillmere"_s << u"quillmere "_s + version + u'\n';
    QTest::newRow("quillmere-cli") << u"quillmere-cli"_s << u"quillmere-cli "_s + version + u'\n';
    QTest::newRow("ibtool") << u"ibtool"_s << u"ibtool (Quillmere's stand-in for .xib files) "_s + version + u'\n';
    QTest::newRow("nibtool") << u"nibtool"_s << u"nibtool (Quillmere's stand-in for .xib files) "_s + version + u'\n';
}

void CommandLinesTest::versionComesFromTheBuild()
{
    QFETCH(QString, program);
    QFETCH(QString, expected);
    const qmtest::CliRun result = run(program, {u"--version"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, expected);
    QCOMPARE(result.err, QString());
}

// A command added to quillmere-cli without a row above fails here, so that every command keeps
// the behaviour.
void CommandLinesTest::everyListedCommandIsChecked()
{
    // Holds the words without the program's name. Rows that the help does not list, such as the
    // empty words of the overview row, do no harm, because the last comparison looks for listed
    // commands without a row and not for the reverse.
    QSet<QString> checked;
    for (const CommandCase &command : commandCases()) {
        if (command.program == u"quillmere-cli")
            checked.insert(command.words.join(u' '));
    }
    QSet<QString> listed;
    const QString overview = run(u"quillmere-cli"_s, {u"--help"_s}).out;
    // Takes the word after exactly two blanks at the start of a line. A line indented deeper does
    // not match, since its third blank is no \S. MultilineOption lets ^ match at the start of each
    // line instead of the start of the text alone.
    static const QRegularExpression listLine(u"^  (\\S+)"_s, QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &command : listLine.globalMatch(overview.mid(overview.indexOf(u"Commands:"_s)))) {
        const QString name = command.captured(1);
        // A command with subcommands shows one usage line each, the subcommand in lower case.
        const QRegularExpression subcommandLine(u"quillmere-cli "_s + name + u" ([a-z]+)(?: |$)"_s, QRegularExpression::MultilineOption);
        // The line "quillmere-cli dict show BASE TARGET" adds "dict show". For plist the name is
        // followed by FILE in capitals, which [a-z]+ does not match, so the set stays empty and
        // the command is listed under its own name.
        QSet<QString> subcommands;
        for (const QRegularExpressionMatch &form : subcommandLine.globalMatch(run(u"quillmere-cli"_s, {name, u"--help"_s}).out))
            subcommands.insert(name + u' ' + form.captured(1));
        listed += subcommands.isEmpty() ? QSet<QString>{name} : subcommands;
    }
    // Keeps the test from passing without having checked anything: if the layout of the help
    // changed and the patterns found no line, the difference below would be empty as well.
    QVERIFY2(listed.size() >= 10, qPrintable(QStringList(listed.cbegin(), listed.cend()).join(u", ")));
    QCOMPARE(listed - checked, QSet<QString>());
}

void CommandLinesTest::leftoversGoBeforeCommandsThatWrite_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("removes");
    QTest::newRow("--version") << QStringList{u"--version"_s} << false;
    QTest::newRow("plist --count") << QStringList{u"plist"_s, u"list.plist"_s, u"--count"_s} << false;
    QTest::newRow("read") << QStringList{u"read"_s, u"a.strings"_s} << false;
    QTest::newRow("check") << QStringList{u"check"_s, u"a.strings"_s} << false;
    QTest::newRow("localize") << QStringList{u"localize"_s, u"a.strings"_s, u"--to"_s, u"out"_s} << true;
    QTest::newRow("project new")
        << QStringList{u"project"_s, u"new"_s, u"Job.qmproj"_s, u"--base"_s, u"English"_s, u"--target"_s, u"French"_s} << true;
    QTest::newRow("dict import") << QStringList{u"dict"_s, u"import"_s, u"English"_s, u"French"_s, u"a.strings"_s} << true;
}

// What a killed run left in the temporary folder and among the dictionaries goes before a command
// that writes; a command that only reads leaves both folders as they are.
void CommandLinesTest::leftoversGoBeforeCommandsThatWrite()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, removes);
    // The leftovers need the number of a process that no longer runs, and a short run of true
    // supplies one.
    QProcess ended;
    ended.start(u"true"_s, {});
    QVERIFY(ended.waitForStarted());
    // Read before waitForFinished(), since processId() is 0 once the process has ended. For
    // process 4711 the prefix is ".qmtmp-4711-".
    const QString prefix = u".qmtmp-%1-"_s.arg(ended.processId());
    QVERIFY(ended.waitForFinished());
    const QDir home(m_home->path());
    // One leftover is a folder with a file in it, below TMPDIR; the other is a plain file beside
    // the dictionaries, below XDG_DATA_HOME. Both places and both kinds are covered that way.
    const QStringList leftovers = {u"tmp/"_s + prefix + u"7g8h/1.strings"_s, u"data/Quillmere/"_s + prefix + u"1a2b"_s};
    const QByteArray pair = "\"Open\" = \"Open\";\n";
    for (const QString &relative : leftovers + QStringList{u"a.strings"_s, u"out/.keep"_s}) {
        QVERIFY(home.mkpath(QFileInfo(home.filePath(relative)).path()));
        QFile file(home.filePath(relative));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pair) == pair.size());
    }
    QFile list(home.filePath(u"list.plist"_s));
    QVERIFY(list.open(QIODevice::WriteOnly) && list.write("{ a = b; }") > 0);
    // Unlike the files of the loop, this one stays open until the function ends, so its bytes
    // could still be in the buffer when the program reads it.
    list.close();

    // Words that name something in the home become absolute paths, so the result does not depend
    // on the program's working directory. The folder "out" is found because out/.keep was written
    // into it. Job.qmproj is named outright, as the command has yet to create it, while options
    // and languages match nothing and stay.
    for (QString &argument : arguments) {
        if (home.exists(argument) || argument == u"Job.qmproj")
            argument = home.filePath(argument);
    }
    const qmtest::CliRun result = run(u"quillmere-cli"_s, arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    for (const QString &relative : leftovers)
        QVERIFY2(home.exists(relative) != removes, qPrintable(relative));
    // The loop looked at the file inside this folder; the folder itself has to go as well, not
    // just be emptied.
    QCOMPARE(home.exists(u"tmp/"_s + prefix + u"7g8h"_s), !removes);
}

QM_TEST(CommandLinesTest)
#include "tst_commandlines.moc"
