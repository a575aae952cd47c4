#include "tests/testsupport.h"
#include "tests/tools/toolrun.h"
#include "formats/keyedarchive.h"
#include "platform/childprocess.h"
#include "tools/compilednib.h"
#include "tools/stringspairs.h"
#include "tools/xibdocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QHash<QString, QString> valuesByKey(const QByteArray &xib)
{
    QHash<QString, QString> values;
    const qm::Result<qm::XibDocument> document = qm::readXib(xib);
    if (document)
        for (const qm::XibText &t : document->texts)
            values.insert(t.key(), t.value);
    return values;
}

// Every object's frame as the document writes it, by object ID.
QHash<QString, QString> framesById(const QByteArray &xib)
{
    QHash<QString, QString> frames;
    const qm::Result<qm::XibDocument> document = qm::readXib(xib);
    if (!document)
        return frames;
    for (auto it = document->objectsById.cbegin(); it != document->objectsById.cend(); ++it)
        if (const int frame = document->tree.child(it.value(), u"rect", u"frame"); frame >= 0)
            frames.insert(it.key(), document->tree.at(frame).attributeValue(u"width") + u'x'
                                        + document->tree.at(frame).attributeValue(u"height") + u'@'
                                        + document->tree.at(frame).attributeValue(u"x") + u','
                                        + document->tree.at(frame).attributeValue(u"y"));
    return frames;
}

// The texts of a .nib folder's designable.nib that its compiled keyedobjects.nib does not hold.
QStringList compiledTextsOutOfStep(const QString &nib)
{
    const qm::Result<qm::XibDocument> designable = qm::readXib(fileBytes(nib + u"/designable.nib"_s));
    const qm::Result<qm::KeyedArchive> archive = qm::KeyedArchive::fromData(fileBytes(nib + u"/keyedobjects.nib"_s));
    if (!designable || !archive)
        return {u"unreadable"_s};
    const QHash<int, qsizetype> paired = qm::pairCompiledObjects(*designable, *archive);
    QStringList outOfStep;
    for (const qm::XibText &text : designable->texts) {
        const auto owner = paired.constFind(text.site.host);
        const std::optional<qsizetype> target =
            owner == paired.cend() ? std::nullopt : archive->reference(*owner, text.site.name);
        if (!target || archive->text(*target) != text.value)
            outOfStep.append(text.key() + u" = "_s + text.value);
    }
    return outOfStep;
}

} // namespace

