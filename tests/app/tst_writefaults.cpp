#include "tests/smalldisk.h"
#include "tests/testsupport.h"

#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionaryfile.h"
#include "formats/propertylist.h"
#include "platform/files.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool copyTree(const QString &source, const QString &target)
{
    if (!QDir().mkpath(target))
        return false;
    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString copy = QDir(target).filePath(QDir(source).relativeFilePath(path));
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(path, copy))
            return false;
    }
    return true;
}

// Every file under the folder with its bytes, links by what they point to.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        if (QFileInfo(path).fileName() != u"filler")
            files.insert(QDir(folder).relativeFilePath(path), qm::readFile(path).toOptional().value_or("unreadable"));
    }
    return files;
}

// Every name under the folder that is a temporary name of ours.
QStringList leftoversIn(const QString &folder)
{
    QStringList found;
    QDirIterator all(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        if (qm::isTemporaryFileName(QFileInfo(path).fileName()))
            found.append(QDir(folder).relativeFilePath(path));
    }
    return found;
}

// A run's temporary folder of its own, so that what it leaves there is seen.
std::function<void(QProcess &)> withTemporaryFolder(const QString &folder)
{
    return [folder](QProcess &process) {
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert(u"TMPDIR"_s, folder);
        process.setProcessEnvironment(environment);
    };
}

} // namespace

// What a full disk, a failing tool, links in a bundle and killed runs do to the user's files, with
// quillmere-cli run as the user runs it: the old bytes stay, and a command that could not write says
// so with a status other than 0.
class WriteFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fullDiskLeavesEveryFile_data();
    void fullDiskLeavesEveryFile();
    void failedToolKeepsTheLocalizedFile();
    void namesThatLookLikeOptions();
    void linksOutOfTheBundleAreRefused_data();
    void linksOutOfTheBundleAreRefused();
    void unterminatedDictionaryIsLeftAlone();
    void killedExportsLeaveWholeFiles();
    void leftoversAreNotTakenForSources();
    void namesOutsideUtf8AreReported();
    void longInterfaceFileNames();

private:
    QString path(const QString &relative) const { return m_disk->filePath(relative); }
    QString project() const { return path(u"Sample.qmproj"_s); }
    QString french() const { return path(u"Localized.app/Contents/Resources/French.lproj"_s); }
    QString dictionary() const { return path(u"data/Quillmere/English-French.strings"_s); }
    qmtest::CliRun run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_disk->path()); }
    qmtest::CliRun exportAll() const
    {
        return run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"Localized.app"_s), u"--yes"_s});
    }

    std::unique_ptr<qmtest::SmallDisk> m_disk;
};

// The README's example on a small disk: a project of the sample bundle, exported once into a copy, so
// that the localized files, the dictionary and a backup of it are there, and exchanged once as a catalog.
void WriteFaultsTest::init()
{
    m_disk = std::make_unique<qmtest::SmallDisk>();
    QVERIFY(m_disk->isValid());
    const QString examples = QStringLiteral(QM_SOURCE_DIR "/examples");
    QVERIFY(copyTree(examples + u"/Sample.app"_s, path(u"Sample.app"_s)));
    QVERIFY(QDir().mkpath(QFileInfo(dictionary()).path()));
    QVERIFY(QFile::copy(examples + u"/English-French.strings"_s, dictionary()));
    QVERIFY(qm::writeFileAtomically(path(u"Other.strings"_s), "\"Quit\" = \"Quitter\";\n"));
    QCOMPARE(run({u"project"_s, u"new"_s, project(), u"--title"_s, u"Sample"_s, u"--base"_s, u"English"_s,
                  u"--target"_s, u"French"_s})
                 .exitCode,
             0);
    const qmtest::CliRun added =
        run({u"project"_s, u"add"_s, project(), path(u"Sample.app"_s), u"--previous"_s, path(u"Sample.app"_s)});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    QVERIFY(copyTree(path(u"Sample.app"_s), path(u"Localized.app"_s)));
    const qmtest::CliRun exported = exportAll();
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.out + exported.err));
    QVERIFY(!qm::DictionaryBackups(dictionary()).backups().isEmpty());
    // A catalog of an earlier exchange, for a new one to replace.
    const qmtest::CliRun catalog = run({u"project"_s, u"export-xliff"_s, project(), path(u"fr.xcloc"_s)});
    QVERIFY2(catalog.exitCode == 0, qPrintable(catalog.err));
}

