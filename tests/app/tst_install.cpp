/*
 * Installs the build once into a temporary prefix and then examines the result: files and their
 * permissions, icon sizes, the desktop entry against the declared file type, the manual pages, and
 * one real run of the installed tool. The tests share that prefix and only read from it, so they
 * do not depend on one another's order. The cmake program, the build folder and the version come
 * in as macros set when the test is compiled.
 */
#include "tests/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

// `cmake --install` of this build into a temporary prefix puts every file where a desktop and
// the programs look for it, and the installed programs run from there.
class InstallTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the other tests. If it fails, Qt Test skips them, so none of them looks
    // into a half-filled prefix.
    void initTestCase();
    void filesAreInTheirPlaces_data();
    void filesAreInTheirPlaces();
    void iconsHaveTheirSizes_data();
    void iconsHaveTheirSizes();
    void desktopEntryOpensProjects();
    void manualPagesNameTheVersion_data();
    void manualPagesNameTheVersion();
    void installedProgramFindsTheStandInTools();

private:
    QString installed(const QString &relative) const { return QDir(m_prefix.path()).filePath(relative); }
    QTemporaryDir m_prefix;
};

void InstallTest::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const qmtest::CliRun install = qmtest::runProgram(QStringLiteral(QM_CMAKE_COMMAND),
                                                      {u"--install"_s, QStringLiteral(QM_BINARY_DIR), u"--prefix"_s, m_prefix.path()},
                                                      QProcessEnvironment::systemEnvironment());
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
}

void InstallTest::filesAreInTheirPlaces_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("desktop program") << u"bin/quillmere"_s << true;
    QTest::newRow("command-line tool") << u"bin/quillmere-cli"_s << true;
    QTest::newRow("stand-in ibtool") << u"libexec/quillmere/ibtool"_s << true;
    QTest::newRow("stand-in nibtool") << u"libexec/quillmere/nibtool"_s << true;
    QTest::newRow("desktop entry") << u"share/applications/quillmere.desktop"_s << false;
    QTest::newRow("project file type") << u"share/mime/packages/quillmere.xml"_s << false;
    QTest::newRow("scalable icon") << u"share/icons/hicolor/scalable/apps/quillmere.svg"_s << false;
    QTest::newRow("manual page of quillmere-cli") << u"share/man/man1/quillmere-cli.1"_s << false;
    QTest::newRow("manual page of quillmere") << u"share/man/man1/quillmere.1"_s << false;
    QTest::newRow("example") << u"share/doc/quillmere/examples/English-French.strings"_s << false;
}

void InstallTest::filesAreInTheirPlaces()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    // Works both ways: a program without its execute permission fails, and so does a desktop entry
    // or a manual page that has one.
    QCOMPARE(file.isExecutable(), executable);
    QVERIFY(file.size() > 0);
}

void InstallTest::iconsHaveTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        QTest::addRow("%dx%d", size, size) << size;
}

void InstallTest::iconsHaveTheirSizes()
{
    QFETCH(int, size);
    // One arg() call replaces both places marked %1, so 48 gives the folder 48x48.
    QImageReader icon(installed(u"share/icons/hicolor/%1x%1/apps/quillmere.png"_s.arg(size)));
    // The format is read from the content, so a file of another kind that is merely named .png
    // does not pass.
    QCOMPARE(icon.format(), QByteArray("png"));
    QCOMPARE(icon.size(), QSize(size, size));
}

// The entry starts the installed program with the files it is given, under the installed icon,
// for the type that the project files' glob gives them.
void InstallTest::desktopEntryOpensProjects()
{
    const QString entryPath = installed(u"share/applications/quillmere.desktop"_s);
    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    // The validator is optional. Where it is not installed, the checks below still run.
    if (!validator.isEmpty()) {
        const qmtest::CliRun validated = qmtest::runProgram(validator, {entryPath}, QProcessEnvironment::systemEnvironment());
        // Output is compared as well as the exit code, so a mere warning from the validator fails
        // the test too.
        QCOMPARE(validated.out + validated.err, QString());
        QCOMPARE(validated.exitCode, 0);
    }
    QSettings entry(entryPath, QSettings::IniFormat);
    entry.beginGroup(u"Desktop Entry"_s);
    QCOMPARE(entry.value(u"Exec"_s).toString(), u"quillmere %F"_s);
    // Icon holds a bare name without folder or extension, as icon themes expect, so both are added
    // here to find the file.
    QVERIFY(QFileInfo(installed(u"share/icons/hicolor/48x48/apps/"_s + entry.value(u"Icon"_s).toString() + u".png"_s)).isFile());
    // MimeType is a list separated by semicolons, and the first item is taken: "a/b;" gives "a/b".
    const QString type = entry.value(u"MimeType"_s).toString().section(u';', 0, 0);

    QFile typeFile(installed(u"share/mime/packages/quillmere.xml"_s));
    QVERIFY(typeFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&typeFile);
    QString declared;
    QStringList globs;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"mime-type")
            declared = xml.attributes().value(u"type"_s).toString();
        else if (xml.name() == u"glob")
            globs.append(xml.attributes().value(u"pattern"_s).toString());
    }
    // atEnd() also becomes true at a parse error, so without this check a broken file would look
    // like one that simply ended early.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(declared, type);
    // The loop collects every glob in the file, so this also proves that no second pattern is
    // declared.
    QCOMPARE(globs, QStringList{u"*.qmproj"_s});
}

void InstallTest::manualPagesNameTheVersion_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    // The titles include the section number, so the page of one program cannot pass for the
    // other's: ".TH QUILLMERE 1" does not begin the page of quillmere-cli.
    QTest::newRow("quillmere-cli") << u"quillmere-cli.1"_s << u".TH QUILLMERE-CLI 1"_s;
    QTest::newRow("quillmere") << u"quillmere.1"_s << u".TH QUILLMERE 1"_s;
}

void InstallTest::manualPagesNameTheVersion()
{
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFile file(installed(u"share/man/man1/"_s + page));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith(title));
    QVERIFY(text.contains(u"\"Quillmere "_s + QStringLiteral(QM_VERSION) + u'"'));
    QVERIFY2(!text.contains(u'@'), "a configure variable was left unreplaced");
}

// Installed, the tools are not beside the program: reading an interface file proves that the
// program finds them in the helpers' folder.
void InstallTest::installedProgramFindsTheStandInTools()
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings and data go to a temporary home, so the user's own settings cannot change the
    // outcome and are not touched.
    environment.insert(u"QUILLMERE_DEFAULTS"_s, home.filePath(u"defaults.ini"_s));
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    const QString xib = installed(u"share/doc/quillmere/examples/Sample.app/Contents/Resources/English.lproj/MainMenu.xib"_s);
    const qmtest::CliRun read = qmtest::runProgram(installed(u"bin/quillmere-cli"_s), {u"read"_s, xib}, environment);
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    // Neither a previous version nor a dictionary is given, so none of the texts counts as
    // translated and the status begins with 0.
    QVERIFY(read.out.contains(u"MainMenu.xib: 0/"_s));
    QVERIFY(read.out.contains(u"\"Quit Sample\""_s));
}

QM_TEST(InstallTest)
#include "tst_install.moc"
