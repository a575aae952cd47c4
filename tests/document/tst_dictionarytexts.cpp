#include "dictionary/dictentry.h"
#include "dictionary/dictwindowcontroller.h"
#include "document/exporter.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "tests/dictionary/dictionarytestsupport.h"
#include "tests/document/flowtesting.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using qm::LocEntry;
using qm::LocFile;

namespace {

constexpr int kLeopard = 0x1058;
constexpr int kTiger = 0x104b;

const QString s_baseDefault = u"Greeting"_s;
const QString s_translationDefault = u"Salut"_s;

// A text as an XML attribute holds it; line breaks and tabs as character references, which the
// attribute keeps (a literal one would become a space).
QString xmlAttribute(const QString &text)
{
    QString escaped;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': escaped += u"&amp;"_s; break;
        case u'<': escaped += u"&lt;"_s; break;
        case u'"': escaped += u"&quot;"_s; break;
        case u'\n': escaped += u"&#10;"_s; break;
        case u'\t': escaped += u"&#9;"_s; break;
        default: escaped += c;
        }
    }
    return escaped;
}

QByteArray xib(const QString &title)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"3.0\" toolsVersion=\"11542\" "
            "systemVersion=\"16G29\" targetRuntime=\"MacOSX.Cocoa\" propertyAccessControl=\"none\">\n"
            "    <objects>\n"
            "        <menu title=\"Main\" systemMenu=\"main\" id=\"29\">\n"
            "            <items>\n"
            "                <menuItem title=\""_s
            + xmlAttribute(title)
            + u"\" id=\"56\"/>\n"
              "            </items>\n"
              "        </menu>\n"
              "    </objects>\n"
              "</document>\n"_s)
        .toUtf8();
}

QByteArray stringsLine(const QString &key, const QString &value)
{
    return (u'"' + key + u"\" = \""_s + value + u"\";\n"_s).toUtf8();
}

QByteArray plist(const QString &text)
{
    qm::PlistDictionary root;
    root.insert(u"Key"_s, qm::PlistValue(text));
    return qm::xmlPropertyListData(qm::PlistValue(root));
}

// What a road leaves for the check: the source that a new read finds the pair from again.
struct Source {
    QString path;
    int systemVersion = kLeopard;
};

} // namespace

// Texts that need escapes in a strings file reach the dictionary as a person reads them, through
// every road that fills it, and a new read of the same base text finds them again unchanged.
class DictionaryTextsTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void oldDictionaryFilesReadAsBefore();

private:
    // Each road fills the fixture's dictionary and names the source a new read finds the pair from.
    void exportRoad(flowtesting::Fixture &fixture, const QString &road, const QString &base,
                    const QString &translation, const QString &writtenBase, Source &source);
    void browserRoad(flowtesting::Fixture &fixture, const QString &road, const QString &base,
                     const QString &translation, const QString &writtenBase, const QString &writtenTranslation,
                     Source &source);
    static std::unique_ptr<LocFile> read(flowtesting::Fixture &fixture, const QString &path,
                                         const QString &dictionary, const QString &previous, int systemVersion);
};

void DictionaryTextsTest::roundTrip_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("base"); // as a person reads it
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("writtenBase"); // as a strings file writes it
    QTest::addColumn<QString>("writtenTranslation");

    struct Text {
        const char *name;
        QString text;
        QString written;
    };
    const QList<Text> texts = {
        {"quote", u"Say \"hi\""_s, u"Say \\\"hi\\\""_s},
        {"two quotes", u"\"\""_s, u"\\\"\\\""_s},
        {"backslash", u"C:\\Temp"_s, u"C:\\\\Temp"_s},
        {"backslash-n as two characters", u"C:\\new"_s, u"C:\\\\new"_s},
        {"line break", u"One\nTwo"_s, u"One\\nTwo"_s},
        {"quote before a semicolon", u"a\";b"_s, u"a\\\";b"_s},
        {"tab", u"col\tcol"_s, u"col\\tcol"_s},
        {"\\U escape", u"caf\u00e9"_s, u"caf\\U00E9"_s},
        {"non-Latin", u"\u958b\u304f \U0001F600"_s, u"\u958b\u304f \U0001F600"_s},
    };
    const QStringList roads{u"strings"_s, u"plist"_s, u"ibtool"_s, u"nibtool"_s, u"typed"_s,
                            u"browser"_s, u"strings import"_s, u"application import"_s, u"glossary import"_s};
    for (const QString &road : roads) {
        for (const Text &text : texts) {
            QTest::addRow("%s, key, %s", qPrintable(road), text.name)
                << road << text.text << s_translationDefault << text.written << s_translationDefault;
            // A typed text is strings-line text, in which a doubled backslash is halved: no typed
            // text stands for a backslash of its own.
            if (road == u"typed" && text.text.contains(u'\\'))
                continue;
            QTest::addRow("%s, value, %s", qPrintable(road), text.name)
                << road << s_baseDefault << text.text << s_baseDefault << text.written;
        }
    }
}

