#include "engine/locentry.h"
#include "engine/locfile.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::LocFile;

namespace {

// Three lines whose second lacks its semicolon: no strings map.
const QByteArray kBrokenPairs = "\"a\" = \"b\";\n\"c\" = \"d\"\n\"e\" = \"f\";\n";
const QByteArray kBrokenPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>a</key>\n";
const QByteArray kBrokenCatalog = "{\n  \"sourceLanguage\" : \"en\",\n  \"strings\" : {\n";

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList fileNamesOf(const QList<qm::Failure> &failures)
{
    QStringList names;
    for (const qm::Failure &failure : failures)
        names.append(QFileInfo(failure.path).fileName());
    return names;
}

qm::FormatEnvironment frenchEnvironment()
{
    qm::FormatEnvironment environment;
    environment.targetLanguage = u"fr"_s;
    return environment;
}

} // namespace

// A source's previous version and dictionary are read beside it, while the source itself is read;
// what they hold and why they do not read reach the file as if read one after another: in the
// format's order, and only when the source reads as far as its inputs.
class InputsBesideSourceTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void unreadableInputsInTheFormatsOrder_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("previousName"); // empty for none
        QTest::addColumn<QByteArray>("previous");
        QTest::addColumn<QByteArray>("dictionary"); // empty for none
        QTest::addColumn<QStringList>("unreadable");
        QTest::addColumn<bool>("sourceReads");

        const QByteArray pairs = "\"a\" = \"A\";\n\"b\" = \"B\";\n";
        const QByteArray plist = qmtest::bytesAt(qmtest::corpusPath(u"plist/growl-GrowlHelperApp-Info.plist"_s));
        const QByteArray rules =
            qmtest::bytesAt(qmtest::corpusPath(u"modern/visualdiffer-stringsdict/en.lproj/Localizable.stringsdict"_s));
        const QByteArray catalog = qmtest::bytesAt(qmtest::corpusPath(u"modern/cog-catalogs/Localizable.xcstrings"_s));
        // Past a megabyte, the source is read on a thread of its own.
        QByteArray largePairs;
        for (int i = 0; largePairs.size() < 2 * 1024 * 1024; ++i)
            largePairs += "/* Item " + QByteArray::number(i) + " */\n\"key." + QByteArray::number(i) + "\" = \"Text\";\n";
        const QStringList both{u"previous"_s, u"dictionary.strings"_s};
        const QStringList dictionaryFirst{u"dictionary.strings"_s, u"previous"_s};

        QTest::newRow("strings file, both broken")
            << u"Localizable.strings"_s << pairs << u"previous"_s << kBrokenPairs << kBrokenPairs << both << true;
        QTest::newRow("strings file, broken dictionary, no previous version")
            << u"Localizable.strings"_s << pairs << QString() << QByteArray() << kBrokenPairs
            << QStringList{u"dictionary.strings"_s} << true;
        QTest::newRow("strings file, a folder as previous version")
            << u"Localizable.strings"_s << pairs << u"previous/"_s << QByteArray() << QByteArray()
            << QStringList{u"previous"_s} << true;
        QTest::newRow("strings file that does not read: its inputs are not reported")
            << u"Localizable.strings"_s << QByteArray("\"a\" = \"\xff\xfe\x80\";\n") << u"previous"_s << kBrokenPairs
            << kBrokenPairs << QStringList() << false;
        QTest::newRow("large strings file, both broken")
            << u"Localizable.strings"_s << largePairs << u"previous"_s << kBrokenPairs << kBrokenPairs << both << true;
        QTest::newRow("large strings file that does not read")
            << u"Localizable.strings"_s << largePairs + "\"a\" = \"\xff\xfe\x80\";\n"
            << u"previous"_s << kBrokenPairs
            << kBrokenPairs << QStringList() << false;
        QTest::newRow("empty strings file") << u"Localizable.strings"_s << QByteArray() << u"previous"_s << kBrokenPairs
                                            << kBrokenPairs << QStringList() << false;
        QTest::newRow("property list, both broken")
            << u"Info.plist"_s << plist << u"previous"_s << kBrokenPlist << kBrokenPairs << dictionaryFirst << true;
        QTest::newRow("property list that does not read: its inputs still are")
            << u"Info.plist"_s << kBrokenPlist << u"previous"_s << kBrokenPlist << kBrokenPairs << dictionaryFirst
            << false;
        QTest::newRow("plural rules, both broken")
            << u"Localizable.stringsdict"_s << rules << u"previous"_s << kBrokenPlist << kBrokenPairs << both << true;
        QTest::newRow("plural rules that do not read")
            << u"Localizable.stringsdict"_s << kBrokenPlist << u"previous"_s << kBrokenPlist << kBrokenPairs
            << QStringList() << false;
        QTest::newRow("catalog, both broken")
            << u"Localizable.xcstrings"_s << catalog << u"previous"_s << kBrokenCatalog << kBrokenPairs << both << true;
        QTest::newRow("catalog as its own previous version, broken dictionary")
            << u"Localizable.xcstrings"_s << catalog << u"Localizable.xcstrings"_s << QByteArray() << kBrokenPairs
            << QStringList{u"dictionary.strings"_s} << true;
        QTest::newRow("catalog that does not read") << u"Localizable.xcstrings"_s << kBrokenCatalog << u"previous"_s
                                                    << kBrokenCatalog << kBrokenPairs << QStringList() << false;
    }

    void unreadableInputsInTheFormatsOrder()
    {
        QFETCH(QString, sourceName);
        QFETCH(QByteArray, source);
        QFETCH(QString, previousName);
        QFETCH(QByteArray, previous);
        QFETCH(QByteArray, dictionary);
        QFETCH(QStringList, unreadable);
        QFETCH(bool, sourceReads);
        QVERIFY(QDir(m_dir->path()).mkpath(u"en.lproj"_s));
        const QString sourcePath = m_dir->filePath(u"en.lproj/"_s + sourceName);
        QVERIFY(writeBytes(sourcePath, source));
        QString previousPath;
        if (previousName == sourceName) {
            previousPath = sourcePath;
        } else if (previousName.endsWith(u'/')) {
            previousPath = m_dir->filePath(previousName.chopped(1));
            QVERIFY(QDir().mkpath(previousPath));
        } else if (!previousName.isEmpty()) {
            previousPath = m_dir->filePath(previousName);
            QVERIFY(writeBytes(previousPath, previous));
        }
        QString dictionaryPath = m_dir->filePath(u"dictionary.strings"_s);
        if (dictionary.isEmpty())
            dictionaryPath = m_dir->filePath(u"no-dictionary.strings"_s);
        else
            QVERIFY(writeBytes(dictionaryPath, dictionary));

        const std::unique_ptr<LocFile> file =
            LocFile::initWithPath(sourcePath, dictionaryPath, previousPath, frenchEnvironment());
        QVERIFY(file);
        QCOMPARE(fileNamesOf(file->unreadableInputs()), unreadable);
        for (const qm::Failure &failure : file->unreadableInputs())
            QVERIFY2(!failure.text.isEmpty(), qPrintable(failure.describe()));
        QCOMPARE(file->initError().isEmpty(), sourceReads);
        QCOMPARE(!file->allEntries().isEmpty(), sourceReads);
    }

    // Every translation a large previous version and dictionary hold reaches its entry of a source
    // read on a thread of its own, and the previous version's encoding the localized file.
    void largeInputsHandedOverWhole()
    {
        constexpr int kPairs = 30000;
        QByteArray source;
        QString previous = u"\uFEFF"_s;
        QByteArray dictionary;
        for (int i = 0; i < kPairs; ++i) {
            const QByteArray number = QByteArray::number(i);
            source += "/* Item " + number + " of the list of items */\n\"key." + number + "\" = \"Text " + number + "\";\n";
            if (i % 2 == 0)
                previous += u"\"key.%1\" = \"Texte %1\";\n"_s.arg(i);
            else
                dictionary += "\"Text " + number + "\" = \"Dico " + number + "\";\n";
        }
        previous += u"\"code.only\" = \"Code\";\n"_s;
        const QString sourcePath = m_dir->filePath(u"Localizable.strings"_s);
        const QString previousPath = m_dir->filePath(u"previous.strings"_s);
        const QString dictionaryPath = m_dir->filePath(u"dictionary.strings"_s);
        QByteArray previousBytes;
        for (const QChar c : previous)
            previousBytes += char(c.unicode() & 0xff) + QByteArray(1, char(c.unicode() >> 8));
        QVERIFY(writeBytes(sourcePath, source));
        QVERIFY(source.size() > 1024 * 1024);
        QVERIFY(writeBytes(previousPath, previousBytes));
        QVERIFY(writeBytes(dictionaryPath, dictionary));

        const std::unique_ptr<LocFile> file =
            LocFile::initWithPath(sourcePath, dictionaryPath, previousPath, frenchEnvironment());
        QVERIFY(file);
        QCOMPARE(file->initError(), QString());
        QVERIFY(file->unreadableInputs().isEmpty());
        QCOMPARE(file->localizedEncoding(), qm::TextEncoding::Utf16LittleEndian);
        QCOMPARE(file->allEntries().size(), kPairs);
        for (int i = 0; i < kPairs; ++i) {
            const QString expected = (i % 2 == 0 ? u"Texte %1"_s : u"Dico %1"_s).arg(i);
            QCOMPARE(file->allEntries().at(i)->localizedWord().value_or(QString()), expected);
        }
        QCOMPARE(file->obsoletePairs().size(), 1);
        QCOMPARE(file->obsoletePairs().at(0).first, u"code.only"_s);
    }

private:
    std::optional<QTemporaryDir> m_dir;
};

QM_TEST(InputsBesideSourceTest)
#include "tst_inputsbesidesource.moc"
