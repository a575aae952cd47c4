/*
 * Runs the command-line tool on real localization files and checks that translations survive the
 * trip out to XLIFF and back. Before each test a fresh temporary folder gets a small application
 * bundle and a project made from it; tests of other formats lay out their own files and project in
 * that same folder. Data goes from project to XLIFF, through a Python script that fills in
 * targets, back by import, and in some tests on into localized files. The tests judge the outcome
 * by exit codes, the printed summary, the parsed XLIFF and the bytes on disk. Python tools count,
 * convert and translate the units, so a misreading shared by our own reader and writer would still
 * show.
 */
#include "formats/xliffdocument.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Debian's translate-toolkit is the other side: its own XLIFF reader and writer, not ours.
const QString kPython = u"/usr/bin/python3"_s;

// Gives the first unit of every file a target, as a translator in another tool does, and prints the
// file-and-id of each unit it translated, one a line.
const QString kTranslate = uR"(
import sys
from translate.storage import xliff
store = xliff.xlifffile.parsefile(open(sys.argv[1], 'rb'))
seen = set()
for unit in store.units:
    original = unit.getid().split('\x04')[0]
    if original in seen:
        continue
    seen.add(original)
    unit.target = 'FR ' + unit.source
    unit.markapproved(True)
    print(unit.getid().replace('\x04', ': '))
store.savefile(sys.argv[2])
)"_s;

// Gives the units named after the two files a target of "FR " and their id, marked final.
const QString kTranslateUnits = uR"(
import sys
from translate.storage import xliff
store = xliff.xlifffile.parsefile(open(sys.argv[1], 'rb'))
wanted = set(sys.argv[3:])
for unit in store.units:
    if unit.getid().split('\x04')[-1] in wanted:
        unit.target = 'FR ' + unit.getid().split('\x04')[-1]
        unit.markapproved(True)
store.savefile(sys.argv[2])
)"_s;

} // namespace

// quillmere-cli project export-xliff and import-xliff on a bundle laid out from corpus files, with
// translate-toolkit reading what we write and writing what we read.
class XliffCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void translatedElsewhereAndBroughtBack();
    void catalogIsLaidOutAsXcodes();
    void xcodesCatalogIsImported();
    void pluralFormsGoByXcodesIds();
    void propertyListTextsGoByKeyPath();
    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once per row.
    void badInputChangesNothing_data();
    void badInputChangesNothing();
    void textXmlCannotHoldIsRefused();

private:
    // Needs m_dir, so it can be called only once init has made the folder; the same holds for path
    // and project.
    qmtest::CliRun run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString project() const { return path(u"Vienna.qmproj"_s); }
    // Writes a new export of the Vienna project and parses it; a failed run or an unreadable file
    // gives an empty document.
    qm::XliffDocument exportAgain();

    // Owns the folder of the current test. Replacing or destroying the QTemporaryDir deletes the
    // folder with all its contents, so no test may rely on files left by another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test function and every data row. A check that fails here keeps