void DictionaryTextsTest::roundTrip()
{
    QFETCH(QString, road);
    QFETCH(QString, base);
    QFETCH(QString, translation);
    QFETCH(QString, writtenBase);
    QFETCH(QString, writtenTranslation);

    flowtesting::Fixture fixture;
    const QString dictionary = *fixture.document->dictionaryPath();
    const bool exported = road == u"strings" || road == u"plist" || road == u"ibtool" || road == u"nibtool"
                          || road == u"typed";
    Source source;
    if (exported)
        exportRoad(fixture, road, base, translation, writtenBase, source);
    else
        browserRoad(fixture, road, base, translation, writtenBase, writtenTranslation, source);
    if (QTest::currentTestFailed())
        return;

    // The dictionary file parses and holds exactly the pair.
    const std::optional<qm::PlistDictionary> pairs = qm::dictionaryWithContentsOfFile(dictionary);
    QVERIFY(pairs);
    qm::PlistDictionary expected;
    // The interface tools' writes give every entry's pair, the untranslated menu's too.
    if (road == u"ibtool" || road == u"nibtool")
        expected.insert(u"Main"_s, qm::PlistValue(u"Main"_s));
    expected.insert(base, qm::PlistValue(translation));
    QCOMPARE(*pairs, expected);

    // A new read of the same base text finds the translation again.
    const std::unique_ptr<LocFile> again = read(fixture, source.path, dictionary, {}, source.systemVersion);
    QVERIFY(again);
    const auto found = std::find_if(again->allEntries().cbegin(), again->allEntries().cend(),
                                    [&](const LocEntry *entry) { return entry->baseText() == base; });
    QVERIFY(found != again->allEntries().cend());
    QCOMPARE((*found)->localizedText(), qm::Word(translation));
    QVERIFY((*found)->isDone());
}

std::unique_ptr<LocFile> DictionaryTextsTest::read(flowtesting::Fixture &fixture, const QString &path,
                                                   const QString &dictionary, const QString &previous,
                                                   int systemVersion)
{
    qm::FormatEnvironment environment = fixture.document->formatEnvironment();
    environment.systemVersion = systemVersion;
    std::unique_ptr<LocFile> file = LocFile::initWithPath(path, dictionary, previous, environment);
    if (file && file->isReading()) {
        QSignalSpy finished(file.get(), &LocFile::readingFinished);
        if (!finished.wait(20000))
            return nullptr;
    }
    return file;
}

// A localization project: a base file and its previous version, read, exported, merged into the
// dictionary. The typed road types the translation instead of reading a previous version.
void DictionaryTextsTest::exportRoad(flowtesting::Fixture &fixture, const QString &road, const QString &base,
                                     const QString &translation, const QString &writtenBase, Source &source)
{
    const bool interface = road == u"ibtool" || road == u"nibtool";
    const QString name = interface ? u"MainMenu.xib"_s : road == u"plist" ? u"Info.plist"_s
                                                                          : u"Localizable.strings"_s;
    const QString previousPath = fixture.path(u"Japanese.lproj/"_s + name);
    QByteArray sourceBytes;
    QByteArray previousBytes;
    if (interface) {
        sourceBytes = xib(base);
        previousBytes = xib(translation);
    } else if (road == u"plist") {
        sourceBytes = plist(base);
        previousBytes = plist(translation);
    } else {
        // The key of the line holds the text too: the previous version is found by key.
        sourceBytes = stringsLine(writtenBase, writtenBase);
        previousBytes = stringsLine(writtenBase, qm::escapeStringsText(translation));
    }
    source = {flowtesting::makeFile(fixture.path(u"English.lproj/"_s + name), sourceBytes),
              road == u"nibtool" ? kTiger : kLeopard};
    QVERIFY(!source.path.isEmpty());
    QVERIFY(!flowtesting::makeFile(previousPath, previousBytes).isEmpty());

    const bool typed = road == u"typed";
    const std::unique_ptr<LocFile> file =
        read(fixture, source.path, {}, typed ? QString() : previousPath, source.systemVersion);
    QVERIFY(file);
    const auto entry = std::find_if(file->allEntries().cbegin(), file->allEntries().cend(),
                                    [&](const LocEntry *e) { return e->baseText() == base; });
    QVERIFY(entry != file->allEntries().cend());
    if (typed)
        (*entry)->setLocalizedWord(translation);
    QCOMPARE((*entry)->localizedText(), qm::Word(translation));

    const QString out = flowtesting::makeFolder(fixture.path(u"out"_s));
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    qm::Exporter exporter(*fixture.document, fixture.ui);
    QVERIFY(exporter.saveDictionary(*pairs).ok());

    // The localized file says what the entry says.
    const std::unique_ptr<LocFile> localized =
        read(fixture, QDir(out).filePath(name), {}, {}, source.systemVersion);
    QVERIFY(localized);
    if (interface || road == u"plist") {
        const auto written = std::find_if(localized->allEntries().cbegin(), localized->allEntries().cend(),
                                          [&](const LocEntry *e) { return e->baseText() == translation; });
        QVERIFY(written != localized->allEntries().cend());
    } else {
        const std::optional<qm::PlistDictionary> written = qm::dictionaryWithContentsOfFile(QDir(out).filePath(name));
        QVERIFY(written);
        QCOMPARE(written->string(base), translation);
    }
}