void WriteFaultsTest::fullDiskLeavesEveryFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written"); // what the command writes, for the message
    const QString english = u"Sample.app/Contents/Resources/English.lproj/"_s;
    QTest::newRow("project add") << QStringList{u"project"_s, u"add"_s, u"@/Sample.qmproj"_s, u"@/Other.strings"_s}
                                 << u"the project"_s;
    QTest::newRow("project export") << QStringList{u"project"_s, u"export"_s, u"@/Sample.qmproj"_s, u"--to"_s,
                                                   u"@/Localized.app"_s, u"--yes"_s}
                                    << u"the localized files, the dictionary and its backup"_s;
    QTest::newRow("localize") << QStringList{u"localize"_s, u"@/"_s + english + u"Localizable.strings"_s, u"--to"_s,
                                             u"@/Localized.app/Contents/Resources/French.lproj"_s, u"--previous"_s,
                                             u"@/Other.strings"_s, u"--dictionary"_s,
                                             u"@/data/Quillmere/English-French.strings"_s}
                              << u"the localized file and the dictionary"_s;
    QTest::newRow("dict import") << QStringList{u"dict"_s, u"import"_s, u"English"_s, u"French"_s, u"@/Other.strings"_s}
                                 << u"the dictionary"_s;
    QTest::newRow("dict restore") << QStringList{u"dict"_s, u"restore"_s, u"English"_s, u"French"_s, u"1"_s}
                                  << u"the dictionary"_s;
    QTest::newRow("project export-xliff") << QStringList{u"project"_s, u"export-xliff"_s, u"@/Sample.qmproj"_s, u"@/Sample.xliff"_s}
                                          << u"the XLIFF document"_s;
    QTest::newRow("project export-xliff, a catalog") << QStringList{u"project"_s, u"export-xliff"_s, u"@/Sample.qmproj"_s, u"@/fr.xcloc"_s}
                                                     << u"the localization catalog"_s;
    QTest::newRow("dict export") << QStringList{u"dict"_s, u"export"_s, u"English"_s, u"French"_s, u"@/Out.tmx"_s}
                                 << u"the translation memory"_s;
    QTest::newRow("project pretranslate") << QStringList{u"project"_s, u"pretranslate"_s, u"@/Sample.qmproj"_s}
                                          << u"the project"_s;
}

void WriteFaultsTest::fullDiskLeavesEveryFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    arguments.replaceInStrings(u"@/"_s, m_disk->path() + u'/');
    const QMap<QString, QByteArray> before = snapshot(m_disk->path());
    QVERIFY(m_disk->fill());
    const qmtest::CliRun result =
        qmtest::runCli(arguments, m_disk->path(), [this](QProcess &process) { m_disk->applyTo(process); });
    m_disk->empty();

    QVERIFY2(result.exitCode != 0, qPrintable(written + u" reported written: "_s + result.out));
    QVERIFY2(!result.err.isEmpty(), qPrintable(result.out));
    if (m_disk->isMounted())
        QVERIFY2(result.err.contains(u"No space left on device"_s), qPrintable(result.err));
    const QMap<QString, QByteArray> after = snapshot(m_disk->path());
    QCOMPARE(after.keys(), before.keys());
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        QVERIFY2(after.value(file.key()) == file.value(), qPrintable(file.key() + u" changed"_s));
}

void WriteFaultsTest::failedToolKeepsTheLocalizedFile()
{
    // The source changes after it was added into something the tool cannot read.
    QVERIFY(qm::writeFileAtomically(path(u"Sample.app/Contents/Resources/English.lproj/MainMenu.xib"_s), "<document>"));
    const QByteArray localized = qm::readFile(french() + u"/MainMenu.xib"_s).value();
    const qmtest::CliRun result = exportAll();
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.err.contains(u"ibtool"_s), qPrintable(result.err));
    QCOMPARE(qm::readFile(french() + u"/MainMenu.xib"_s).toOptional(), localized);
    QCOMPARE(QDir(french()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u"Localizable.strings"_s, u"MainMenu.xib"_s, u"Toolbar.plist"_s}));
}

void WriteFaultsTest::namesThatLookLikeOptions()
{
    const QString english = path(u"Sample.app/Contents/Resources/English.lproj/"_s);
    QVERIFY(QFile::copy(english + u"MainMenu.xib"_s, english + u"--ddash.xib"_s));
    const qmtest::CliRun added = run({u"project"_s, u"add"_s, project(), english + u"--ddash.xib"_s});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    const qmtest::CliRun result = exportAll();
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(qm::readFile(french() + u"/--ddash.xib"_s).value().startsWith("<?xml"));
    QVERIFY(qm::readFile(french() + u"/MainMenu.xib"_s).value().startsWith("<?xml"));
}

