/*
 * Tests the formats whose entries are found by key, string catalogs and plural rule files, from
 * reading to export. A file is read for one target language, which decides the plural categories
 * it has entries for, and an entry's done mark decides the state written for it. The exported file
 * is then examined in three ways: as bytes, through the format's own parser, and by reading it
 * again as a LocFile. Damaged and empty files must report an error when they are read.
 */
#include "engine/keyedentry.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/pluralcategories.h"
#include "formats/stringcatalog.h"
#include "formats/stringsdict.h"
#include "platform/files.h"
#include "tests/engine/interfacetesting.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::LocEntry;
using qm::LocFile;

namespace {

// Starts from the Leopard environment of the interface tests and changes the target language
// alone.
qm::FormatEnvironment environmentFor(const QString &language)
{
    qm::FormatEnvironment environment = interfacetesting::environment(interfacetesting::kLeopard);
    environment.targetLanguage = language;
    return environment;
}

// Gives the first entry with this key, or null. The entry belongs to the file and must not be used
// after the file is gone.
const LocEntry *entryWithKey(const LocFile &file, const QString &key)
{
    for (const LocEntry *entry : file.allEntries()) {
        if (qm::keyOfKeyedEntry(*entry) == key)
            return entry;
    }
    return nullptr;
}

// A file that cannot be read gives empty bytes, the same as an empty file.
QByteArray bytesAt(const QString &path)
{
    const qm::Result<QByteArray> bytes = qm::readFile(path);
    return bytes ? *bytes : QByteArray();
}

qsizetype doneCount(const LocFile &file)
{
    return std::count_if(file.allEntries().cbegin(), file.allEntries().cend(),
                         [](const LocEntry *entry) { return entry->isDone(); });
}

const QString kVisualDiffer = u"modern/visualdiffer-stringsdict/en.lproj/Localizable.stringsdict"_s;

} // namespace

