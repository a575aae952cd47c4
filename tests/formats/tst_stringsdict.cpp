/*
 * Reads a plural-rule file, replaces its rules and writes it back, checking each step. The first
 * test pins what the corpus file's first rule looks like once read. The second fills the variables
 * with a language's categories, then looks at the written bytes twice: as a plain property list,
 * which shows keys that StringsDict may not expose, and through StringsDict again. The third hands
 * fromData bytes that hold no rule dictionary and expects a failure.
 */
#include "formats/plistvalue.h"
#include "formats/pluralcategories.h"
#include "formats/propertylist.h"
#include "formats/stringsdict.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qm::PluralRule;
using qm::StringsDict;

namespace {

// A failed read gives empty bytes rather than an error. fromData refuses those, as the "empty" row
// below pins, so a missing corpus file shows up as a failed ok() check in the calling test.
QByteArray visualDiffer()
{
    const qm::Result<QByteArray> bytes =
        qm::readFile(qmtest::corpusPath(u"modern/visualdiffer-stringsdict/en.lproj/Localizable.stringsdict"_s));
    return bytes ? *bytes : QByteArray();
}

} // namespace

class StringsDictTest : public QObject {
    Q_OBJECT
private slots:
    void readsEveryRuleAndVariable()
    {
        const qm::Result<StringsDict> file = StringsDict::fromData(visualDiffer());
        QVERIFY(file.ok());
        QCOMPARE(file->rules().size(), 18);
        const PluralRule &first = file->rules().front();
        QCOMPARE(first.key, u"%ld %lu orphans"_s);
        QCOMPARE(first.formatKey, u"%#@value@"_s);
        QCOMPARE(first.variables.size(), 2);
        QCOMPARE(first.variables.at(0).name, u"value"_s);
        QCOMPARE(first.variables.at(0).categories(), (QStringList{u"one"_s, u"other"_s}));
        QCOMPARE(first.variables.at(0).form(u"one"_s), u"%ld %#@direction@ orphan"_s);
        // Lists are compared in order and as found: this variable has no "other" form, and reading
        // must not add one.
        QCOMPARE(first.variables.at(1).categories(), (QStringList{u"zero"_s, u"one"_s}));
    }

    // Written for a language, every variable holds exactly the forms given; its type keys
    // and whatever is no rule stay as read.
    void writesExactlyTheGivenCategories_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Russian") << u"ru"_s;
        QTest::newRow("Japanese") << u"ja"_s;
        QTest::newRow("French") << u"fr"_s;
        QTest::newRow("Arabic") << u"ar"_s;
    }
    void writesExactlyTheGivenCategories()
    {
        QFETCH(QString, language);
        const QStringList categories = qm::pluralCategoriesForLanguage(language);
        const qm::Result<StringsDict> file = StringsDict::fromData(visualDiffer());
        QVERIFY(file.ok());
        QList<PluralRule> rules = file->rules();
        for (PluralRule &rule : rules) {
            // The added mark lies outside ASCII, so the check on the written key proves both that
            // the edited key is used and that its encoding survives.
            rule.formatKey = u"« "_s + rule.formatKey;
            for (qm::PluralVariable &variable : rule.variables) {
                // Without clearing, forms from the file would stay beside the new ones, such as
                // the "zero" read for "direction" in a language that has no such category.
                variable.forms.clear();
                for (const QString &category : categories)
                    variable.forms.append({category, category + u" form"_s});
            }
        }
        // The edits were made on a copy of the rules; file still holds what was read and supplies
        // the rest of the output.
        const QByteArray written = file->dataWithRules(rules);
        const qm::Result<qm::PlistValue> list = qm::readPropertyList(written);
        QVERIFY(list.ok());
        const qm::PlistDictionary &map = list->dictionary().value(u"%ld %lu orphans"_s)->dictionary();
        QCOMPARE(map.string(u"NSStringLocalizedFormatKey"_s), u"« %#@value@"_s);
        const qm::PlistDictionary &direction = map.value(u"direction"_s)->dictionary();
        QCOMPARE(direction.string(u"NSStringFormatSpecTypeKey"_s), u"NSStringPluralRuleType"_s);
        QCOMPARE(direction.string(u"NSStringFormatValueTypeKey"_s), u"lu"_s);
        const qm::Result<StringsDict> reread = StringsDict::fromData(written);
        QVERIFY(reread.ok());
        QCOMPARE(reread->rules().size(), 18);
        for (const PluralRule &rule : reread->rules()) {
            for (const qm::PluralVariable &variable : rule.variables) {
                QStringList found = variable.categories();
                QStringList expected = categories;
                // Both sides are sorted because the order of forms is not checked here, just that
                // none is missing or extra.
                found.sort();
                expected.sort();
                QCOMPARE(found, expected);
            }
        }
    }

    void refusesWhatIsNoRuleFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a property list") << QByteArray("<plist><dict><key>a</key>");
        // A well-formed property list whose root is an array: parsing succeeds, so the refusal has
        // to come from the check of the root's type.
        QTest::newRow("a list") << QByteArray("<plist version=\"1.0\"><array/></plist>");
        QTest::newRow("empty") << QByteArray();
    }
    void refusesWhatIsNoRuleFile()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!StringsDict::fromData(bytes).ok());
    }
};

QM_TEST(StringsDictTest)
#include "tst_stringsdict.moc"
