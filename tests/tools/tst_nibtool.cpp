#include "tests/testsupport.h"
#include "tests/tools/toolrun.h"
#include "tools/xibdocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString englishXib = u"xib/base-localized-sparkle-suupdatealert/en.lproj/SUUpdateAlert.xib"_s;
const QString germanXib = u"xib/base-localized-sparkle-suupdatealert/de.lproj/SUUpdateAlert.xib"_s;

// How the program pairs a base block with its translation: by the object reference alone.
QString translationFor(const QString &block, const QString &translated)
{
    const qsizetype open = block.indexOf(u"> ("_s);
    const qsizetype close = block.indexOf(u')', open + 3);
    const QString reference = block.mid(open + 3, close - open - 3);
    const qsizetype at = translated.indexOf(u'(' + reference + u')');
    if (open < 0 || close < 0 || at < 0)
        return QString();
    const qsizetype start = translated.indexOf(u"\" = \""_s, at) + 5;
    return translated.mid(start, translated.indexOf(u"\";\n"_s, start) - start);
}

QStringList blocks(const QString &listing)
{
    QStringList pieces = listing.split(u"\n\n"_s);
    pieces.removeAll(QString());
    return pieces;
}

QString baseText(const QString &block)
{
    const qsizetype start = block.lastIndexOf(u"\n\""_s) + 2;
    return block.mid(start, block.indexOf(u"\" = \""_s, start) - start);
}

QString listing(const QStringList &arguments)
{
    const ToolRun run = runTool(u"nibtool"_s, arguments);
    return run.exitCode == 0 ? QString::fromUtf8(run.standardOutput) : u"exit %1: %2"_s.arg(run.exitCode).arg(QString::fromUtf8(run.standardError));
}

} // namespace

class NibtoolTest : public QObject {
    Q_OBJECT
private slots:
    void listingLayout()
    {
        const QString text = listing({u"-L"_s, u"-8"_s, qmtest::corpusPath(englishXib)});
        QVERIFY(text.startsWith(u"/* "_s));
        QVERIFY(text.endsWith(u"\";\n\n"_s));
        QVERIFY(text.contains(u"/* NSButton (Install Update) : <title:Install Update> (oid:76) */\n"
                              "\"Install Update\" = \"Install Update\";\n\n"_s));
        QVERIFY(text.contains(u"/* NSWindow (Software Update) : <title:Software Update> (oid:5) */\n"_s));
        QVERIFY(text.contains(u"/* NSTextField (Release Notes:) : <title:Release Notes:> (oid:17) */\n"_s));
        QStringList texts;
        for (const QString &block : blocks(text))
            texts.append(baseText(block));
        QStringList sorted = texts;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(texts, sorted);
        QCOMPARE(texts.size(), 6);
    }

    void utf16WithoutDashEight()
    {
        const ToolRun run = runTool(u"nibtool"_s, {u"-L"_s, qmtest::corpusPath(germanXib)});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.standardOutput.startsWith("\xFF\xFE/\0*\0"));
        QVERIFY(decodedStrings(run.standardOutput).contains(u"\"Später erinnern\" = \"Später erinnern\";"_s));
    }

    // One block per text; menus and items have no label; a text ending in a line break keeps it raw
    // in the comment and as a space in the label.
    void sharedTextsAndLineBreaks()
    {
        const QString text = listing({u"-L"_s, u"-8"_s,
                                      qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s)});
        QCOMPARE(text.count(u"<title:OtherViews>"_s), 1);
        QVERIFY(text.contains(u"/* NSMenu : <title:OtherViews> (oid:XAi-oh-7Fq) */\n"_s));
        QVERIFY(text.contains(u"/* NSMenuItem : <title:Every 15 minutes> (oid:1Ll-uG-QWh) */\n"_s));
        QVERIFY(text.contains(u"(When new unread articles are retrieved: ) : <title:When new unread articles are retrieved:\n> (oid:"_s));
        QVERIFY(text.contains(u"\"When new unread articles are retrieved:\\n\" = \"When new unread articles are retrieved:\\n\";"_s));
    }

    // The program's two-run read: the same references in both runs; the translated run's values come
    // from the previous file, else the dictionary.
    void twoRuns()
    {
        QTemporaryDir work;
        const QString dictionary = work.filePath(u"English-German.strings"_s);
        QFile file(dictionary);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"Install Update\" = \"Aktualisieren\";\n\"Release Notes:\" = \"Notizen:\";\n\"Unused\" = \"X\";\n");
        file.close();

        const QString base = listing({u"-L"_s, u"-8"_s, qmtest::corpusPath(englishXib)});
        const QString withDictionary = listing({u"-L"_s, u"-8"_s, u"-d"_s, dictionary, qmtest::corpusPath(englishXib)});
        const QString withBoth = listing({u"-L"_s, u"-8"_s, u"-I"_s, qmtest::corpusPath(germanXib), u"-d"_s, dictionary,
                                          qmtest::corpusPath(englishXib)});
        QHash<QString, QString> fromDictionary, fromBoth;
        for (const QString &block : blocks(base)) {
            fromDictionary.insert(baseText(block), translationFor(block, withDictionary));
            fromBoth.insert(baseText(block), translationFor(block, withBoth));
        }
        QCOMPARE(fromDictionary.value(u"Install Update"_s), u"Aktualisieren"_s);
        QCOMPARE(fromDictionary.value(u"Release Notes:"_s), u"Notizen:"_s);
        QCOMPARE(fromDictionary.value(u"Skip This Version"_s), u"Skip This Version"_s);
        QCOMPARE(fromBoth.value(u"Install Update"_s), u"Installieren"_s); // the previous file wins
        QCOMPARE(fromBoth.value(u"Skip This Version"_s), u"Diese Version überspringen"_s);
        QCOMPARE(fromBoth.value(u"Software Update"_s), u"Softwareupdate"_s);
    }

    void writeByBaseText()
    {
        QTemporaryDir work;
        const QString dictionary = work.filePath(u"SUUpdateAlert--temp.strings"_s);
        QFile file(dictionary);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("/* NSButton (Install Update) : <title:Install Update> (oid:76) */\n"
                   "\"Install Update\" = \"Installieren & <los>\";\n\n"
                   "/* NSWindow (Software Update) : <title:Software Update> (oid:5) */\n"
                   "\"Software Update\" = \"Software Update\";\n\";\n\n");
        file.close();
        const QString target = work.filePath(u"out/SUUpdateAlert.xib"_s);
        QVERIFY(QDir().mkpath(work.filePath(u"out"_s)));
        const ToolRun run = runTool(u"nibtool"_s, {u"-8"_s, u"-d"_s, dictionary, u"-w"_s, target,
                                                   qmtest::corpusPath(englishXib)});
        QCOMPARE(run.exitCode, 0);
        const qm::Result<qm::XibDocument> document = qm::readXib(fileBytes(target));
        QVERIFY(document);
        QHash<QString, QString> values;
        for (const qm::XibText &t : document->texts)
            values.insert(t.key(), t.value);
        QCOMPARE(values.value(u"173.title"_s), u"Installieren & <los>"_s);
        QCOMPARE(values.value(u"5.title"_s), u"Software Update"_s);
        QCOMPARE(values.value(u"172.title"_s), u"Skip This Version"_s);
    }
};

QM_TEST(NibtoolTest)
#include "tst_nibtool.moc"