// the test itself from running on a half-built project.
void XliffCommandsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Ends in a slash so that file names can be appended. The part after Vienna.app/ is what the
    // export later gives as each file's original.
    const QString english = path(u"Vienna.app/Contents/Resources/English.lproj/"_s);
    QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"strings/quicksilver-en-Localizable.strings"_s),
                             english + u"Localizable.strings"_s));
    QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s),
                             english + u"GeneralPreferencesView.xib"_s));
    QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"strings/growl-SampleDisplay-en-InfoPlist.strings"_s),
                             english + u"InfoPlist.strings"_s));
    // The languages are given by name, yet the export writes them as the codes "en" and "fr",
    // which the tests below expect.
    QCOMPARE(run({u"project"_s, u"new"_s, project(), u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode, 0);
    // The bundle folder is added rather than its files, so the command has to find the three files
    // inside it.
    const qmtest::CliRun added = run({u"project"_s, u"add"_s, project(), path(u"Vienna.app"_s)});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
}

// The test macros leave with a bare return, which a function returning a document cannot do, so
// failure is told by an empty document instead. The caller must compare the number of files before
// it indexes into them.
qm::XliffDocument XliffCommandsTest::exportAgain()
{
    // The time in milliseconds keeps this name apart from Vienna.xliff and Translated.xliff, which
    // lie in the same folder.
    const QString out = path(u"export-%1.xliff"_s.arg(QDateTime::currentMSecsSinceEpoch()));
    const qmtest::CliRun exported = run({u"project"_s, u"export-xliff"_s, project(), out});
    if (exported.exitCode != 0)
        return {};
    return qm::readXliff(qmtest::bytesAt(out)).toOptional().value_or(qm::XliffDocument());
}

// Follows one translation the whole way: export, a count by outside tools, translation by script,
// import, a second export compared unit by unit with the first, and finally the localized bundle.
void XliffCommandsTest::translatedElsewhereAndBroughtBack()
{
    const QString out = path(u"Vienna.xliff"_s);
    const qmtest::CliRun exported = run({u"project"_s, u"export-xliff"_s, project(), out});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    // A file that cannot be read becomes an empty document, so the size check next must come
    // before any indexing.
    const qm::XliffDocument before = qm::readXliff(qmtest::bytesAt(out)).toOptional().value_or(qm::XliffDocument());
    QCOMPARE(before.files.size(), 3);
    // This total is the yardstick for four later checks: the export summary, the Python count, the
    // PO message count and the import summary.
    qsizetype units = 0;
    for (const qm::XliffFile &file : before.files) {
        units += file.units.size();
        QCOMPARE(file.sourceLanguage, u"en"_s);
        QCOMPARE(file.targetLanguage, u"fr"_s);
    }
    QVERIFY(exported.out.startsWith(u"exported %1 units of 3 files"_s.arg(units)));
    // The order of files matters here: index 0 must be the XIB, and index 1 is taken for
    // InfoPlist.strings near the end of the test.
    QCOMPARE(before.files.at(0).original, u"Contents/Resources/English.lproj/GeneralPreferencesView.xib"_s);
    // A XIB text is identified by its object's id and the property's name, joined by a dot.
    QCOMPARE(before.files.at(0).units.front().id, u"1Ll-uG-QWh.title"_s);

    // translate-toolkit reads one unit per entry, and its PO conversion one message per unit.
    const qmtest::CliRun counted = qmtest::runProgram(
        kPython, {u"-c"_s, u"import sys; from translate.storage import xliff; print(len(xliff.xlifffile.parsefile(open(sys.argv[1], 'rb')).units))"_s, out},
        QProcessEnvironment::systemEnvironment());
    QVERIFY2(counted.exitCode == 0, qPrintable(counted.err));
    QCOMPARE(counted.out.trimmed(), QString::number(units));
    const qmtest::CliRun po = qmtest::runProgram(u"/usr/bin/xliff2po"_s, {out, path(u"Vienna.po"_s)},
                                                 QProcessEnvironment::systemEnvironment());
    QVERIFY2(po.exitCode == 0, qPrintable(po.err));
    // The newline before and the space after limit the count to the keyword at the start of a
    // line, so msgid_plural would not be counted.
    QCOMPARE(qmtest::bytesAt(path(u"Vienna.po"_s)).count("\nmsgid "), units + 1); // and the header

    const QString translated = path(u"Translated.xliff"_s);
    const qmtest::CliRun translating = qmtest::runProgram(kPython, {u"-c"_s, kTranslate, out, translated},
                                                          QProcessEnvironment::systemEnvironment());
    QVERIFY2(translating.exitCode == 0, qPrintable(translating.err));
    // Each line reads "original: id", the form rebuilt in the loop below to look units up. Without
    // trimming, the last newline would add an empty fourth entry.
    const QStringList changed = translating.out.trimmed().split(u'\n');
    QCOMPARE(changed.size(), 3);

    const qmtest::CliRun imported = run({u"project"_s, u"import-xliff"_s, project(), translated});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    // Every unit must be accounted for: with 50 units in the export, the summary would have to say
    // 3 updated and 47 unchanged.
    QVERIFY2(imported.out.startsWith(u"updated 3, unchanged %1, unknown units 0"_s.arg(units - 3)), qPrintable(imported.out));

    // Exactly those entries changed: the next export differs in their targets alone.
    const qm::XliffDocument after = exportAgain();
    // Also catches a failed second export, which comes back with no files, before the loop reaches
    // into after.
    QCOMPARE(after.files.size(), before.files.size());
    for (qsizetype f = 0; f < before.files.size(); ++f) {
        const qm::XliffFile &was = before.files.at(f);
        const qm::XliffFile &now = after.files.at(f);
        QCOMPARE(now.units.size(), was.units.size());
        // Units are compared by position, so a change in their order between exports fails as well
        // as a change in their content.
        for (qsizetype u = 0; u < was.units.size(); ++u) {
            const bool isChanged = changed.contains(was.original + u": "_s + was.units.at(u).id);
            QCOMPARE(now.units.at(u).id, was.units.at(u).id);
            QCOMPARE(now.units.at(u).source, was.units.at(u).source);
            if (isChanged) {
                // The target is optional, and comparing it as such keeps a missing target distinct
                // from an empty one.
                QCOMPARE(now.units.at(u).target, std::optional<QString>(u"FR "_s + was.units.at(u).source));
                // The script marks the unit approved, and after the import the project is expected
                // to export it with the state "translated".
                QCOMPARE(now.units.at(u).state, u"translated"_s);
            } else {
                QCOMPARE(now.units.at(u).target, was.units.at(u).target);
                QCOMPARE(now.units.at(u).state, was.units.at(u).state);
            }
        }
    }

    // The localized files carry them.
    QVERIFY(QDir().mkpath(path(u"Out.app/Contents/Resources"_s)));
    const qmtest::CliRun localized = run({u"project"_s, u"export"_s, project(), u"--to"_s, path(u"Out.app"_s), u"--yes"_s});
    QVERIFY2(localized.exitCode == 0, qPrintable(localized.out + localized.err));
    // The source folder English.lproj has its counterpart in French.lproj, with the file names
    // kept.
    const QString french = path(u"Out.app/Contents/Resources/French.lproj/"_s);
    // The text is sought as it stands, so this works only while the first unit's source has no
    // character that XML writes escaped, such as an ampersand.
    QVERIFY(QString::fromUtf8(qmtest::bytesAt(french + u"GeneralPreferencesView.xib"_s))
                .contains(u"FR "_s + before.files.at(0).units.front().source));
    const QString strings = QString::fromUtf8(qmtest::bytesAt(french + u"InfoPlist.strings"_s));
    // A strings file escapes quotes, so the expected text must too: a source of Say "hi" is sought
    // as = "FR Say \"hi\". The source is copied first because replace changes the string it is
    // called on.
    QVERIFY2(strings.contains(u"= \"FR "_s + QString(before.files.at(1).units.front().source).replace(u"\""_s, u"\\\""_s)),
             qPrintable(strings));
}

// Takes a catalog from the corpus as the model and compares structure with it, while the
// languages, file names and copied sources are checked against our own project.
void XliffCommandsTest::catalogIsLaidOutAsXcodes()
{
    // The same command that writes a single file for a name ending in .xliff writes a folder for
    // one ending in .xcloc.
    const QString catalog = path(u"fr.xcloc"_s);
    const qmtest::CliRun exported = run({u"project"_s, u"export-xliff"_s, project(), catalog});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    const QString xcode = qmtest::corpusPath(u"modern/stats-xcloc/en.xcloc"_s);
    const QJsonObject ours = QJsonDocument::fromJson(qmtest::bytesAt(catalog + u"/contents.json"_s)).object();
    const QJsonObject theirs = QJsonDocument::fromJson(qmtest::bytesAt(xcode + u"/contents.json"_s)).object();
    // Only the keys are compared, since values such as the target locale differ between the two
    // catalogs. QJsonObject returns its keys sorted, so their order in the file does not matter.
    QCOMPARE(ours.keys(), theirs.keys());
    QCOMPARE(ours.value(u"toolInfo"_s).toObject().keys(), theirs.value(u"toolInfo"_s).toObject().keys());
    QCOMPARE(ours.value(u"developmentRegion"_s).toString(), u"en"_s);
    QCOMPARE(ours.value(u"targetLocale"_s).toString(), u"fr"_s);
    QCOMPARE(ours.value(u"version"_s), theirs.value(u"version"_s));
    // The list must match exactly, so an extra entry fails too. Ignoring case puts contents.json
    // first; a case-sensitive sort would put the capital L and S before it.
    QCOMPARE(QDir(catalog).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
             QStringList({u"contents.json"_s, u"Localized Contents"_s, u"Source Contents"_s}));
    // The XLIFF inside is named after the target language, not after the catalog's source.
    QCOMPARE(QDir(catalog + u"/Localized Contents"_s).entryList(QDir::Files), QStringList{u"fr.xliff"_s});
    // Kept as a Result so that a failed read stops at ok(); an empty document in its place would
    // let the loop pass without comparing anything.
    const qm::Result<qm::XliffDocument> xliff = qm::readXliff(qmtest::bytesAt(catalog + u"/Localized Contents/fr.xliff"_s));
    QVERIFY(xliff.ok());
    for (const qm::XliffFile &file : xliff->files) {
        // The original of each file doubles as its path under Source Contents, and the copy there
        // must equal the bundle's file byte for byte.
        const QString source = catalog + u"/Source Contents/"_s + file.original;
        QCOMPARE(qmtest::bytesAt(source), qmtest::bytesAt(path(u"Vienna.app/"_s + file.original)));
    }
    // A second export replaces the catalog whole.
    QCOMPARE(run({u"project"_s, u"export-xliff"_s, project(), catalog}).exitCode, 0);
    // The wildcard would also match a leftover beside the catalog, for example fr.xcloc.old, so
    // replacing must leave just the one folder.
    QCOMPARE(QDir(m_dir->path()).entryList({u"fr.xcloc*"_s}, QDir::AllEntries), QStringList{u"fr.xcloc"_s});
}

// Xcode names files by their place in its project, and its targets carry no state.
void XliffCommandsTest::xcodesCatalogIsImported()
{
    const QString xcode = qmtest::corpusPath(u"modern/stats-xcloc/en.xcloc"_s);
    const QString sources = path(u"Stats"_s);
    QStringList files;
    // Each file keeps its path from the catalog below the Stats folder, so that the end of its
    // path still equals the original that the XLIFF gives.
    for (const QString &relative : {u"Stats/Supporting Files/en.lproj/Localizable.strings"_s,
                                    u"Modules/CPU/en.lproj/InfoPlist.strings"_s, u"LaunchAtLogin/en.lproj/InfoPlist.strings"_s}) {
        QVERIFY(qmtest::copyFile(xcode + u"/Source Contents/"_s + relative, sources + u'/' + relative));
        files << sources + u'/' + relative;
    }
    const QString stats = path(u"Stats.qmproj"_s);
    // The target is English as well because the catalog is an English one, and import refuses a
    // file that translates into another language than the project's.
    QCOMPARE(run({u"project"_s, u"new"_s, stats, u"--base"_s, u"English"_s, u"--target"_s, u"English"_s}).exitCode, 0);
    QCOMPARE(run(QStringList{u"project"_s, u"add"_s, stats} + files).exitCode, 0);

    // The catalog folder itself is passed, and import has to find the XLIFF inside it.
    const qmtest::CliRun imported = run({u"project"_s, u"import-xliff"_s, stats, xcode});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    // The catalog's other modules are not in the project; every unit of the three files is known.
    const qm::XliffDocument xliff =
        qm::readXliff(qmtest::bytesAt(xcode + u"/Localized Contents/en.xliff"_s)).toOptional().value_or(qm::XliffDocument());
    qsizetype known = 0;
    qsizetype unknown = 0;
    for (const qm::XliffFile &file : xliff.files) {
        // Works out the expected counts independently of the tool. A path ending in
        // Modules/CPU/en.lproj/InfoPlist.strings matches the original of that name, so all units
        // of that file count as known.
        const bool inProject = std::any_of(files.begin(), files.end(), [&](const QString &f) { return f.endsWith(file.original); });
        (inProject ? known : unknown) += file.units.size();
    }
    // Guards against an empty or nearly empty document, with which the summary check would prove
    // little.
    QVERIFY(known > 3);
    // Nothing may be updated, and units of files outside the project are only counted: they do not
    // make the import fail.
    QVERIFY2(imported.out.startsWith(u"updated 0, unchanged %1, unknown units %2, source changed since the export 0"_s.arg(known).arg(unknown)),
             qPrintable(imported.out));
}

// A string catalog's forms and a plural rules file's formats and forms each have their own unit,
// named as Xcode names them, and come back into the localized files by those names.
void XliffCommandsTest::pluralFormsGoByXcodesIds()
{
    const QString catalog = path(u"Cog/Localizable.xcstrings"_s);
    const QString rules = path(u"VisualDiffer/en.lproj/Localizable.stringsdict"_s);
    QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"modern/cog-catalogs/Localizable.xcstrings"_s), catalog));
    QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"modern/visualdiffer-stringsdict/en.lproj/Localizable.stringsdict"_s), rules));
    const QString plurals = path(u"Plurals.qmproj"_s);
    QCOMPARE(run({u"project"_s, u"new"_s, plurals, u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode, 0);
    const qmtest::CliRun added = run({u"project"_s, u"add"_s, plurals, catalog, rules});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));

    const QString out = path(u"Plurals.xliff"_s);
    QCOMPARE(run({u"project"_s, u"export-xliff"_s, plurals, out}).exitCode, 0);
    const qm::XliffDocument xliff = qm::readXliff(qmtest::bytesAt(out)).toOptional().value_or(qm::XliffDocument());
    QCOMPARE(xliff.files.size(), 2);
    // The file name is part of the key because an id has to be unique only within its own file.
    QHash<QString, QString> sourceOf; // "original: id"
    for (const qm::XliffFile &file : xliff.files) {
        QSet<QString> ids;
        for (const qm::XliffUnit &unit : file.units) {
            ids.insert(unit.id);
            sourceOf.insert(file.original + u": "_s + unit.id, unit.source);
        }
        // A set drops duplicates, so equal sizes prove that no id occurs twice in the file.
        QCOMPARE(ids.size(), file.units.size());
    }
    // French has one, many and other; the catalog's English source has one and other.
    const QString days = u"Localizable.xcstrings: %1d day(s)|==|plural."_s;
    QCOMPARE(sourceOf.value(days + u"one"_s), u"1 day"_s);
    // English has no such form of its own, so the unit for "many" takes the text of "other" as its
    // source.
    QCOMPARE(sourceOf.value(days + u"many"_s), u"%d days"_s);
    QCOMPARE(sourceOf.value(days + u"other"_s), u"%d days"_s);
    // A key split into forms has no unit under its bare name.
    QVERIFY(!sourceOf.contains(u"Localizable.xcstrings: %1d day(s)"_s));
    // Here the id is a path through the nested dictionaries, each step written as name:type and
    // the text itself as :string.
    const QString orphans = u"en.lproj/Localizable.stringsdict: /%ld %lu orphans:dict/"_s;
    QCOMPARE(sourceOf.value(orphans + u"NSStringLocalizedFormatKey:dict/:string"_s), u"%#@value@"_s);
    QCOMPARE(sourceOf.value(orphans + u"value:dict/one:dict/:string"_s), u"%ld %#@direction@ orphan"_s);
    QVERIFY(sourceOf.contains(orphans + u"value:dict/many:dict/:string"_s));
    QVERIFY(sourceOf.contains(orphans + u"direction:dict/other:dict/:string"_s));

    // The same ids from export to export.
    const QString again = path(u"Again.xliff"_s);
    QCOMPARE(run({u"project"_s, u"export-xliff"_s, plurals, again}).exitCode, 0);
    // Equality to the byte means that an export may hold nothing that varies from run to run, such
    // as a time or an unstable order.
    QCOMPARE(qmtest::bytesAt(again), qmtest::bytesAt(out));

    // One id from each file, without the file name, since the script compares only the part of the
    // unit's id after the separator.
    const QStringList translated = {u"%1d day(s)|==|plural.many"_s, u"/%ld %lu orphans:dict/value:dict/one:dict/:string"_s};
    const QString back = path(u"Back.xliff"_s);
    const qmtest::CliRun translating = qmtest::runProgram(kPython, QStringList{u"-c"_s, kTranslateUnits, out, back} + translated,
                                                          QProcessEnvironment::systemEnvironment());
    QVERIFY2(translating.exitCode == 0, qPrintable(translating.err));
    const qmtest::CliRun imported = run({u"project"_s, u"import-xliff"_s, plurals, back});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    QVERIFY2(imported.out.startsWith(u"updated 2, "_s) && imported.out.contains(u"unknown units 0,"_s), qPrintable(imported.out));

    QVERIFY(QDir().mkpath(path(u"out"_s)));
    const qmtest::CliRun localized = run({u"project"_s, u"export"_s, plurals, u"--to"_s, path(u"out"_s), u"--force"_s});
    QVERIFY2(localized.exitCode == 0, qPrintable(localized.out + localized.err));
    // The target holds the id itself, so finding it under "value" shows which unit was written.
    // This id has no character that JSON must escape, so it can be sought as plain text.
    const QString written = QString::fromUtf8(qmtest::bytesAt(path(u"out/Localizable.xcstrings"_s)));
    QVERIFY(written.contains(u"\"value\" : \"FR %1d day(s)|==|plural.many\""_s));
    // The localized rules file lies directly in the output folder, without the en.lproj part of
    // its original.
    QVERIFY(qmtest::bytesAt(path(u"out/Localizable.stringsdict"_s)).contains("<string>FR /%ld %lu orphans:dict/value:dict/one:dict/:string</string>"));
}