class IbtoolGenerateTest : public QObject {
    Q_OBJECT
private slots:
    void realPairs_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("generated");
        QTest::newRow("01 integer IDs, German") << u"01-sparkle-suupdatealert-de/SUUpdateAlert.xib"_s
                                                << u"01-sparkle-suupdatealert-de/SUUpdateAlert.strings"_s;
        QTest::newRow("02 string children, quotes") << u"02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s
                                                    << u"02-vienna-generalpreferencesview-en/GeneralPreferencesView.strings"_s;
        QTest::newRow("03 tool tips, accessibility") << u"03-vienna-syncingpreferencesview-cs/SyncingPreferencesView.xib"_s
                                                     << u"03-vienna-syncingpreferencesview-cs/SyncingPreferencesView.strings"_s;
        QTest::newRow("04 toolbar, segments") << u"04-openemu-oelibrarycontroller/OELibraryController.xib"_s
                                              << u"04-openemu-oelibrarycontroller/OELibraryController.strings"_s;
        QTest::newRow("05 bindings, mixed IDs") << u"05-openemu-oeprefgameplaycontroller/OEPrefGameplayController.xib"_s
                                                << u"05-openemu-oeprefgameplaycontroller/OEPrefGameplayController.strings"_s;
        QTest::newRow("06 archive format nib folder") << u"06-vienna-generalpreferences-archive/GeneralPreferences.nib"_s
                                                      << u"06-vienna-generalpreferences-archive/GeneralPreferences.strings"_s;
    }

    // The app's command line: relative names, run in the folder of the interface file.
    void realPairs()
    {
        QFETCH(QString, source);
        QFETCH(QString, generated);
        QTemporaryDir work;
        const QString sourcePath = qmtest::corpusPath(u"xib/"_s + source);
        const QString out = work.filePath(u"Name__temp.strings"_s);
        const ToolRun run = runTool(u"ibtool"_s, {u"--generate-stringsfile"_s, out, QFileInfo(sourcePath).fileName()},
                                    QFileInfo(sourcePath).absolutePath());
        QCOMPARE(run.exitCode, 0);
        const QByteArray bytes = fileBytes(out);
        QVERIFY(bytes.startsWith("\xFF\xFE\n\0"));
        const QString expected = decodedStrings(fileBytes(qmtest::corpusPath(u"xib/"_s + generated)));
        const QString actual = decodedStrings(bytes);
        QCOMPARE(actual.split(u"\n\n"_s), expected.split(u"\n\n"_s)); // block for block
        QCOMPARE(actual, expected);
    }

    // The archive format as later Xcode versions write it: object records name their object ID as
    // <string key="id">. Every text of the file comes out, none is left behind.
    void recordsWithStringIds()
    {
        QTemporaryDir work;
        const QString source = qmtest::corpusPath(u"modern/adium-nib/Base.lproj/AppearancePrefs.nib"_s);
        const QString out = work.filePath(u"AppearancePrefs__temp.strings"_s);
        const ToolRun run = runTool(u"ibtool"_s, {u"--generate-stringsfile"_s, out, source});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.standardError, QByteArray());
        const qm::Result<qm::StringsPairs> pairs = qm::stringsPairsFromData(fileBytes(out));
        QVERIFY(pairs);
        // Every text of the designable file (pop-up cells mirror their items and give none).
        const qm::Result<qm::XibDocument> document = qm::readXib(fileBytes(source + u"/designable.nib"_s));
        QVERIFY(document);
        QCOMPARE(document->textsWithoutObjectId, 0);
        QCOMPARE(pairs->pairs.size(), document->texts.size());
        QCOMPARE(pairs->pairs.size(), 37);
        QCOMPARE(pairs->pairs.value(u"115.title"_s), u"Service Icons:"_s);
    }

    void longOptionSpelling()
    {
        QTemporaryDir work;
        const QString out = work.filePath(u"x.strings"_s);
        const ToolRun run = runTool(u"ibtool"_s, {qmtest::corpusPath(u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.xib"_s),
                                                  u"--generate-strings-file"_s, out});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(decodedStrings(fileBytes(out)),
                 decodedStrings(fileBytes(qmtest::corpusPath(u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.strings"_s))));
    }
};

class IbtoolWriteTest : public QObject {
    Q_OBJECT
private slots:
    // English base plus the German strings gives a file that generates the German strings again and
    // differs from the English file only in the translated values.
    void baseToLocalized()
    {
        QTemporaryDir work;
        const QString base = qmtest::corpusPath(u"xib/base-localized-sparkle-suupdatealert/en.lproj/SUUpdateAlert.xib"_s);
        const QString strings = qmtest::corpusPath(u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.strings"_s);
        const QString target = work.filePath(u"SUUpdateAlert.xib"_s);
        ToolRun run = runTool(u"ibtool"_s, {u"SUUpdateAlert.xib"_s, u"--strings-file"_s, strings, u"--write"_s, target},
                              QFileInfo(base).absolutePath());
        QCOMPARE(run.exitCode, 0);

        const QString generated = work.filePath(u"g.strings"_s);
        run = runTool(u"ibtool"_s, {u"--generate-stringsfile"_s, generated, target});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(decodedStrings(fileBytes(generated)), decodedStrings(fileBytes(strings)));

        QString expected = QString::fromUtf8(fileBytes(base));
        const QHash<QString, QString> english = valuesByKey(fileBytes(base));
        const QHash<QString, QString> german = valuesByKey(fileBytes(target));
        QCOMPARE(german.size(), english.size());
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            expected.replace(u"title=\""_s + it.value() + u'"', u"title=\""_s + german.value(it.key()) + u'"');
        QCOMPARE(QString::fromUtf8(fileBytes(target)), expected);
    }

    void hardValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes") << u"5.title"_s << u"Say \"hi\" and 'bye'"_s;
        QTest::newRow("ampersand and brackets") << u"171.title"_s << u"Tom & <Jerry> &amp;"_s;
        QTest::newRow("line breaks") << u"170.title"_s << u"first\nsecond\n"_s;
        QTest::newRow("non-Latin") << u"172.title"_s << u"Пропустить 日本語 🌍 مرحبا"_s;
        QTest::newRow("white space only") << u"173.title"_s << u"\n"_s;
        QTest::newRow("tab and backslash") << u"175.title"_s << u"a\tb\\c"_s;
        QTest::newRow("string child to attribute") << u"BbI-0A-zEG.title"_s << u"plain"_s;
    }

    void hardValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString base = key.startsWith(u"BbI"_s)
                                 ? qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s)
                                 : qmtest::corpusPath(u"xib/base-localized-sparkle-suupdatealert/en.lproj/SUUpdateAlert.xib"_s);
        QTemporaryDir work;
        QString escaped = value;
        escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s).replace(u"\n"_s, u"\\n"_s).replace(u"\t"_s, u"\\t"_s);
        const QString strings = work.filePath(u"t.strings"_s);
        writeBytes(strings, (u"\"%1\" = \"%2\";\n"_s.arg(key, escaped)).toUtf8());
        const QString target = work.filePath(u"out.xib"_s);
        ToolRun run = runTool(u"ibtool"_s, {base, u"--strings-file"_s, strings, u"--write"_s, target});
        QCOMPARE(run.exitCode, 0);

        QHash<QString, QString> expected = valuesByKey(fileBytes(base));
        QVERIFY(expected.contains(key));
        expected.insert(key, value);
        QCOMPARE(valuesByKey(fileBytes(target)), expected);

        const QString generated = work.filePath(u"g.strings"_s);
        run = runTool(u"ibtool"_s, {u"--generate-stringsfile"_s, generated, target});
        QCOMPARE(run.exitCode, 0);
        const qm::Result<qm::StringsPairs> pairs = qm::stringsPairsFromData(fileBytes(generated));
        QVERIFY(pairs);
        QCOMPARE(pairs->pairs.value(key), value);
    }

    // The app's translation file ends in a stray `";` when its last entry was never translated.
    void strayEndOfTranslationFile()
    {
        QTemporaryDir work;
        const QString base = qmtest::corpusPath(u"xib/base-localized-sparkle-suupdatealert/en.lproj/SUUpdateAlert.xib"_s);
        const QString strings = work.filePath(u"SUUpdateAlert--temp.strings"_s);
        writeBytes(strings, "/* Class = \"NSWindow\"; title = \"Software Update\"; ObjectID = \"5\"; */\n"
                            "\"5.title\" = \"Softwareupdate\";\n\n"
                            "/* Class = \"NSButtonCell\"; title = \"Install Update\"; ObjectID = \"173\"; */\n"
                            "\"173.title\" = \"Install Update\";\n\";\n\n");
        const QString target = work.filePath(u"out.xib"_s);
        const ToolRun run = runTool(u"ibtool"_s, {base, u"--strings-file"_s, strings, u"--write"_s, target});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.standardError.isEmpty());
        const QHash<QString, QString> values = valuesByKey(fileBytes(target));
        QCOMPARE(values.value(u"5.title"_s), u"Softwareupdate"_s);
        QCOMPARE(values.value(u"173.title"_s), u"Install Update"_s);
    }

    // The archive format and a .nib folder: base64 texts, mutable strings, a folder written back.
    void archiveNibFolder()
    {
        QTemporaryDir work;
        const QString source = qmtest::corpusPath(u"xib/06-vienna-generalpreferences-archive/GeneralPreferences.nib"_s);
        const QString strings = work.filePath(u"t.strings"_s);
        writeBytes(strings, "\"64.title\" = \"Fenster & <Co>\";\n\"70.title\" = \"Andere\";\n\"73.title\" = \"Manuell\";\n"
                            "\"158.title\" = \"Wenn neue Artikel kommen:\\n\";\n\"159.title\" = \"  \";\n"
                            "\"123.title\" = \"Nichts \\\"tun\\\"\";\n");
        const QString target = work.filePath(u"GeneralPreferences.nib"_s);
        ToolRun run = runTool(u"ibtool"_s, {source, u"--strings-file"_s, strings, u"--write"_s, target});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFileInfo(target + u"/designable.nib"_s).isFile());
        QCOMPARE(compiledTextsOutOfStep(target), QStringList());

        QHash<QString, QString> expected = valuesByKey(fileBytes(source + u"/designable.nib"_s));
        const qm::Result<qm::StringsPairs> pairs = qm::stringsPairsFromData(fileBytes(strings));
        QVERIFY(pairs);
        for (auto it = pairs->pairs.cbegin(); it != pairs->pairs.cend(); ++it) {
            QVERIFY2(expected.contains(it.key()), qPrintable(it.key()));
            expected.insert(it.key(), it.value());
        }
        QCOMPARE(valuesByKey(fileBytes(target + u"/designable.nib"_s)), expected);
    }

    // An incremental localization starts from the translator's layout: every frame the German
    // version changed for an object still in the base is kept; an object the previous version does
    // not have keeps the base's frame; the texts come from the strings file.
    void incrementalKeepsTheTranslatorsLayout()
    {
        QTemporaryDir work;
        const QString base = qmtest::corpusPath(u"xib/base-localized-sparkle-suupdatealert/en.lproj/SUUpdateAlert.xib"_s);
        const QByteArray german = fileBytes(qmtest::corpusPath(u"xib/base-localized-sparkle-suupdatealert/de.lproj/SUUpdateAlert.xib"_s));
        const QHash<QString, QString> baseFrames = framesById(fileBytes(base));
        const QHash<QString, QString> germanFrames = framesById(german);
        QStringList changed;
        for (auto it = baseFrames.cbegin(); it != baseFrames.cend(); ++it)
            if (germanFrames.value(it.key()) != it.value())
                changed.append(it.key());
        changed.sort();
        QCOMPARE(changed.size(), 3);
        // The first of them is new as far as the previous version knows.
        const QString previous = work.filePath(u"previous.xib"_s);
        writeBytes(previous, QByteArray(german).replace("id=\"" + changed.first().toUtf8() + '"', "id=\"renamed\""));
        const QString strings = work.filePath(u"de.strings"_s);
        writeBytes(strings, fileBytes(qmtest::corpusPath(u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.strings"_s)));
        const QString target = work.filePath(u"SUUpdateAlert.xib"_s);
        const ToolRun run = runTool(u"ibtool"_s, {base, u"--strings-file"_s, strings, u"--incremental-file"_s, previous,
                                                  u"--write"_s, target});
        QCOMPARE(run.exitCode, 0);
        const QHash<QString, QString> frames = framesById(fileBytes(target));
        QCOMPARE(frames.size(), baseFrames.size());
        for (auto it = baseFrames.cbegin(); it != baseFrames.cend(); ++it) {
            const QString expected = it.key() == changed.first() ? it.value() : germanFrames.value(it.key());
            QCOMPARE(frames.value(it.key()), expected);
        }
        QCOMPARE(valuesByKey(fileBytes(target)).value(u"173.title"_s), u"Installieren"_s);
    }

    // A compiled form in the newer binary format cannot be rebuilt: the designable file is localized
    // and the user told that the application keeps the base language.
    void compiledFormThatCannotBeLocalizedIsTold()
    {
        QTemporaryDir work;
        const QString source = work.filePath(u"AccountProxy.nib"_s);
        QVERIFY(QDir().mkpath(source));
        writeBytes(source + u"/designable.nib"_s,
                   fileBytes(qmtest::corpusPath(u"modern/adium-nib/Base.lproj/AccountProxy.nib/designable.nib"_s)));
        writeBytes(source + u"/keyedobjects.nib"_s, "NIBArchive\x01\x00\x00\x00");
        const QString strings = work.filePath(u"fr.strings"_s);
        writeBytes(strings, "\"80.title\" = \"Se connecter par proxy\";\n");
        const QString target = work.filePath(u"Out.nib"_s);
        const ToolRun run = runTool(u"ibtool"_s, {source, u"--strings-file"_s, strings, u"--write"_s, target});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.standardError.contains("cannot be localized here"), run.standardError.constData());
        QCOMPARE(valuesByKey(fileBytes(target + u"/designable.nib"_s)).value(u"80.title"_s), u"Se connecter par proxy"_s);
    }

    // A .nib folder's compiled form takes the translations too: the application loads it, not the
    // designable file. Every other object stays as it was, as our reader and Python's plistlib see it.
    void compiledNibLocalized()
    {
        QTemporaryDir work;
        const QString source = qmtest::corpusPath(u"modern/adium-nib/Base.lproj/AccountProxy.nib"_s);
        const QString strings = work.filePath(u"fr.strings"_s);
        QCOMPARE(runTool(u"ibtool"_s, {u"--generate-stringsfile"_s, strings,
                                       qmtest::corpusPath(u"modern/adium-nib/fr.lproj/AccountProxy.nib"_s)})
                     .exitCode,
                 0);
        const QString target = work.filePath(u"AccountProxy.nib"_s);
        const ToolRun run = runTool(u"ibtool"_s, {source, u"--strings-file"_s, strings, u"--write"_s, target});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.standardError, QByteArray());

        QCOMPARE(compiledTextsOutOfStep(target), QStringList());
        const QHash<QString, QString> french = valuesByKey(fileBytes(target + u"/designable.nib"_s));
        QCOMPARE(french.value(u"80.title"_s), u"Se connecter par proxy"_s);
        QCOMPARE(french.value(u"84.title"_s), u"Nom d'utilisateur :"_s);

        const qm::Result<qm::KeyedArchive> before = qm::KeyedArchive::fromData(fileBytes(source + u"/keyedobjects.nib"_s));
        const qm::Result<qm::KeyedArchive> after = qm::KeyedArchive::fromData(fileBytes(target + u"/keyedobjects.nib"_s));
        QVERIFY(before && after);
        QVERIFY(after->size() >= before->size());
        qsizetype changedTexts = 0;
        for (qsizetype i = 0; i < before->size(); ++i) {
            if (before->text(i) && after->text(i)) {
                changedTexts += before->object(i) == after->object(i) ? 0 : 1;
                continue;
            }
            QVERIFY2(before->object(i) == after->object(i), qPrintable(QString::number(i)));
        }
        QCOMPARE(changedTexts, 6);

        const qm::ChildProcess::Outcome python = qm::ChildProcess::run(
            u"python3"_s, {qmtest::testDataPath(u"tools/compare-compiled-nibs.py"_s), source + u"/keyedobjects.nib"_s,
                           target + u"/keyedobjects.nib"_s, u"Se connecter par proxy"_s, u"Nom d'utilisateur :"_s});
        QVERIFY2(python.exitCode == 0, python.standardError.constData());
        QVERIFY(python.standardOutput.contains("ok"));
    }
};

QM_TEST(IbtoolGenerateTest)
QM_TEST(IbtoolWriteTest)
#include "tst_ibtool.moc"