// The dictionary browser and its three imports, each writing the dictionary file; the base text is
// then found again in a strings source.
void DictionaryTextsTest::browserRoad(flowtesting::Fixture &fixture, const QString &road, const QString &base,
                                      const QString &translation, const QString &writtenBase,
                                      const QString &writtenTranslation, Source &source)
{
    const QString dictionary = *fixture.document->dictionaryPath();
    qm::DictWindowController browser(dictionary, dicttest::languageTable());
    browser.importer().setFormatEnvironment(fixture.document->formatEnvironment());
    browser.registerMyNotifications();
    if (road == u"browser") {
        const qm::DictEntryPointer pair = browser.addEntry();
        pair->setKey(base);
        pair->setValue(translation);
        QVERIFY(browser.saveDictionary().ok());
    } else if (road == u"strings import") {
        const QString table = flowtesting::makeFile(fixture.path(u"Import.strings"_s),
                                                    stringsLine(writtenBase, writtenTranslation));
        QVERIFY(!table.isEmpty());
        browser.importer().importFiles({table}, {u"app"_s});
    } else if (road == u"application import") {
        // A string table and an interface file in each language folder, giving the same pair.
        const QString resources = fixture.path(u"Sample.app/Contents/Resources/"_s);
        QVERIFY(!flowtesting::makeFile(resources + u"English.lproj/Localizable.strings"_s,
                                       stringsLine(u"Key"_s, writtenBase))
                     .isEmpty());
        QVERIFY(!flowtesting::makeFile(resources + u"Japanese.lproj/Localizable.strings"_s,
                                       stringsLine(u"Key"_s, writtenTranslation))
                     .isEmpty());
        QVERIFY(!flowtesting::makeFile(resources + u"English.lproj/MainMenu.xib"_s, xib(base)).isEmpty());
        QVERIFY(!flowtesting::makeFile(resources + u"Japanese.lproj/MainMenu.xib"_s, xib(translation)).isEmpty());
        browser.importer().importFiles({fixture.path(u"Sample.app"_s)}, {u"app"_s});
        QCOMPARE(browser.importer().pendingImportCount(), 0);
    } else {
        // Glossary texts are taken as they stand in the file.
        const QString glossary = flowtesting::makeFile(
            fixture.path(u"Glossary.ad"_s),
            (u"<Proj><TranslationSet><base loc=\"en\">"_s + base + u"</base><tran loc=\"ja\">"_s + translation
             + u"</tran></TranslationSet></Proj>"_s)
                .toUtf8());
        QVERIFY(!glossary.isEmpty());
        browser.importer().importFiles({glossary}, {u"app"_s});
    }
    QVERIFY(!browser.isEdited());
    source = {flowtesting::makeFile(fixture.path(u"Other.lproj/Localizable.strings"_s),
                                    stringsLine(u"Key"_s, writtenBase)),
              kLeopard};
    QVERIFY(!source.path.isEmpty());
}

// Dictionary files written before backslashes were escaped hold them bare; they read as they did.
void DictionaryTextsTest::oldDictionaryFilesReadAsBefore()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"English-French.strings"_s);
    QVERIFY(qm::writeFileAtomically(path, QByteArray("\"C:\\Temp\" = \"x\";\n\"a\\nb\" = \"c\\\"d\";\n")).ok());
    const std::optional<qm::PlistDictionary> old = qm::dictionaryWithContentsOfFile(path);
    QVERIFY(old);
    QCOMPARE(old->keys(), (QStringList{u"C:Temp"_s, u"a\nb"_s}));
    QCOMPARE(old->string(u"a\nb"_s), u"c\"d"_s);
    // Written again, the file reads back to the same map.
    QVERIFY(qm::writeToStringsFile(*old, path, true).ok());
    QCOMPARE(qm::dictionaryWithContentsOfFile(path), old);
}

QM_TEST(DictionaryTextsTest)
#include "tst_dictionarytexts.moc"