// Python's own property list reader walks the same tree: each text's key path is its unit's id,
// repeated texts ("[name]" in every format) apart.
void XliffCommandsTest::propertyListTextsGoByKeyPath()
{
    const QString defaults = path(u"GrowlTunes.app/Contents/Resources/English.lproj/Defaults.plist"_s);
    QVERIFY(qmtest::copyFile(qmtest::corpusPath(u"plist/growl-GrowlTunes-defaults.plist"_s), defaults));
    const QString growl = path(u"GrowlTunes.qmproj"_s);
    QCOMPARE(run({u"project"_s, u"new"_s, growl, u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode, 0);
    QCOMPARE(run({u"project"_s, u"add"_s, growl, path(u"GrowlTunes.app"_s)}).exitCode, 0);
    const QString out = path(u"GrowlTunes.xliff"_s);
    QCOMPARE(run({u"project"_s, u"export-xliff"_s, growl, out}).exitCode, 0);
    const qm::XliffDocument xliff = qm::readXliff(qmtest::bytesAt(out)).toOptional().value_or(qm::XliffDocument());
    QCOMPARE(xliff.files.size(), 1);

    // Joins dictionary keys and list indexes with slashes and no leading one: format, movie,
    // titleArray and the first item give format/movie/titleArray/0. Values that are not text, such
    // as numbers, print nothing.
    const QString walk = uR"(
import plistlib, sys
def walk(value, path):
    if isinstance(value, str):
        print(path)
    elif isinstance(value, list):
        for i, item in enumerate(value):
            walk(item, path + '/' + str(i) if path else str(i))
    elif isinstance(value, dict):
        for key, item in value.items():
            walk(item, path + '/' + key if path else key)
walk(plistlib.load(open(sys.argv[1], 'rb')), '')
)"_s;
    const qmtest::CliRun paths = qmtest::runProgram(kPython, {u"-c"_s, walk, defaults}, QProcessEnvironment::systemEnvironment());
    QVERIFY2(paths.exitCode == 0, qPrintable(paths.err));
    QStringList ids;
    for (const qm::XliffUnit &unit : xliff.files.front().units)
        ids << unit.id;
    // Compares order as well as content: units must follow the order in which the property list
    // holds its texts.
    QCOMPARE(ids, paths.out.trimmed().split(u'\n'));
    QVERIFY(ids.contains(u"format/movie/titleArray/0"_s) && ids.contains(u"format/music/titleArray/0"_s));

    const QString back = path(u"Back.xliff"_s);
    const qmtest::CliRun translating = qmtest::runProgram(
        kPython, {u"-c"_s, kTranslateUnits, out, back, u"format/movie/titleArray/0"_s}, QProcessEnvironment::systemEnvironment());
    QVERIFY2(translating.exitCode == 0, qPrintable(translating.err));
    const qmtest::CliRun imported = run({u"project"_s, u"import-xliff"_s, growl, back});
    // One id was translated, so one unit may change, even where the same text also stands under
    // another id.
    QVERIFY2(imported.out.startsWith(u"updated 1, unchanged %1, unknown units 0,"_s.arg(ids.size() - 1)), qPrintable(imported.out));
}

// Each row pairs the bytes to import with a piece of the expected error message. Empty bytes stand
// for the oversized file, which the test makes itself.
void XliffCommandsTest::badInputChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // A complete document but for the language at %1. It names a file that init puts in the
    // project, so each row built on it differs from good input only in its own defect.
    const QByteArray head = "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\">"
                            "<file original=\"Contents/Resources/English.lproj/InfoPlist.strings\" source-language=\"en\" "
                            "target-language=\"%1\" datatype=\"plaintext\"><body><trans-unit id=\"CFBundleName\">"
                            "<source>SampleDisplay</source><target state=\"final\">X</target></trans-unit></body></file></xliff>";
    // A XIB is well-formed XML, so this must be refused for its content and not as a syntax error.
    QTest::newRow("not XLIFF") << qmtest::bytesAt(qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s)) << u"not an XLIFF 1.2 document"_s;
    // The project made by init translates into French. The head is copied because replace works in
    // place.
    QTest::newRow("another target language") << QByteArray(head).replace("%1", "de") << u"translates into \"de\""_s;
    // The opening target tag now meets a closing source tag.
    QTest::newRow("malformed") << QByteArray(head).replace("%1", "fr").replace("</target>", "</source>") << u"malformed XML"_s;
    // With "fr" filled in, the first 300 bytes end inside the opening target tag.
    QTest::newRow("truncated") << QByteArray(head).replace("%1", "fr").first(300) << u"truncated"_s;
    // The expansion would be only four times "lol", 12 characters, so the refusal cannot depend on
    // the size reached.
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>"
                      "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\"><file><body><trans-unit id=\"a\">"
                      "<source>&lol2;</source></trans-unit></body></file></xliff>")
        << u"entity"_s;
    QTest::newRow("500 MB") << QByteArray() << u"larger than"_s;
}