class KeyedFormatsTest : public QObject {
    Q_OBJECT
private slots:
    // A catalog is its own previous version: read for a language, exported untouched, it comes back
    // byte for byte, and its entries read back the same.
    void catalogRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("done");
        QTest::newRow("rectangle, French") << u"modern/rectangle-storyboard/mul.lproj/Main.xcstrings"_s << u"fr"_s
                                           << 360 << 280;
        QTest::newRow("rectangle, Japanese") << u"modern/rectangle-storyboard/mul.lproj/Main.xcstrings"_s
                                             << u"ja"_s << 360 << 290;
        QTest::newRow("cog interface catalog, Spanish: complete") << u"modern/cog-catalogs/mul.lproj/MainMenu.xcstrings"_s
                                                                  << u"es"_s << 302 << 302;
        // The catalog has nothing in French, yet all 281 entries appear and none is done: entries
        // come from the catalog's keys and not from its translations.
        QTest::newRow("cog, French (no column yet)") << u"modern/cog-catalogs/Localizable.xcstrings"_s << u"fr"_s
                                                     << 281 << 0;
    }
    void catalogRoundTrip()
    {
        QFETCH(QString, path);
        QFETCH(QString, language);
        QFETCH(int, entries);
        QFETCH(int, done);
        QTemporaryDir folder;
        // Neither of the two optional arguments is given, so translations that are done can come
        // from the catalog alone.
        const std::unique_ptr<LocFile> file =
            LocFile::initWithPath(qmtest::corpusPath(path), {}, {}, environmentFor(language));
        QVERIFY(file);
        QCOMPARE(file->initError(), QString());
        QCOMPARE(file->allEntries().size(), entries);
        QCOMPARE(doneCount(*file), done);
        const qm::Result<qm::PlistDictionary> written = file->makeLocalizedFileAt(folder.path());
        QVERIFY2(written.ok(), qPrintable(written ? QString() : written.failure().describe()));
        // The export keeps the file's name, so it is looked for under that name in the other
        // folder.
        const QString exported = folder.filePath(file->fileName());
        QCOMPARE(bytesAt(exported), bytesAt(qmtest::corpusPath(path)));
        const std::unique_ptr<LocFile> reread = LocFile::initWithPath(exported, {}, {}, environmentFor(language));
        // The copy is byte for byte the same, so reading it for the same language must also lead
        // to the same status.
        QCOMPARE(reread->status(), file->status());
    }

    // Done entries write "translated"; an entry unmarked becomes "needs_review"; a new plural
    // category starts from its nearest sibling, not done, and is written for review.
    void catalogStatesFollowTheDoneMarks()
    {
        QTemporaryDir folder;
        const QString source = qmtest::corpusPath(u"modern/cog-catalogs/Localizable.xcstrings"_s);
        const std::unique_ptr<LocFile> file = LocFile::initWithPath(source, {}, {}, environmentFor(u"es"_s));
        QVERIFY(file && file->initError().isEmpty());
        // The key joins the catalog key and the path of the form in brackets. The helper returns
        // entries as const, and the cast is needed because the mark is changed below.
        LocEntry *many = const_cast<LocEntry *>(entryWithKey(*file, u"%1d day(s) [plural.many]"_s));
        QVERIFY(many);
        QCOMPARE(qm::wordText(many->baseText()), u"%d days"_s);
        // Spanish needs the category "many", which starts here with the text of "other", "%d
        // días", and stays open until somebody marks it.
        QCOMPARE(qm::wordText(many->localizedText()), u"%d días"_s);
        QVERIFY(!many->isDone());
        QCOMPARE(many->comment(), u"day for total"_s); // the catalog's comment is the context
        LocEntry *one = const_cast<LocEntry *>(entryWithKey(*file, u"%1d day(s) [plural.one]"_s));
        QVERIFY(one && one->isDone());
        // Both marks are turned round, so that each state written below must come from the mark
        // and not from what was read.
        one->setCheck(false);
        many->setCheck(true);
        QVERIFY(file->makeLocalizedFileAt(folder.path()).ok());

        // The parser is used directly here, because it shows the state stored with each form.
        const qm::Result<qm::StringCatalog> catalog =
            qm::StringCatalog::fromData(bytesAt(folder.filePath(u"Localizable.xcstrings"_s)));
        QVERIFY(catalog.ok());
        QStringList states;
        // The catalog has many keys, so the forms are filtered for the one under test.
        for (const qm::CatalogForm &form : catalog->forms(u"es"_s, qm::pluralCategoriesForLanguage(u"es"_s))) {
            if (form.key == u"%1d day(s)")
                states.append(form.pathLabel() + u' ' + form.translation.value_or(QString()) + u' ' + form.state);
        }
        // "one" lost its mark and needs review, "many" gained one and counts as translated, and
        // "other" was left alone and keeps its state. The forms must come in the order one, many,
        // other.
        QCOMPARE(states, (QStringList{u"plural.one 1 día needs_review"_s, u"plural.many %d días translated"_s,
                                      u"plural.other %d días translated"_s}));
    }

    // Every rule's forms for the target's categories, nothing else; with the source as previous
    // version, a category the source lacks starts from its nearest one and is not done.
    void pluralRulesWrittenForALanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Russian") << u"ru"_s;
        QTest::newRow("Japanese") << u"ja"_s;
        QTest::newRow("French") << u"fr"_s;
        QTest::newRow("Arabic") << u"ar"_s;
    }
    void pluralRulesWrittenForALanguage()
    {
        QFETCH(QString, language);
        const QStringList categories = qm::pluralCategoriesForLanguage(language);
        QTemporaryDir folder;
        const QString source = qmtest::corpusPath(kVisualDiffer);
        // The source is passed a second time as the previous version, so the forms it has count as
        // translations and the entries made from them are done.
        const std::unique_ptr<LocFile> file = LocFile::initWithPath(source, {}, source, environmentFor(language));
        QVERIFY(file);
        QCOMPARE(file->initError(), QString());
        const qm::Result<qm::StringsDict> rules = qm::StringsDict::fromData(bytesAt(source));
        qsizetype variables = 0;
        for (const qm::PluralRule &rule : rules->rules())
            variables += rule.variables.size();
        // One entry for each rule's format text, and one for each variable in each category. A
        // rule with two variables gives 1 + 2 × 4 = 9 entries in a language with four categories
        // and 3 in a language with one.
        QCOMPARE(file->allEntries().size(), rules->rules().size() + variables * categories.size());

        const LocEntry *few = entryWithKey(*file, u"%ld %lu orphans [value.few]"_s);
        // Checks both directions at once: the entry must exist for languages that have "few" and
        // must be absent for the others.
        QCOMPARE(few != nullptr, categories.contains(u"few"_s));
        if (few) {
            // The source has no "few" for this variable, so the entry borrows its text, including
            // the reference to the nested variable, which must stay as it is.
            QCOMPARE(qm::wordText(few->baseText()), u"%ld %#@direction@ orphans"_s);
            QVERIFY(!few->isDone());
        }
        // "other" is expected in all four languages, and the source supplies it, so it is done
        // from the start.
        const LocEntry *other = entryWithKey(*file, u"%ld %lu orphans [value.other]"_s);
        QVERIFY(other && other->isDone());

        QVERIFY(file->makeLocalizedFileAt(folder.path()).ok());
        const qm::Result<qm::StringsDict> written =
            qm::StringsDict::fromData(bytesAt(folder.filePath(u"Localizable.stringsdict"_s)));
        QVERIFY(written.ok());
        QCOMPARE(written->rules().size(), rules->rules().size());
        for (const qm::PluralRule &rule : written->rules()) {
            for (const qm::PluralVariable &variable : rule.variables) {
                QStringList found = variable.categories();
                QStringList expected = categories;
                // Both lists are sorted, since the order of the categories in the file does not
                // matter here, only that none is missing or extra.
                found.sort();
                expected.sort();
                QCOMPARE(found, expected);
            }
        }
        // Now the exported file is the previous version. It has a form for each category of the
        // language, so the borrowed forms, open in the first reading, count as done too.
        const std::unique_ptr<LocFile> reread = LocFile::initWithPath(
            source, {}, folder.filePath(u"Localizable.stringsdict"_s), environmentFor(language));
        QCOMPARE(doneCount(*reread), reread->allEntries().size());
    }

    void brokenFilesSaySo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("catalog") << u"Broken.xcstrings"_s << QByteArray("{\"strings\" : {");
        QTest::newRow("plural rules") << u"Broken.stringsdict"_s << QByteArray("<plist><dict>");
        // This one is well-formed, but a catalog without any strings is reported as an error all
        // the same.
        QTest::newRow("catalog of nothing") << u"Empty.xcstrings"_s << QByteArray("{\"strings\" : {}}");
    }
    void brokenFilesSaySo()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QVERIFY(qm::writeFileAtomically(path, bytes).ok());
        const std::unique_ptr<LocFile> file = LocFile::initWithPath(path, {}, {}, environmentFor(u"fr"_s));
        QVERIFY(file);
        QVERIFY(!file->initError().isEmpty());
        // The export goes to a folder of its own. In the source's folder the broken file has the
        // same name and would be taken for output.
        QTemporaryDir out;
        // The export must be refused, unless there was no entry to write in the first place.
        QVERIFY(!file->makeLocalizedFileAt(out.path()).ok() || file->allEntries().isEmpty());
        // Nothing may be left on disk for the two damaged files. The empty catalog, the only row
        // containing {}, is exempt.
        QVERIFY(!QFile::exists(out.filePath(name)) || bytes.contains("{}"));
    }
};

QM_TEST(KeyedFormatsTest)
#include "tst_keyedformats.moc"
