#include "engine/localizedstrings.h"
#include "formats/propertylist.h"
#include "tests/testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using qm::PlistDictionary;

namespace {

// A table that is missing or cannot be read becomes an empty one, so callers have to check that it
// holds something.
PlistDictionary table(const QString &language)
{
    return qm::dictionaryWithContentsOfFile(u":/"_s + language + u".lproj/Localizable.strings"_s)
        .value_or(PlistDictionary());
}

// The marks the program puts a value into: %@, %1, %2 and -name-.
QStringList marks(const QString &text)
{
    // Sorted, because a translation may change the order of the marks but not their number: "%1 of
    // %2" and "%2 / %1" both give %1, %2, while a dropped %@ makes the lists differ.
    static const QRegularExpression mark(u"%@|%\\d|-name-"_s);
    QStringList found;
    for (const QRegularExpressionMatch &match : mark.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

// Every text a window layout shows, as the layout loader puts it through the table.
QStringList layoutTexts(const QString &resource)
{
    // The properties whose strings a user gets to see. Strings in other properties, such as names
    // used by the code, are passed over.
    static const QStringList shown = {u"text"_s, u"toolTip"_s, u"statusTip"_s, u"title"_s, u"windowTitle"_s,
                                      u"placeholderText"_s};
    QFile file(resource);
    // The failure is returned as if it were a text of the layout. No table has it as a key, so the
    // test fails and names the resource.
    if (!file.open(QIODevice::ReadOnly))
        return {u"(cannot read "_s + resource + u')'};
    QXmlStreamReader xml(&file);
    QStringList texts;
    bool inShownProperty = false;
    // atEnd() is also true after an XML error, so damaged input ends the loop with the texts found
    // so far.
    while (!xml.atEnd()) {
        xml.readNext();
        // The flag remembers, from the start of a property to its end, whether its strings count,
        // because the text sits in a string element inside the property. Strings marked
        // notr="true" are not meant for translation and are left out.
        if (xml.isStartElement() && xml.name() == u"property")
            inShownProperty = shown.contains(xml.attributes().value(u"name"_s).toString());
        else if (xml.isEndElement() && xml.name() == u"property")
            inShownProperty = false;
        else if (inShownProperty && xml.isStartElement() && xml.name() == u"string"
                 && xml.attributes().value(u"notr"_s) != u"true") {
            // Reads on to the end of the string element. An empty text is dropped, as there is
            // nothing to look up.
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                texts.append(text);
        }
    }
    return texts;
}

} // namespace

// The interface's string tables: English, and the French and Japanese ones made from it.
class LocalizedTablesTest : public QObject {
    Q_OBJECT
private slots:
    void tableOfTheLocale_data();
    void tableOfTheLocale();
    void translatedTables_data();
    void translatedTables();
    void layoutTextsAreInTheTable_data();
    void layoutTextsAreInTheTable();
    void everyTextOfTheSourcesIsInTheTable();
};

void LocalizedTablesTest::tableOfTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("path");
    // A Canadian locale gets the French table: the language decides, not the territory.
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::Canada) << u":/French.lproj/Localizable.strings"_s;
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese) << u":/Japanese.lproj/Localizable.strings"_s;
    QTest::newRow("English") << QLocale(QLocale::English) << u":/English.lproj/Localizable.strings"_s;
    // Languages without a table, and the C locale below, fall back to English.
    QTest::newRow("a language without a table") << QLocale(QLocale::German) << u":/English.lproj/Localizable.strings"_s;
    QTest::newRow("C") << QLocale::c() << u":/English.lproj/Localizable.strings"_s;
}

void LocalizedTablesTest::tableOfTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, path);
    QCOMPARE(qm::localizedStringsPath(locale), path);
}

void LocalizedTablesTest::translatedTables_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("files");
    // The expected word for "Files" is written out here, which shows that the right language was
    // loaded and not just some table with the same keys.
    QTest::newRow("French") << u"French"_s << u"Fichiers"_s;
    QTest::newRow("Japanese") << u"Japanese"_s << u"ファイル"_s;
}