// A refused import must exit with 1, say why, and leave the project file as it was, byte for byte.
void XliffCommandsTest::badInputChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString in = path(u"bad.xliff"_s);
    if (bytes.isEmpty()) {
        // Sparse: the size is there without the disk space.
        QFile big(in);
        // Resizing gives 524,288,000 bytes without writing them. The file is closed at the end of
        // this block, before the import opens it.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(500ll * 1024 * 1024));
    } else {
        QVERIFY(qm::writeFileAtomically(in, bytes).ok());
    }
    // Read after init has filled the project and before the import, so the comparison at the end
    // covers the import alone.
    const QByteArray before = qmtest::bytesAt(project());
    const qmtest::CliRun imported = run({u"project"_s, u"import-xliff"_s, project(), in});
    QCOMPARE(imported.exitCode, 1);
    QVERIFY2(imported.err.contains(message), qPrintable(imported.err));
    QCOMPARE(qmtest::bytesAt(project()), before);
}

// A strings file may hold a control character; XML cannot: the export says which text and writes
// nothing, rather than a file that reads back short.
void XliffCommandsTest::textXmlCannotHoldIsRefused()
{
    const QString source = path(u"Bell.app/Contents/Resources/English.lproj/Localizable.strings"_s);
    QVERIFY(qm::createFolderAtPath(QFileInfo(source).path()).ok());
    // The doubled backslash puts the escape \U0007 into the file as plain characters, and the
    // control character appears only when the strings file is parsed. The harmless "open" entry
    // comes first, so the error must pick out the right unit.
    QVERIFY(qm::writeFileAtomically(source, "\"open\" = \"Open\";\n\"bell\" = \"Ring \\U0007 now\";\n").ok());
    const QString bell = path(u"Bell.qmproj"_s);
    QCOMPARE(run({u"project"_s, u"new"_s, bell, u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode, 0);
    const qmtest::CliRun added = run({u"project"_s, u"add"_s, bell, source});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    // Both forms of export, single file and catalog folder, must refuse the text in the same way.
    for (const QString &name : {u"Bell.xliff"_s, u"fr.xcloc"_s}) {
        const qmtest::CliRun exported = run({u"project"_s, u"export-xliff"_s, bell, path(name)});
        QCOMPARE(exported.exitCode, 1);
        // The message has to give both the unit's id and the character's code, so that the user
        // can find the text.
        QVERIFY2(exported.err.contains(u"unit \"bell\""_s) && exported.err.contains(u"U+0007"_s), qPrintable(exported.err));
        QVERIFY(!QFileInfo::exists(path(name)));
    }
    // Looks beyond the exact name, so a partly written catalog left under a longer name fails too.
    QCOMPARE(QDir(m_dir->path()).entryList({u"fr.xcloc*"_s}, QDir::AllEntries), QStringList());
}

// The moc file included after this is needed because the Q_OBJECT class is declared in a source
// file and not in a header. Qt Test finds the private slots through the meta-object defined there.
QM_TEST(XliffCommandsTest)
#include "tst_xliffcommands.moc"