void WriteFaultsTest::linksOutOfTheBundleAreRefused_data()
{
    QTest::addColumn<QString>("link"); // what in the target bundle is a link to the outside
    QTest::newRow("the language folder") << u"Localized.app/Contents/Resources/French.lproj"_s;
    QTest::newRow("a localized file") << u"Localized.app/Contents/Resources/French.lproj/Localizable.strings"_s;
    QTest::newRow("a link that points at nothing") << u"Localized.app/Contents/Resources/French.lproj/Toolbar.plist"_s;
}

void WriteFaultsTest::linksOutOfTheBundleAreRefused()
{
    QFETCH(QString, link);
    const QString outside = path(u"Outside"_s);
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(qm::writeFileAtomically(outside + u"/Localizable.strings"_s, "the user's own"));
    QVERIFY(qm::removeItemAtPath(path(link)).ok());
    const QString pointee = link.endsWith(u".lproj"_s)   ? outside
                            : link.endsWith(u".plist"_s) ? outside + u"/Toolbar.plist"_s
                                                         : outside + u"/Localizable.strings"_s;
    QVERIFY(QFile::link(pointee, path(link)));
    const QMap<QString, QByteArray> before = snapshot(outside);

    const qmtest::CliRun result = exportAll();
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.err.contains(u"link"_s), qPrintable(result.err));
    QCOMPARE(snapshot(outside), before);
    QVERIFY(QFileInfo(path(link)).isSymLink());
}

void WriteFaultsTest::unterminatedDictionaryIsLeftAlone()
{
    // Cut inside a comment: the pairs read before it are not all the file holds.
    const QByteArray broken = "\"Open\" = \"Ouvrir\";\n/* the rest of the pairs\n\"Save\" = \"Enregistrer\";\n";
    QVERIFY(qm::writeFileAtomically(dictionary(), broken));
    const qmtest::CliRun exported = exportAll();
    QVERIFY2(exported.err.contains(u"English-French.strings.new"_s) || exported.out.contains(u"English-French.strings.new"_s),
             qPrintable(exported.out + exported.err));
    QCOMPARE(qm::readFile(dictionary()).toOptional(), broken);
    QVERIFY(qm::DictionaryFile::readPairs(dictionary() + u".new"_s).ok());

    const qmtest::CliRun localized =
        run({u"localize"_s, path(u"Other.strings"_s), u"--to"_s, path(u"out"_s), u"--dictionary"_s, dictionary()});
    QCOMPARE(localized.exitCode, 1);
    QVERIFY2(localized.err.contains(u"unterminated comment"_s), qPrintable(localized.err));
    QCOMPARE(qm::readFile(dictionary()).toOptional(), broken);
}

void WriteFaultsTest::killedExportsLeaveWholeFiles()
{
    const QString english = path(u"Sample.app/Contents/Resources/English.lproj"_s);
    const QStringList sources = QDir(english).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList localized = QDir(french()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QString temporary = path(u"tmp"_s);
    QVERIFY(QDir().mkpath(temporary));
    const QStringList exportArguments{u"project"_s, u"export"_s, project(), u"--to"_s, path(u"Localized.app"_s), u"--yes"_s};
    int rounds = 0;
    int killed = 0;
    int leftBehind = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 4000) {
        ++rounds;
        QProcess exporting;
        qmtest::startCli(exporting, exportArguments, m_disk->path(), withTemporaryFolder(temporary));
        QVERIFY(exporting.waitForStarted());
        // Anywhere from start-up to the last write.
        if (!exporting.waitForFinished(int(QRandomGenerator::global()->bounded(5, 150)))) {
            exporting.kill();
            QVERIFY(exporting.waitForFinished());
            ++killed;
        }
        leftBehind = std::max(leftBehind, int(leftoversIn(m_disk->path()).size()));
        // Whole files or none: every localized file reads, no side file is left where a reader looks.
        QCOMPARE(QDir(english).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), sources);
        const QStringList now = QDir(french()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(now, localized);
        QVERIFY(qm::readPropertyListFile(french() + u"/Localizable.strings"_s).ok());
        QVERIFY(qm::readPropertyListFile(french() + u"/Toolbar.plist"_s).ok());
        QVERIFY(qm::readFile(french() + u"/MainMenu.xib"_s).value().trimmed().endsWith("</document>"));
        const qm::Result<qm::PlistDictionary> pairs = qm::DictionaryFile::readPairs(dictionary());
        QVERIFY2(pairs.ok(), qPrintable(pairs.ok() ? QString() : pairs.failure().describe()));
    }
    qInfo("%d exports, %d of them killed, at most %d temporary files or folders left at once", rounds, killed,
          leftBehind);
    QVERIFY(killed > 0);

    // The next export, run to its end, finds what the killed ones left and removes it.
    const qmtest::CliRun last = qmtest::runCli(exportArguments, m_disk->path(), withTemporaryFolder(temporary));
    QVERIFY2(last.exitCode == 0, qPrintable(last.out + last.err));
    QCOMPARE(leftoversIn(m_disk->path()), QStringList());
    QCOMPARE(QDir(french()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), localized);
}

