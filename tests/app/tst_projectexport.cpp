/*
 * Checks the whole way from an application bundle to its localized files: new creates the project,
 * add takes in the English files with their German counterparts, and export writes the result. The
 * written files are then parsed again and looked up by key, so a test sees what a program loading
 * them would see. Successful exports also leave a dictionary of the language pair under
 * data/Quillmere in the test's folder, and the refusal tests use its absence as proof that the
 * export stopped before writing. Each test starts from the three bundle trees and the empty
 * project that init() lays out.
 */
#include "platform/files.h"
#include "formats/propertylist.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Serves as the key for lookups in the exported strings file and in the dictionary, so it has to
// match the corpus text character for character, including the numbered arguments.
const QString kAlert = u"%1$@ %2$@ has been downloaded and is ready to use! Would you like to install it and relaunch %1$@ now?"_s;
const QString kAlertGerman = u"%1$@ %2$@ wurde heruntergeladen und steht zur Verwendung bereit. Möchten Sie %1$@ jetzt durch "
                             "die neue Version ersetzen und das Programm neu starten?"_s;

} // namespace

// quillmere-cli project new, add and export on application bundles laid out from corpus files, as the
// README shows them: an English bundle, last release's German bundle, and a copy to export into.
class ProjectExportTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, building the trees New, Old and Copy from nothing.
    // The project file is created last and lies outside all three, so adding or exporting a bundle
    // does not come across it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString english = path(u"New/Sparkle.app/Contents/Resources/English.lproj/"_s);
        QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"strings/sparkle-Base-Sparkle.strings"_s), english + u"Sparkle.strings"_s));
        QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"strings/growl-SampleDisplay-en-InfoPlist.strings"_s), english + u"InfoPlist.strings"_s));
        QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"plist/sparkle-Sparkle-Info.plist"_s), english + u"Info.plist"_s));
        QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s),
                                 english + u"GeneralPreferencesView.xib"_s));
        // A strings file under a name with a tilde: the add must leave it out, which is why five
        // files here become four in the project.
        QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"strings/sparkle-Base-Sparkle.strings"_s), english + u"Sparkle~.nib"_s));
        // The old bundle holds this file alone, so the other three sources have no previous
        // version to draw on.
        QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"strings/sparkle-framework-built-de-Sparkle.strings"_s),
                                 path(u"Old/Sparkle.app/Contents/Resources/German.lproj/Sparkle.strings"_s)));
        // The copy has just an empty English folder. Its Resources folder thus exists, but no
        // German folder does, and the export has to create one beside it.
        QVERIFY(QDir().mkpath(path(u"Copy/Sparkle.app/Contents/Resources/English.lproj"_s)));
        QCOMPARE(run({u"project"_s, u"new"_s, project(), u"--title"_s, u"Sparkle"_s, u"--base"_s, u"English"_s,
                      u"--target"_s, u"German"_s})
                     .exitCode,
                 0);
    }

    void addsTheBundleWithItsPreviousVersion()
    {
        const qmtest::CliRun added = run({u"project"_s, u"add"_s, project(), path(u"New/Sparkle.app"_s), u"--previous"_s,
                                          path(u"Old/Sparkle.app"_s)});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const qmtest::CliRun shown = run({u"project"_s, u"show"_s, project()});
        // Four are left of the five files in English.lproj once Sparkle~.nib is passed over; the
        // checks below name each of them.
        QVERIFY(shown.out.contains(u"Files: 4\n"_s));
        QVERIFY(shown.out.contains(u"English.lproj/GeneralPreferencesView.xib"_s));
        QVERIFY(shown.out.contains(u"English.lproj/Info.plist"_s));
        QVERIFY(shown.out.contains(u"English.lproj/InfoPlist.strings"_s));
        QVERIFY(shown.out.contains(u"English.lproj/Sparkle.strings"_s));
        QVERIFY(!shown.out.contains(u"Sparkle~.nib"_s));
    }

    void exportsIntoACopyOfTheBundle()
    {
        QCOMPARE(run({u"project"_s, u"add"_s, project(), path(u"New/Sparkle.app"_s), u"--previous"_s,
                      path(u"Old/Sparkle.app"_s)})
                     .exitCode,
                 0);
        // Neither --yes nor --force is given: the copy has no German folder to overwrite, so
        // nothing needs confirming.
        const qmtest::CliRun exported = run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"Copy/Sparkle.app"_s)});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const QString german = path(u"Copy/Sparkle.app/Contents/Resources/German.lproj/"_s);
        // The expected path ends in a slash for joining file names, while the message prints the
        // folder without one; cleanPath removes it.
        QVERIFY(exported.out.contains(u"Exported 4 of 4 files into "_s + QDir::cleanPath(german)));
        // Reading the file back through the parser tests its content without depending on layout,
        // quoting or encoding.
        const std::optional<qm::PlistDictionary> strings = qm::dictionaryWithContentsOfFile(german + u"Sparkle.strings"_s);
        QVERIFY(strings);
        QCOMPARE(strings->string(kAlert), kAlertGerman);
        QVERIFY(qm::dictionaryWithContentsOfFile(german + u"InfoPlist.strings"_s));
        QVERIFY(qm::dictionaryWithContentsOfFile(german + u"Info.plist"_s));
        const QByteArray xib = qm::readFile(german + u"GeneralPreferencesView.xib"_s).value();
        QVERIFY(xib.startsWith("<?xml"));
        // The export also records its translations in a dictionary named after the language pair,
        // where the same alert must be found.
        const std::optional<qm::PlistDictionary> dictionary =
            qm::dictionaryWithContentsOfFile(path(u"data/Quillmere/English-German.strings"_s));
        QVERIFY(dictionary);
        QCOMPARE(dictionary->string(kAlert), kAlertGerman);
    }

    void anExistingLanguageFolderNeedsYes()
    {
        // Adds one file instead of the bundle, with the folder that holds its counterpart as the
        // previous version.
        QCOMPARE(run({u"project"_s, u"add"_s, project(), path(u"New/Sparkle.app/Contents/Resources/English.lproj/Sparkle.strings"_s),
                      u"--previous"_s, path(u"Old/Sparkle.app/Contents/Resources/German.lproj"_s)})
                     .exitCode,
                 0);
        // The folder is called de.lproj here, not German.lproj. The export must recognise it as
        // the target language's folder, ask before touching it, and later write into it instead of
        // making a second one.
        const QString target = path(u"Copy/Sparkle.app/Contents/Resources/de.lproj"_s);
        QVERIFY(QDir().mkpath(target));
        QVERIFY(qm::writeFileAtomically(target + u"/Sparkle.strings"_s, "\"kept\" = \"kept\";\n"));
        const qmtest::CliRun refused = run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"Copy/Sparkle.app"_s)});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"ConfirmOverwriteLanguageFolder"_s) && refused.err.contains(u"--yes"_s),
                 qPrintable(refused.err));
        // A refused export leaves the existing file byte for byte as it was and writes no
        // dictionary.
        QCOMPARE(qm::readFile(target + u"/Sparkle.strings"_s).value(), QByteArray("\"kept\" = \"kept\";\n"));
        QVERIFY(!QFileInfo::exists(path(u"data/Quillmere/English-German.strings"_s)));
        // --file picks a project file by its bare name, and --yes gives the confirmation that the
        // refused run asked for.
        const qmtest::CliRun written =
            run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"Copy/Sparkle.app"_s), u"--file"_s, u"Sparkle.strings"_s, u"--yes"_s});
        QVERIFY2(written.exitCode == 0, qPrintable(written.err));
        QCOMPARE(qm::dictionaryWithContentsOfFile(target + u"/Sparkle.strings"_s)->string(kAlert), kAlertGerman);
    }

    // A translation that reads another kind of argument than its base would crash the localized
    // program: the export refuses it with the list, unless forced.
    void translationsWithErrorsNeedForce()
    {
        const QString source = path(u"Broken/English.lproj/Localizable.strings"_s);
        const QString previous = path(u"Broken/German.lproj/Localizable.strings"_s);
        QVERIFY(QDir().mkpath(QFileInfo(source).path()) && QDir().mkpath(QFileInfo(previous).path()));
        // "Count" takes an integer through %d, while its translation below reads an object through
        // %@. "Open" is a correct pair, so the refusal is down to "Count" alone.
        QVERIFY(qm::writeFileAtomically(source, "\"Count\" = \"%d files\";\n\"Open\" = \"Open\";\n"));
        // The literal is split after \x96 because a hex escape takes in all hex digits that
        // follow: joined up, the two f's of "ffnen" would become part of the escape.
        QVERIFY(qm::writeFileAtomically(previous, "\"Count\" = \"%@ Dateien\";\n\"Open\" = \"\xC3\x96"
                                                  "ffnen\";\n"));
        // The add accepts the mismatch; it is the export that refuses it.
        QCOMPARE(run({u"project"_s, u"add"_s, project(), source, u"--previous"_s, previous}).exitCode, 0);
        const QString out = path(u"Out"_s);
        QVERIFY(QDir().mkpath(out));

        const qmtest::CliRun refused = run({u"project"_s, u"export"_s, project(), u"--to"_s, out});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"\"Count\""_s) && refused.err.contains(u"--force"_s), qPrintable(refused.err));
        // One bad translation holds back the whole file, the correct "Open" included, and the
        // dictionary too.
        QVERIFY(!QFileInfo::exists(out + u"/Localizable.strings"_s));
        QVERIFY(!QFileInfo::exists(path(u"data/Quillmere/English-German.strings"_s)));

        const qmtest::CliRun forced = run({u"project"_s, u"export"_s, project(), u"--to"_s, out, u"--force"_s});
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        // --force writes the translation as it stands, with %@ still in place of %d.
        QCOMPARE(qm::dictionaryWithContentsOfFile(out + u"/Localizable.strings"_s)->string(u"Count"_s), u"%@ Dateien"_s);
    }

    // A row holds just what follows "export" and the project path, so the empty list is an export
    // with no destination at all.
    void refusedArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no --to") << QStringList{};
        QTest::newRow("--all with --file") << QStringList{u"--to"_s, u"."_s, u"--all"_s, u"--file"_s, u"x"_s};
        QTest::newRow("unknown file") << QStringList{u"--to"_s, u"."_s, u"--file"_s, u"missing.strings"_s};
        QTest::newRow("target is no folder") << QStringList{u"--to"_s, u"nowhere"_s};
    }
    void refusedArguments()
    {
        QFETCH(QStringList, arguments);
        // The project gets its files first, so that the export has something to write and the
        // failure comes from the arguments, not from an empty project.
        QCOMPARE(run({u"project"_s, u"add"_s, project(), path(u"New/Sparkle.app"_s)}).exitCode, 0);
        const qmtest::CliRun result = run(QStringList{u"project"_s, u"export"_s, project()} + arguments);
        QVERIFY(result.exitCode != 0);
        QVERIFY(!result.err.isEmpty());
        // Whatever the reason for the refusal, no dictionary may have been written.
        QVERIFY(!QFileInfo::exists(path(u"data/Quillmere/English-German.strings"_s)));
    }

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString project() const { return path(u"Sparkle.qmproj"_s); }
    // The test's own folder goes along with each call; the tool's data then lands under it, where
    // the dictionary checks look.
    qmtest::CliRun run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }

    // Owns the test's folder: replacing it in init() or destroying the test object deletes all the
    // trees and the project.
    std::unique_ptr<QTemporaryDir> m_dir;
};

QM_TEST(ProjectExportTest)
#include "tst_projectexport.moc"