// Same keys as the English table, the program's marks kept, nearly every text translated.
void LocalizedTablesTest::translatedTables()
{
    QFETCH(QString, language);
    QFETCH(QString, files);
    const PlistDictionary english = table(u"English"_s);
    const PlistDictionary translated = table(language);
    QVERIFY(english.size() > 100);
    QCOMPARE(translated.keys(), english.keys());
    QCOMPARE(translated.value(u"Files"_s)->toString(), files);
    QCOMPARE(translated.value(u"plistHeader"_s)->toString(), english.value(u"plistHeader"_s)->toString());
    int same = 0;
    QStringList lostMarks;
    for (const QString &key : english.keys()) {
        const QString base = english.value(key)->toString();
        const QString text = translated.value(key)->toString();
        same += text == base;
        if (marks(text) != marks(base))
            lostMarks.append(key);
    }
    QCOMPARE(lostMarks, QStringList());
    // Names that read the same in both languages ("OK", "Date", "Catalan"): a few in a few hundred.
    QVERIFY2(same <= english.size() / 30, qPrintable(QString::number(same)));
}

void LocalizedTablesTest::layoutTextsAreInTheTable_data()
{
    QTest::addColumn<QString>("resource");
    for (const char *name : {"MainWindow", "PreferenceWindow", "DictBrowserWindow"})
        QTest::newRow(name) << u":/"_s + QLatin1StringView(name) + u".ui"_s;
}

void LocalizedTablesTest::layoutTextsAreInTheTable()
{
    QFETCH(QString, resource);
    const PlistDictionary english = table(u"English"_s);
    const QStringList texts = layoutTexts(resource);
    // A layout that yields no texts at all would leave nothing missing and pass.
    QVERIFY(!texts.isEmpty());
    QStringList missing;
    for (const QString &text : texts) {
        // The English text itself is the key, so a text changed in a layout must be changed in the
        // table as well.
        if (!english.value(text))
            missing.append(text);
    }
    QCOMPARE(missing, QStringList());
}

// Every text the program looks up by a literal key, and every language name of the pop-ups: a text
// missing from the English table would stay English in every other language.
void LocalizedTablesTest::everyTextOfTheSourcesIsInTheTable()
{
    const PlistDictionary english = table(u"English"_s);
    static const QRegularExpression call(uR"re(localizedString\(\s*((?:u?"(?:[^"\\]|\\.)*"\s*)+)_s\s*\))re"_s);
    static const QRegularExpression piece(uR"re(u?"((?:[^"\\]|\\.)*)")re"_s);
    QStringList missing;
    int found = 0;
    for (const char *folder : {"platform", "formats", "engine", "dictionary", "document", "interface", "app"}) {
        QDirIterator files(QStringLiteral(QM_SOURCE_DIR "/") + QLatin1StringView(folder), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &one : call.globalMatch(source)) {
                QString key;
                for (const QRegularExpressionMatch &part : piece.globalMatch(one.captured(1)))
                    key += part.captured(1);
                key.replace(u"\\\""_s, u"\""_s).replace(u"\\n"_s, u"\n"_s);
                ++found;
                if (!english.value(key))
                    missing.append(QFileInfo(file.fileName()).fileName() + u": "_s + key);
            }
        }
    }
    QVERIFY(found > 100);
    const PlistDictionary languages =
        qm::dictionaryWithContentsOfFile(u":/LanguageTable.plist"_s).value_or(PlistDictionary());
    QVERIFY(languages.size() > 30);
    for (const QString &number : languages.keys()) {
        const QString name = languages.value(number)->dictionary().string(u"name"_s);
        if (!english.value(name))
            missing.append(u"LanguageTable.plist: "_s + name);
    }
    QCOMPARE(missing, QStringList());
}

QM_TEST(LocalizedTablesTest)
#include "tst_localizedtables.moc"