// What killed runs of this program or of earlier versions may have left in a bundle: the next add takes
// none of it for a source, and removes what is known to be ours and of a run that has ended.
void WriteFaultsTest::leftoversAreNotTakenForSources()
{
    QProcess ended;
    ended.start(u"true"_s, {});
    QVERIFY(ended.waitForStarted());
    const QString endedPrefix = u".qmtmp-%1-"_s.arg(ended.processId());
    QVERIFY(ended.waitForFinished());
    const QString english = path(u"Sample.app/Contents/Resources/English.lproj/"_s);
    for (const QString &name : {u"MainMenu--temp.strings"_s, u"MainMenu__temp-2.strings"_s, u".qmtmp-1x2y3z.strings"_s,
                                endedPrefix + u"1a2b"_s, endedPrefix + u"3c4d.xib"_s})
        QVERIFY(qm::writeFileAtomically(english + name, "\"a\" = \"b\";\n"));
    QVERIFY(QDir().mkpath(english + endedPrefix + u"5e6f"_s));
    QVERIFY(qm::writeFileAtomically(english + endedPrefix + u"5e6f/1.strings"_s, "\"a\" = \"b\";\n"));
    // Beside the project, a save of it that was killed.
    QVERIFY(qm::writeFileAtomically(path(endedPrefix + u"7g8h"_s), "half a project"));
    const QString again = path(u"Again.qmproj"_s);
    QCOMPARE(run({u"project"_s, u"new"_s, again, u"--title"_s, u"Again"_s, u"--base"_s, u"English"_s, u"--target"_s,
                  u"French"_s})
                 .exitCode,
             0);
    QCOMPARE(run({u"project"_s, u"add"_s, again, path(u"Sample.app"_s)}).exitCode, 0);
    const qmtest::CliRun shown = run({u"project"_s, u"show"_s, again});
    QVERIFY2(shown.out.contains(u"Files: 3\n"_s), qPrintable(shown.out));
    QVERIFY(!shown.out.contains(u"temp"_s));
    QVERIFY(!shown.out.contains(u"qmtmp"_s));
    QVERIFY(!QFileInfo::exists(path(endedPrefix + u"7g8h"_s)));
    QCOMPARE(QDir(english).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u".qmtmp-1x2y3z.strings"_s, u"Localizable.strings"_s, u"MainMenu--temp.strings"_s,
                          u"MainMenu.xib"_s, u"MainMenu__temp-2.strings"_s, u"Toolbar.plist"_s}));
}

// A name that is not UTF-8 cannot be kept in a project: the add says which file it leaves out, and why.
void WriteFaultsTest::namesOutsideUtf8AreReported()
{
    const QByteArray name = QFile::encodeName(path(u"Sample.app/Contents/Resources/English.lproj/"_s)) + "Caf\xe9.strings";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "\"a\" = \"b\";\n", 11), ssize_t(11));
    ::close(fd);
    const QString again = path(u"Again.qmproj"_s);
    QCOMPARE(run({u"project"_s, u"new"_s, again, u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode, 0);
    const qmtest::CliRun added = run({u"project"_s, u"add"_s, again, path(u"Sample.app"_s)});
    QCOMPARE(added.exitCode, 0);
    QVERIFY2(added.err.contains(u"not taken: "_s + path(u"Sample.app/Contents/Resources/English.lproj/Caf\\xE9.strings"_s)
                                + u": its name is not valid UTF-8"_s),
             qPrintable(added.err));
    QVERIFY2(run({u"project"_s, u"show"_s, again}).out.contains(u"Files: 3\n"_s), "the other files are added");
}

// The interface tools' files are named apart from the interface file: a name near the system's limit of
// 255 bytes is added and exported like any other.
void WriteFaultsTest::longInterfaceFileNames()
{
    const QString name = QString(246, u'M') + u".xib"_s;
    const QString english = path(u"Sample.app/Contents/Resources/English.lproj/"_s);
    QVERIFY(QFile::copy(english + u"MainMenu.xib"_s, english + name));
    const qmtest::CliRun added = run({u"project"_s, u"add"_s, project(), english + name, u"--previous"_s, french() + u"/MainMenu.xib"_s});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    const qmtest::CliRun exported = exportAll();
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.out + exported.err));
    QCOMPARE(qm::readFile(french() + u'/' + name).toOptional(), qm::readFile(french() + u"/MainMenu.xib"_s).toOptional());
    QCOMPARE(leftoversIn(m_disk->path()), QStringList());
}

QM_TEST(WriteFaultsTest)
#include "tst_writefaults.moc"
