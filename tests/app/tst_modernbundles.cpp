/*
 * Drives the command-line tool on macOS application bundles and loose interface, strings, catalog
 * and plural-rule files, checking its exit codes, its output and the files it writes. Tests build
 * their input in a temporary directory from corpus files, make a project, add files to it, in
 * places with a previous version, and export. The exported files are then read back and compared
 * with the corpus or with a second export. Each step needs the one before it, so exit codes are
 * checked as they come. Apart from the temporary directory, which is new for every test function,
 * the tests share no state.
 */
#include "formats/propertylist.h"
#include "formats/stringsdict.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Copies one file and creates the folders above it first, because QFile::copy does not. It gives
// false when the target exists already, since QFile::copy never overwrites. The copy takes over
// the permissions of the source, so the owner's write permission is added: a read-only corpus
// would otherwise give copies that cannot be written to.
bool copyFile(const QString &source, const QString &target)
{
    return QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target)
           && QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

QString iina(const QString &relative)
{
    return qmtest::corpusPath(u"modern/iina-base/"_s + relative);
}

// The pairs of a strings file, or none.
std::optional<qm::PlistDictionary> pairsOf(const QString &path)
{
    return qm::dictionaryWithContentsOfFile(path);
}

} // namespace

// Today's bundles through quillmere-cli: Base internationalization with the target folder's strings
// files as previous versions, a framework and a plug-in inside the application, catalogs and plural
// rules added directly; each added, exported and read back.
class ModernBundlesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function, and again for each data row. Assigning the
    // new directory destroys the previous one with its contents, so no project or export carries
    // over from one row to the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // An application laid out with Base.lproj (IINA's interface files and identifier-keyed table), the
    // English side of its interface files, a framework with versioned resources and a plug-in with a
    // storyboard and plural rules; last release's French folder only in the application.
    void addsAndExportsABundleWithBundlesInside()
    {
        // Two equal trees: New is what gets added, Copy is what the export writes into. Neither
        // has a French folder at the start, so French files found in Copy later come from the
        // export.
        for (const QString &root : {u"New"_s, u"Copy"_s}) {
            const QString resources = path(root + u"/IINA.app/Contents/Resources/"_s);
            for (const QString &name : {u"MainMenu.xib"_s, u"PrefGeneralViewController.xib"_s, u"Localizable.strings"_s})
                QVERIFY(copyFile(iina(u"Base.lproj/"_s + name), resources + u"Base.lproj/"_s + name));
            for (const QString &name : {u"MainMenu.strings"_s, u"PrefGeneralViewController.strings"_s})
                QVERIFY(copyFile(iina(u"en.lproj/"_s + name), resources + u"en.lproj/"_s + name));
            QVERIFY(copyFile(iina(u"de.lproj/Localizable.strings"_s), resources + u"de.lproj/Localizable.strings"_s));
            const QString framework = path(root + u"/IINA.app/Contents/Frameworks/Sparkle.framework"_s);
            QVERIFY(copyFile(qmtest::corpusPath(u"strings/sparkle-Base-Sparkle.strings"_s),
                             framework + u"/Versions/A/Resources/en.lproj/Sparkle.strings"_s));
            // The link targets are relative to the folder the link is in: Resources leads to
            // Versions/Current/Resources, and Current leads to A. Sparkle.strings can thus be
            // reached by three paths, though it is one file and has to be counted once.
            QVERIFY(QFile::link(u"A"_s, framework + u"/Versions/Current"_s));
            QVERIFY(QFile::link(u"Versions/Current/Resources"_s, framework + u"/Resources"_s));
            const QString plugIn = path(root + u"/IINA.app/Contents/PlugIns/Diff.plugin/Contents/Resources/"_s);
            QVERIFY(copyFile(qmtest::corpusPath(u"modern/rectangle-storyboard/Base.lproj/Main.storyboard"_s),
                             plugIn + u"Base.lproj/Main.storyboard"_s));
            QVERIFY(copyFile(qmtest::corpusPath(u"modern/visualdiffer-stringsdict/en.lproj/Localizable.stringsdict"_s),
                             plugIn + u"en.lproj/Localizable.stringsdict"_s));
        }
        // The contents are those of a strings file and only the name says icon, so the message
        // expected below has to come from the name.
        QVERIFY(copyFile(iina(u"en.lproj/MainMenu.strings"_s), path(u"New/IINA.app/Contents/Resources/en.lproj/Icon.icns"_s)));
        QVERIFY(copyFile(qmtest::corpusPath(u"modern/rectangle-storyboard/mul.lproj/Main.xcstrings"_s),
                         path(u"New/IINA.app/Contents/Resources/mul.lproj/Main.xcstrings"_s)));
        // Old holds nothing but these three files: no Base folder, no framework and no plug-in.
        // The previous version therefore has translations for the application's own texts only.
        for (const QString &name : {u"MainMenu.strings"_s, u"PrefGeneralViewController.strings"_s, u"Localizable.strings"_s})
            QVERIFY(copyFile(iina(u"fr.lproj/"_s + name), path(u"Old/IINA.app/Contents/Resources/fr.lproj/"_s + name)));
        QCOMPARE(newProject(u"French"_s).exitCode, 0);

        const qmtest::CliRun added = run(
            {u"project"_s, u"add"_s, project(), path(u"New/IINA.app"_s), u"--previous"_s, path(u"Old/IINA.app"_s)});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        // Listed under their bundles, with what was left out and why.
        QVERIFY(added.out.startsWith(u"IINA.app:\n"_s));
        QVERIFY(added.out.contains(u"Sparkle.framework:\n"_s));
        QVERIFY(added.out.contains(u"Diff.plugin:\n"_s));
        QVERIFY2(added.err.contains(u"not taken: "_s + path(u"New/IINA.app/Contents/Resources/en.lproj/MainMenu.strings"_s)
                                    + u": the English side of the interface file MainMenu"_s),
                 qPrintable(added.err));
        QVERIFY(added.err.contains(u"en.lproj/Icon.icns: not a kind of file that holds texts"_s));
        QVERIFY(added.err.contains(u"mul.lproj/Main.xcstrings: a string catalog outside the language folders"_s));
        const qmtest::CliRun shown = run({u"project"_s, u"show"_s, project()});
        // The six are the two xib files and Localizable.strings in the application's Base.lproj,
        // Sparkle.strings in the framework, and the storyboard and the stringsdict in the plug-in.
        // The English and German strings files, the icon, the catalog and the linked paths of the
        // framework add nothing to the count.
        QVERIFY2(shown.out.contains(u"Files: 6\n"_s), qPrintable(shown.out));

        const qmtest::CliRun exported =
            run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"Copy/IINA.app"_s), u"--force"_s});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err + exported.out));
        QVERIFY(exported.out.contains(u"Exported 6 of 6 files"_s));
        // Codes, as the bundle names its folders; strings files, never a whole interface file.
        const QString french = path(u"Copy/IINA.app/Contents/Resources/fr.lproj/"_s);
        // QDir lists by name unless told otherwise, so the expected names stand in alphabetical
        // order. Comparing the whole list also proves that no xib was written beside them.
        QCOMPARE(QDir(french).entryList(QDir::Files),
                 (QStringList{u"Localizable.strings"_s, u"MainMenu.strings"_s, u"PrefGeneralViewController.strings"_s}));
        // The file is looked for under Versions/A, the real folder behind the framework's links.
        QVERIFY(QFile::exists(path(u"Copy/IINA.app/Contents/Frameworks/Sparkle.framework/Versions/A/Resources/fr.lproj/"
                                   "Sparkle.strings"_s)));
        const QString plugIn = path(u"Copy/IINA.app/Contents/PlugIns/Diff.plugin/Contents/Resources/fr.lproj/"_s);
        QVERIFY(QFile::exists(plugIn + u"Main.strings"_s));
        const qm::Result<QByteArray> rules = qm::readFile(plugIn + u"Localizable.stringsdict"_s);
        QVERIFY(rules.ok() && qm::StringsDict::fromData(*rules).ok());

        // The English side gives the base texts, where IINA's English users see other ones than the
        // interface file's ("Open…", not "Open...").
        const QString menu = QString::fromUtf8(qm::readFile(french + u"MainMenu.strings"_s).toOptional().value_or(QByteArray()));
        // A file that could not be read gives an empty text, which fails here. This check has to
        // stay before the next one, which an empty text would pass.
        QVERIFY2(menu.contains(u"/* Class = \"NSMenuItem\"; title = \"Open…\"; ObjectID = \"Kby-lQ-HCW\"; */\n"
                               "\"Kby-lQ-HCW.title\" = \"Ouvrir…\";"_s),
                 qPrintable(menu.left(300)));
        QVERIFY(!menu.contains(u"title = \"Open...\""_s));

        // Every translation of last release comes back for the texts the interface still has.
        for (const QString &name : {u"MainMenu.strings"_s, u"PrefGeneralViewController.strings"_s, u"Localizable.strings"_s}) {
            const std::optional<qm::PlistDictionary> previous = pairsOf(iina(u"fr.lproj/"_s + name));
            const std::optional<qm::PlistDictionary> written = pairsOf(french + name);
            QVERIFY2(previous && written, qPrintable(name));
            qsizetype same = 0;
            // Goes through the exported pairs and counts those whose text equals last release's.
            // Keys that the previous file does not have are passed over, so new texts do not lower
            // the count.
            for (const auto &[key, value] : *written) {
                if (const qm::PlistValue *old = previous->value(key))
                    same += old->toString() == value.toString();
            }
            // At least nine tenths of the previous pairs must come back unchanged, written as a
            // product to stay in whole numbers: of 200 previous pairs, 180 have to match. The
            // measure is the size of the previous file, so a pair missing from the export counts
            // against it.
            QVERIFY2(same * 10 >= previous->size() * 9, qPrintable(name + u' ' + QString::number(same)));
        }
    }

    // A Base interface file added on its own, with a language folder as its previous version:
    // pre-filled from that folder's strings file of its name, exported as such a strings file, and
    // read back with the export as its previous version and exported again, the same bytes.
    void baseInterfaceFileRoundTrip_data()
    {
        // Source and previous are relative to the corpus folder "modern". An empty previous means
        // that the option is left out, and percentDone is the least share of texts that must be
        // translated right after adding.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<int>("percentDone");
        // The stand-in finds a few texts more than the tool that made IINA's French file, and some
        // French texts are the English ones.
        QTest::newRow("IINA's menu, French")
            << u"iina-base/Base.lproj/MainMenu.xib"_s << u"French"_s << u"iina-base/fr.lproj"_s << 80;
        QTest::newRow("IINA's menu, Japanese")
            << u"iina-base/Base.lproj/MainMenu.xib"_s << u"Japanese"_s << u"iina-base/ja.lproj"_s << 80;
        QTest::newRow("IINA's preferences, French")
            << u"iina-base/Base.lproj/PrefGeneralViewController.xib"_s << u"French"_s << u"iina-base/fr.lproj"_s << 80;
        // With nothing to pre-fill from, no share is asked for, but the export must still write a
        // strings file that parses, and the second round must still give the same bytes.
        QTest::newRow("Rectangle's storyboard, no previous version")
            << u"rectangle-storyboard/Base.lproj/Main.storyboard"_s << u"French"_s << QString() << 0;
    }
    void baseInterfaceFileRoundTrip()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, previous);
        QFETCH(int, percentDone);
        const QString name = QFileInfo(source).fileName();
        // The copy keeps a Base.lproj folder as its parent, as it would have in a bundle.
        const QString copy = path(u"src/Base.lproj/"_s + name);
        QVERIFY(copyFile(qmtest::corpusPath(u"modern/"_s + source), copy));
        QCOMPARE(newProject(target).exitCode, 0);
        QStringList arguments{u"project"_s, u"add"_s, project(), copy};
        if (!previous.isEmpty())
            arguments << u"--previous"_s << qmtest::corpusPath(u"modern/"_s + previous);
        const qmtest::CliRun added = run(arguments);
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        // The output begins with the done and total counts, as in "7/8", followed by a space.
        // Multiplying crosswise avoids a division: at 80 percent, 7/8 passes as 700 against 640,
        // while 6/8 would fail as 600 against 640.
        const QString status = added.out.section(u' ', 0, 0);
        QVERIFY2(status.section(u'/', 0, 0).toInt() * 100 >= status.section(u'/', 1, 1).toInt() * percentDone,
                 qPrintable(status));
        QVERIFY(QDir().mkpath(path(u"out"_s)));
        const qmtest::CliRun exported = run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"out"_s), u"--force"_s});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const QString strings = QFileInfo(name).completeBaseName() + u".strings"_s;
        // The folder was empty before the export, so this one name is all that was written:
        // MainMenu.xib gives MainMenu.strings and no interface file.
        QCOMPARE(QDir(path(u"out"_s)).entryList(QDir::Files), QStringList{strings});
        QVERIFY(pairsOf(path(u"out/"_s + strings)));

        // A second project, under its own name, knows nothing of the first one's translations.
        // Whatever it exports can only have come through the strings file in "out".
        QCOMPARE(newProject(target, u"again.qmproj"_s).exitCode, 0);
        const qmtest::CliRun reread =
            run({u"project"_s, u"add"_s, path(u"again.qmproj"_s), copy, u"--previous"_s, path(u"out"_s)});
        QVERIFY2(reread.exitCode == 0, qPrintable(reread.err));
        QVERIFY(QDir().mkpath(path(u"again"_s)));
        const qmtest::CliRun again =
            run({u"project"_s, u"export"_s, path(u"again.qmproj"_s), u"--to"_s, path(u"again"_s), u"--force"_s});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        // Two files that both failed to read would compare equal here, but the one in "out" was
        // already parsed above.
        QCOMPARE(qm::readFile(path(u"again/"_s + strings)).toOptional(), qm::readFile(path(u"out/"_s + strings)).toOptional());
    }

    // Catalogs (one for an interface file) and plural rules added directly: a complete column comes
    // back byte for byte.
    void catalogsAndPluralRulesRoundTrip()
    {
        QCOMPARE(newProject(u"Spanish"_s).exitCode, 0);
        const QString menu = qmtest::corpusPath(u"modern/cog-catalogs/mul.lproj/MainMenu.xcstrings"_s);
        const QString catalog = qmtest::corpusPath(u"modern/cog-catalogs/Localizable.xcstrings"_s);
        const QString rules = qmtest::corpusPath(u"modern/visualdiffer-stringsdict/en.lproj/Localizable.stringsdict"_s);
        const qmtest::CliRun added = run({u"project"_s, u"add"_s, project(), menu, catalog, rules});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        QVERIFY(added.out.startsWith(u"302/302  "_s));
        QVERIFY(QDir().mkpath(path(u"out"_s)));
        const qmtest::CliRun exported = run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"out"_s), u"--force"_s});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        // Only the interface file's catalog is compared byte for byte. The other two files have to
        // be there and readable.
        QCOMPARE(qm::readFile(path(u"out/MainMenu.xcstrings"_s)).toOptional(), qm::readFile(menu).toOptional());
        QVERIFY(qm::readFile(path(u"out/Localizable.xcstrings"_s)).ok());
        QVERIFY(qm::readFile(path(u"out/Localizable.stringsdict"_s)).ok());
    }

    // A catalog holds every language, so exported into a bundle it goes back where it lies there
    // (mul.lproj, or the resources folder itself), never into the target language's folder.
    void catalogsGoBackToTheirPlaceInABundle()
    {
        const QString menu = qmtest::corpusPath(u"modern/cog-catalogs/mul.lproj/MainMenu.xcstrings"_s);
        const QString catalog = qmtest::corpusPath(u"modern/cog-catalogs/Localizable.xcstrings"_s);
        // The catalogs lie in Copy before the export, so a file written to a wrong place would
        // show up as an additional one.
        for (const QString &root : {u"New"_s, u"Copy"_s}) {
            QVERIFY(copyFile(menu, path(root + u"/Cog.app/Contents/Resources/mul.lproj/MainMenu.xcstrings"_s)));
            QVERIFY(copyFile(catalog, path(root + u"/Cog.app/Contents/Resources/Localizable.xcstrings"_s)));
        }
        QCOMPARE(newProject(u"Spanish"_s).exitCode, 0);
        const QString resources = path(u"New/Cog.app/Contents/Resources/"_s);
        // The two files are named one by one instead of adding the whole bundle, so their place in
        // it has to be worked out from their paths.
        const qmtest::CliRun added = run({u"project"_s, u"add"_s, project(), resources + u"mul.lproj/MainMenu.xcstrings"_s,
                                          resources + u"Localizable.xcstrings"_s});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const qmtest::CliRun exported =
            run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"Copy/Cog.app"_s), u"--force"_s});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err + exported.out));
        QVERIFY(exported.out.contains(u"Exported 2 of 2 files"_s));
        const QString copied = path(u"Copy/Cog.app/Contents/Resources/"_s);
        QCOMPARE(qm::readFile(copied + u"mul.lproj/MainMenu.xcstrings"_s).toOptional(), qm::readFile(menu).toOptional());
        QVERIFY(qm::readFile(copied + u"Localizable.xcstrings"_s).ok());
        QStringList catalogs;
        for (QDirIterator it(path(u"Copy/Cog.app"_s), {u"*.xcstrings"_s}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            catalogs.append(it.next());
        // QDirIterator promises no order, so the paths are sorted before they are compared with
        // the expected list.
        catalogs.sort();
        QCOMPARE(catalogs, (QStringList{copied + u"Localizable.xcstrings"_s, copied + u"mul.lproj/MainMenu.xcstrings"_s}));
        // No other folder, such as a language folder, may have appeared beside Resources.
        QCOMPARE(QDir(path(u"Copy/Cog.app/Contents"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{u"Resources"_s});
    }

    // Calls the tool directly because newProject always gives English as the base. The refusal
    // must come before anything is written, so no project file may be left behind.
    void baseIsNoLanguage()
    {
        const qmtest::CliRun made = run({u"project"_s, u"new"_s, project(), u"--base"_s, u"Base"_s, u"--target"_s, u"fr"_s});
        QCOMPARE(made.exitCode, 2);
        QVERIFY(made.err.contains(u"Base is not a language"_s));
        QVERIFY(!QFile::exists(project()));
    }

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString project() const { return path(u"Project.qmproj"_s); }
    qmtest::CliRun run(const QStringList &arguments) const { return qmtest::runCli(arguments, path(u"home"_s)); }
    // The default name has to stay the one project() returns, since tests create the project here
    // and then pass project() to the later commands.
    qmtest::CliRun newProject(const QString &target, const QString &name = u"Project.qmproj"_s) const
    {
        return run({u"project"_s, u"new"_s, path(name), u"--base"_s, u"English"_s, u"--target"_s, target});
    }

    // Owns the directory and deletes it from disk when replaced or destroyed. The helpers above
    // dereference it, so they can be used only after init() has run.
    std::unique_ptr<QTemporaryDir> m_dir;
};

QM_TEST(ModernBundlesTest)
#include "tst_modernbundles.moc"
