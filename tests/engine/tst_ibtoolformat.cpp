#include "tests/testsupport.h"

#include "engine/ibtoolformat.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "tests/engine/interfacetesting.h"
#include "tests/engine/notificationspy.h"
#include "tests/engine/readonlyfolder.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace interfacetesting;

namespace {

struct Translation {
    QString text;
    bool done = false;
};
using Translations = QHash<QString, Translation>; // by object ID

Translations translationsByObjectID(const qm::LocFile &file)
{
    Translations translations;
    for (const qm::LocEntry *entry : file.allEntries())
        translations.insert(qm::wordText(entry->objectID()), {qm::wordText(entry->localizedWord()), entry->isDone()});
    return translations;
}

} // namespace

Q_DECLARE_METATYPE(Translations)

class IbtoolFormatTest : public QObject {
    Q_OBJECT
private slots:
    void readsEveryLocalizableProperty()
    {
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        NotificationSpy finished(qm::LocFile::finishReadingFileNotification());
        const auto file = qm::LocFile::initWithPath(files.source, {}, {}, environment(kLeopard));
        QVERIFY(file);
        QCOMPARE(file->initError(), QString());
        QCOMPARE(file->allEntries().size(), 16);
        QCOMPARE(file->entries().size(), 16);
        QCOMPARE(baseWords(*file).mid(0, 4), (QStringList{u"AMainMenu"_s, u"Sample"_s, u"Sample"_s, u"About Sample"_s}));
        for (const qm::LocEntry *entry : file->allEntries()) {
            QVERIFY(entry->isLeopardNibEntry());
            QVERIFY(qm::wordsEqual(entry->localizedWord(), entry->baseWord()) || !entry->baseWord());
            QVERIFY(!entry->isDone());
        }
        const qm::LocEntry *last = file->allEntries().last();
        QCOMPARE(last->objectID(), qm::Word(u"411"_s));
        QCOMPARE(last->wordType(), qm::Word(u"title"_s));
        QCOMPARE(last->keyWord(), qm::Word(u"411.title"_s));
        QCOMPARE(file->allEntries().at(14)->baseWord(), qm::Word(u"Say \\\"hello\\\" & wave\\nto <everyone>"_s));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});
    }

    void translationsFromPreviousVersionAndDictionary_data()
    {
        QTest::addColumn<bool>("withPrevious");
        QTest::addColumn<bool>("withDictionary");
        QTest::addColumn<Translations>("expected");
        const Translations untranslated{{u"58"_s, {u"About Sample"_s}}, {u"136"_s, {u"Quit Sample"_s}}, {u"73"_s, {u"Close"_s}}, {u"197"_s, {u"Copy"_s}}, {u"411"_s, {u"Cancel"_s}}, {u"371"_s, {u"Welcome"_s}}};
        QTest::newRow("neither") << false << false << untranslated;
        QTest::newRow("previous version")
            << true << false
            << Translations{{u"58"_s, {u"À propos de Sample"_s, true}}, {u"136"_s, {u"Quitter Sample"_s, true}}, {u"73"_s, {u"Close"_s}}, {u"197"_s, {u"Copy"_s}}, {u"411"_s, {u"Cancel"_s}}, {u"371"_s, {u"Bienvenue"_s, true}}};
        QTest::newRow("dictionary")
            << false << true
            << Translations{{u"58"_s, {u"About Sample"_s}}, {u"136"_s, {u"Quitter l’application"_s, true}}, {u"73"_s, {u"Close"_s}}, {u"197"_s, {u"Copier"_s, true}}, {u"411"_s, {u"Cancel"_s, true}}, {u"371"_s, {u"Welcome"_s}}};
        // The previous version wins; an object the previous version lost (Close) gets nothing from it.
        QTest::newRow("both")
            << true << true
            << Translations{{u"58"_s, {u"À propos de Sample"_s, true}}, {u"136"_s, {u"Quitter Sample"_s, true}}, {u"73"_s, {u"Close"_s}}, {u"197"_s, {u"Copy"_s}}, {u"411"_s, {u"Cancel"_s, true}}, {u"371"_s, {u"Bienvenue"_s, true}}};
    }
    void translationsFromPreviousVersionAndDictionary()
    {
        QFETCH(bool, withPrevious);
        QFETCH(bool, withDictionary);
        QFETCH(Translations, expected);
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        const auto file = qm::LocFile::initWithPath(files.source, withDictionary ? files.dictionary : QString(),
                                                    withPrevious ? files.previous : QString(), environment(kLeopard));
        QVERIFY(file);
        const Translations found = translationsByObjectID(*file);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(found.value(it.key()).text, it->text);
            QCOMPARE(found.value(it.key()).done, it->done);
        }
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});
        QCOMPARE(namesIn(dir.path() + u"/French.lproj"_s), QStringList{u"MainMenu.xib"_s});
    }

    // Segment labels: the comment names the property with the object ID in front, the strings line
    // without it; the previous version's label is found all the same.
    // A Base interface file's English side gives the base texts English users see where they differ
    // from the interface file's ("Open…" for "Open..."); the dictionary is asked for that text, and
    // the strings file written names it, as the ones the application ships do.
    void englishSideGivesTheBaseTexts_data()
    {
        QTest::addColumn<bool>("withEnglishSide");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("musicMode");
        QTest::addColumn<QString>("openTranslation");
        QTest::newRow("English side") << true << u"Open…"_s << u"Music Mode"_s << u"Ouvrir…"_s;
        QTest::newRow("no English side") << false << u"Open..."_s << u"Enter Music Mode"_s << u"Open..."_s;
    }
    void englishSideGivesTheBaseTexts()
    {
        QFETCH(bool, withEnglishSide);
        QFETCH(QString, open);
        QFETCH(QString, musicMode);
        QFETCH(QString, openTranslation);
        QTemporaryDir dir;
        const QString iina = qmtest::corpusPath(u"modern/iina-base/"_s);
        QVERIFY(QDir(dir.path()).mkpath(u"Base.lproj"_s) && QDir(dir.path()).mkpath(u"en.lproj"_s));
        QVERIFY(copyItem(iina + u"Base.lproj/MainMenu.xib"_s, dir.filePath(u"Base.lproj/MainMenu.xib"_s)));
        if (withEnglishSide)
            QVERIFY(copyItem(iina + u"en.lproj/MainMenu.strings"_s, dir.filePath(u"en.lproj/MainMenu.strings"_s)));
        const QString dictionary = dir.filePath(u"English-French.strings"_s);
        QVERIFY(qm::writeFileAtomically(dictionary, QByteArray("\"Open…\" = \"Ouvrir…\";\n")));
        qm::FormatEnvironment english = environment(kLeopard);
        english.baseLanguageFolders = {u"English.lproj"_s, u"en.lproj"_s};

        const auto file = qm::LocFile::initWithPath(dir.filePath(u"Base.lproj/MainMenu.xib"_s), dictionary, {}, english);
        QVERIFY(file);
        QCOMPARE(file->initError(), QString());
        QHash<QString, const qm::LocEntry *> byKey;
        for (const qm::LocEntry *entry : file->allEntries())
            byKey.insert(entry->lookUpKey(), entry);
        QVERIFY(byKey.contains(u"Kby-lQ-HCW.title"_s) && byKey.contains(u"bGN-E4-V5A.title"_s));
        QCOMPARE(byKey.value(u"Kby-lQ-HCW.title"_s)->baseText(), qm::Word(open));
        QCOMPARE(byKey.value(u"Kby-lQ-HCW.title"_s)->localizedText(), qm::Word(openTranslation));
        QCOMPARE(byKey.value(u"bGN-E4-V5A.title"_s)->baseText(), qm::Word(musicMode));
        QCOMPARE(byKey.value(u"bGN-E4-V5A.title"_s)->localizedText(), qm::Word(musicMode));
        QVERIFY(!byKey.value(u"bGN-E4-V5A.title"_s)->isDone());
        // Texts the English side lacks stay the interface file's.
        QCOMPARE(byKey.value(u"0tJ-RQ-kuW.title"_s)->baseText(), qm::Word(u"Log Viewer"_s));

        QVERIFY(QDir(dir.path()).mkpath(u"fr.lproj"_s));
        QVERIFY(file->makeLocalizedFileAt(dir.filePath(u"fr.lproj"_s)).ok());
        const QString written = QString::fromUtf8(qm::readFile(dir.filePath(u"fr.lproj/MainMenu.strings"_s)).toOptional().value_or(QByteArray()));
        QVERIFY2(written.contains(u"/* Class = \"NSMenuItem\"; title = \""_s + open
                                  + u"\"; ObjectID = \"Kby-lQ-HCW\"; */\n\"Kby-lQ-HCW.title\" = \""_s + openTranslation
                                  + u"\";"_s),
                 qPrintable(written.left(400)));
        QVERIFY(written.contains(u"title = \""_s + musicMode + u"\"; ObjectID = \"bGN-E4-V5A\"; */\n\"bGN-E4-V5A.title\" = \""_s
                                 + musicMode + u"\";"_s));
    }

    void segmentLabelsFromThePreviousVersion()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + u"/Base.lproj"_s) && QDir().mkpath(dir.path() + u"/fr.lproj"_s));
        const QString source = dir.path() + u"/Base.lproj/OELibraryController.xib"_s;
        const QString previous = dir.path() + u"/fr.lproj/OELibraryController.xib"_s;
        QVERIFY(copyItem(qmtest::corpusPath(u"xib/04-openemu-oelibrarycontroller/OELibraryController.xib"_s), source));
        QByteArray french = qm::readFile(source).toOptional().value_or(QByteArray());
        french.replace("label=\"Library\"", "label=\"Biblioth\xc3\xa8que\"").replace("label=\"Save States\"", "label=\"Sauvegardes\"");
        QVERIFY(qm::writeFileAtomically(previous, french));
        const auto file = qm::LocFile::initWithPath(source, {}, previous, environment(kLeopard));
        QVERIFY(file);
        QHash<QString, QString> labels;
        for (const qm::LocEntry *entry : file->allEntries())
            if (qm::wordText(entry->keyWord()).contains(u"ibShadowedLabels"_s))
                labels.insert(qm::wordText(entry->keyWord()), qm::wordText(entry->localizedWord()));
        QCOMPARE(labels.value(u"DQz-qS-W9j.ibShadowedLabels[0]"_s), u"Bibliothèque"_s);
        QCOMPARE(labels.value(u"DQz-qS-W9j.ibShadowedLabels[1]"_s), u"Sauvegardes"_s);
        QCOMPARE(labels.value(u"DQz-qS-W9j.ibShadowedLabels[2]"_s), u"Screenshots"_s);
    }

    void emptyPreviousValueCountsAsNone()
    {
        const QString text = u"\n/* Class = \"NSMenuItem\"; title = \"Copy\"; ObjectID = \"197\"; */\n\"197.title\" = \"Copy\";\n"_s;
        const QString previous = u"\n/* Class = \"NSMenuItem\"; title = \"\"; ObjectID = \"197\"; */\n\"197.title\" = \"\";\n"_s;
        qm::PlistDictionary dictionary;
        dictionary.insert(u"Copy"_s, u"Copier"_s);
        auto entries = qm::IbtoolFormat::ibtoolParseEntries(text, previous, &dictionary);
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries.front()->localizedWord(), qm::Word(u"Copier"_s));
        entries = qm::IbtoolFormat::ibtoolParseEntries(text, previous, nullptr);
        QCOMPARE(entries.front()->localizedWord(), qm::Word(u"Copy"_s));
        QVERIFY(!entries.front()->isDone());
    }

    // The generated files go to a private folder, never beside the interface file, where a killed run
    // would leave them for the next add to take as sources; a user's file at the customary name there
    // is never touched. Every file is given by its absolute path, so that no name reads as an option.
    void temporaryFilesMadeAndGone()
    {
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        const QString mine = dir.path() + u"/English.lproj/MainMenu__temp.strings"_s;
        QVERIFY(qm::writeFileAtomically(mine, "the user's own"));
        QDir(dir.path()).mkpath(u"tool"_s);
        const RecordingTool tool(dir.path() + u"/tool"_s, qmtest::binaryPath(u"ibtool"_s));
        QVERIFY(tool.isReady());
        qm::FormatEnvironment recorded = environment(kLeopard);
        recorded.ibtoolPath = tool.path();
        const auto file = qm::LocFile::initWithPath(files.source, {}, files.previous, recorded);
        QCOMPARE(file->allEntries().size(), 16);
        const QList<RecordingTool::Run> runs = tool.runs();
        QCOMPARE(runs.size(), 2);
        for (int n = 0; n < 2; ++n) {
            const QStringList arguments = runs.at(n).arguments;
            QCOMPARE(arguments.size(), 3);
            QCOMPARE(arguments.at(0), u"--generate-stringsfile"_s);
            QCOMPARE(QFileInfo(arguments.at(1)).fileName(), u"1.strings"_s);
            QVERIFY(qm::isTemporaryFileName(QFileInfo(arguments.at(1)).dir().dirName()));
            QVERIFY(QFileInfo(arguments.at(1)).isAbsolute());
            QVERIFY(!QFileInfo::exists(arguments.at(1)));
            QCOMPARE(arguments.at(2), n == 0 ? files.source : files.previous);
        }
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), (QStringList{u"MainMenu.xib"_s, u"MainMenu__temp.strings"_s}));
        QCOMPARE(*qm::readFile(mine), QByteArray("the user's own"));
        QCOMPARE(namesIn(dir.path() + u"/French.lproj"_s), QStringList{u"MainMenu.xib"_s});
    }

    // An installed bundle or a mounted disk image: the strings files go to a private folder.
    void readOnlySourceFolders()
    {
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        const auto writable = qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment(kLeopard));
        ReadOnlyFolder english(dir.path() + u"/English.lproj"_s);
        ReadOnlyFolder french(dir.path() + u"/French.lproj"_s);
        if (!english.isReadOnly() || !french.isReadOnly())
            QSKIP("this process can write into any folder");
        const auto file = qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment(kLeopard));
        QCOMPARE(file->initError(), QString());
        QCOMPARE(translationsByObjectID(*file).size(), 16);
        QCOMPARE(translationsByObjectID(*file).value(u"58"_s).text, u"À propos de Sample"_s);
        QCOMPARE(baseWords(*file), baseWords(*writable));

        const QString out = dir.path() + u"/out"_s;
        QVERIFY(QDir().mkpath(out));
        const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
        QVERIFY2(pairs.ok(), qPrintable(pairs.ok() ? QString() : pairs.failure().describe()));
        QCOMPARE(pairs->string(u"About Sample"_s), u"À propos de Sample"_s);
        QCOMPARE(namesIn(out), QStringList{u"MainMenu.xib"_s});
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});
        QCOMPARE(namesIn(dir.path() + u"/French.lproj"_s), QStringList{u"MainMenu.xib"_s});
    }

    void write_data()
    {
        QTest::addColumn<QString>("oldTarget");
        QTest::newRow("no old target") << QString();
        QTest::newRow("old file") << u"file"_s;
        QTest::newRow("old folder") << u"folder"_s;
    }
    void write()
    {
        QFETCH(QString, oldTarget);
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        const QString out = dir.path() + u"/out"_s;
        QVERIFY(QDir().mkpath(out));
        if (oldTarget == u"file")
            QVERIFY(qm::writeFileAtomically(out + u"/MainMenu.xib"_s, "old"));
        if (oldTarget == u"folder")
            QVERIFY(QDir().mkpath(out + u"/MainMenu.xib"_s)
                    && qm::writeFileAtomically(out + u"/MainMenu.xib/designable.nib"_s, "old"));
        const auto file = qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment(kLeopard));
        file->allEntries().at(5)->setLocalizedWord(u"Fermer"_s); // Close
        file->allEntries().at(14)->setLocalizedWord(u"Dites « bonjour » & \"saluez\"\nà <tous>"_s);

        const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
        QVERIFY(pairs.ok());
        QCOMPARE(pairs->string(u"Close"_s), u"Fermer"_s);
        QCOMPARE(pairs->string(u"Quit Sample"_s), u"Quitter Sample"_s);
        // Every pair goes in, those that keep the base text included; a later base word wins.
        QCOMPARE(pairs->string(u"Cancel"_s), u"Cancel"_s);
        QCOMPARE(pairs->string(u"Sample"_s), u"Sample"_s);
        QCOMPARE(pairs->size(), 13);
        // As texts, not in the entry's escaped form: a dictionary written from them reads back the same.
        QCOMPARE(pairs->string(u"Say \"hello\" & wave\nto <everyone>"_s), u"Dites « bonjour » & \"saluez\"\nà <tous>"_s);
        const QString dictionary = dir.filePath(u"dictionary.strings"_s);
        QVERIFY(qm::writeToStringsFile(*pairs, dictionary, true));
        QCOMPARE(qm::dictionaryWithContentsOfFile(dictionary), std::optional<qm::PlistDictionary>(*pairs));
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});
        QVERIFY(QFileInfo(out + u"/MainMenu.xib"_s).isFile());

        const auto written = qm::LocFile::initWithPath(out + u"/MainMenu.xib"_s, {}, {}, environment(kLeopard));
        const Translations back = translationsByObjectID(*written);
        QCOMPARE(back.value(u"73"_s).text, u"Fermer"_s);
        QCOMPARE(back.value(u"58"_s).text, u"À propos de Sample"_s);
        QCOMPARE(back.value(u"401"_s).text, u"Dites « bonjour » & \\\"saluez\\\"\\nà <tous>"_s);
    }

    void writeOfAnotherKindStartsNoTool()
    {
        QTemporaryDir dir;
        const QString strings = dir.filePath(u"Localizable.strings"_s);
        QVERIFY(qm::writeFileAtomically(strings, "\"a\" = \"b\";\n"));
        QDir(dir.path()).mkpath(u"tool"_s);
        const RecordingTool tool(dir.path() + u"/tool"_s, qmtest::binaryPath(u"ibtool"_s));
        QVERIFY(tool.isReady());
        qm::FormatEnvironment recorded = environment(kLeopard);
        recorded.ibtoolPath = tool.path();
        const auto file = qm::LocFile::initWithPath(strings, {}, {}, recorded);
        const qm::Result<qm::PlistDictionary> pairs = qm::IbtoolFormat().write(*file, dir.path() + u"/tool"_s, recorded);
        QVERIFY(pairs.ok());
        QVERIFY(pairs->isEmpty());
        QVERIFY(tool.runs().isEmpty());
    }

    void writeIntoTheSourceFolderIsRefused()
    {
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        const auto file = qm::LocFile::initWithPath(files.source, {}, {}, environment(kLeopard));
        const QByteArray source = *qm::readFile(files.source);
        const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(dir.path() + u"/English.lproj"_s);
        QVERIFY(!pairs.ok());
        QCOMPARE(*qm::readFile(files.source), source);
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});
    }

    void missingTool()
    {
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        qm::FormatEnvironment missing = environment(kLeopard);
        missing.ibtoolPath = dir.filePath(u"no-such-ibtool"_s);
        const auto file = qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, missing);
        QVERIFY(file);
        QVERIFY(file->allEntries().isEmpty());
        QVERIFY2(file->initError().contains(u"no-such-ibtool could not be started"_s), qPrintable(file->initError()));
        const QString out = dir.path() + u"/out"_s;
        QVERIFY(QDir().mkpath(out));
        const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
        QVERIFY(!pairs.ok());
        QVERIFY(pairs.failure().text.contains(u"no-such-ibtool"_s));
        QCOMPARE(namesIn(out), QStringList());
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});
    }

    void failingTool()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(u"Broken.xib"_s);
        QVERIFY(qm::writeFileAtomically(source, "<document><objects>"));
        const auto file = qm::LocFile::initWithPath(source, {}, {}, environment(kLeopard));
        QVERIFY(file->allEntries().isEmpty());
        QVERIFY2(file->initError().startsWith(u"ibtool failed with exit status"_s), qPrintable(file->initError()));
        QCOMPARE(namesIn(dir.path()), QStringList{u"Broken.xib"_s});
    }
};

QM_TEST(IbtoolFormatTest)
#include "tst_ibtoolformat.moc"
