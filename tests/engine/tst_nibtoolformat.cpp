#include "tests/testsupport.h"

#include "engine/locfile.h"
#include "engine/nibtoolformat.h"
#include "platform/childprocess.h"
#include "platform/files.h"
#include "platform/notificationcenter.h"
#include "formats/textfile.h"
#include "tests/engine/interfacetesting.h"
#include "tests/engine/notificationspy.h"

#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace interfacetesting;

namespace {

struct Translation {
    QString text;
    bool done = false;
};
using Translations = QHash<QString, Translation>; // by base word

Translations translationsByBaseWord(const qm::LocFile &file)
{
    Translations translations;
    for (const qm::LocEntry *entry : file.allEntries())
        translations.insert(qm::wordText(entry->baseWord()), {qm::wordText(entry->localizedWord()), entry->isDone()});
    return translations;
}

QStringList entryTexts(const qm::LocFile &file)
{
    QStringList texts;
    for (const qm::LocEntry *entry : file.allEntries())
        texts.append(entry->entry());
    return texts;
}

// A read of the older tool's road, run until its end; the number of entries at each post of the
// notification is kept.
struct NibRead {
    std::unique_ptr<qm::LocFile> file;
    QList<qsizetype> entriesAtPost;
    bool emptyWhenMade = false;
};

std::unique_ptr<NibRead> startRead(const QString &source, const QString &dictionary, const QString &previous,
                                   const qm::FormatEnvironment &environment)
{
    auto read = std::make_unique<NibRead>();
    NibRead *raw = read.get();
    qm::NotificationCenter::defaultCenter().addObserver(
        QCoreApplication::instance(), qm::LocFile::finishReadingFileNotification(), nullptr,
        [raw](const qm::Notification &notification) {
            if (const auto *file = dynamic_cast<const qm::LocFile *>(notification.object); file && file == raw->file.get())
                raw->entriesAtPost.append(file->allEntries().size());
        });
    read->file = qm::LocFile::initWithPath(source, dictionary, previous, environment);
    read->emptyWhenMade = read->file && read->file->allEntries().isEmpty() && read->file->isReading();
    return read;
}

void stopObserving()
{
    qm::NotificationCenter::defaultCenter().removeObserver(QCoreApplication::instance(),
                                                           qm::LocFile::finishReadingFileNotification());
}

} // namespace

Q_DECLARE_METATYPE(Translations)

class NibtoolFormatTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { stopObserving(); }

    void argumentsOfEachRun_data()
    {
        QTest::addColumn<QString>("dictionary"); // "", "exists" or "missing"
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QList<QStringList>>("expected");
        // Every file by its absolute path: no name reads as an option.
        const QString name = u"@S@"_s;
        const QString p = u"@P@"_s;
        const QString d = u"@D@"_s;
        QTest::newRow("neither") << QString() << QString() << QList<QStringList>{{u"-L"_s, u"-8"_s, name}};
        QTest::newRow("both") << u"exists"_s << u"exists"_s
                              << QList<QStringList>{{u"-L"_s, u"-8"_s, u"-I"_s, p, u"-d"_s, d, name},
                                                    {u"-L"_s, u"-8"_s, name}};
        QTest::newRow("dictionary only") << u"exists"_s << QString()
                                         << QList<QStringList>{{u"-L"_s, u"-8"_s, u"-d"_s, d, name},
                                                               {u"-L"_s, u"-8"_s, name}};
        QTest::newRow("missing previous version, no dictionary")
            << QString() << u"missing"_s << QList<QStringList>{{u"-L"_s, u"-8"_s, name}};
        QTest::newRow("missing dictionary, previous version")
            << u"missing"_s << u"exists"_s
            << QList<QStringList>{{u"-L"_s, u"-8"_s, u"-I"_s, p, name}, {u"-L"_s, u"-8"_s, name}};
    }
    void argumentsOfEachRun()
    {
        QFETCH(QString, dictionary);
        QFETCH(QString, previous);
        QFETCH(QList<QStringList>, expected);
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        QDir(dir.path()).mkpath(u"tool"_s);
        const RecordingTool tool(dir.path() + u"/tool"_s, qmtest::binaryPath(u"nibtool"_s));
        QVERIFY(tool.isReady());
        qm::FormatEnvironment recorded = environment(kTiger);
        recorded.nibtoolPath = tool.path();
        const QString dictionaryPath = dictionary.isEmpty()      ? QString()
                                       : dictionary == u"exists" ? files.dictionary
                                                                 : dir.filePath(u"none.strings"_s);
        const QString previousPath = previous.isEmpty()      ? QString()
                                     : previous == u"exists" ? files.previous
                                                             : dir.filePath(u"French.lproj/None.xib"_s);
        const auto read = startRead(files.source, dictionaryPath, previousPath, recorded);
        QVERIFY(read->emptyWhenMade);
        QTRY_COMPARE(read->entriesAtPost.size(), 1);
        QList<QStringList> runs;
        for (const RecordingTool::Run &run : tool.runs())
            runs.append(run.arguments);
        for (QStringList &run : expected)
            run.replaceInStrings(u"@P@"_s, files.previous)
                .replaceInStrings(u"@D@"_s, files.dictionary)
                .replaceInStrings(u"@S@"_s, files.source);
        QCOMPARE(runs, expected);
        QCOMPARE(read->entriesAtPost.first(), 13);
    }

    void translations_data()
    {
        QTest::addColumn<bool>("withPrevious");
        QTest::addColumn<bool>("withDictionary");
        QTest::addColumn<Translations>("expected");
        QTest::newRow("neither") << false << false
                                 << Translations{{u"About Sample"_s, {u"About Sample"_s}}, {u"Copy"_s, {u"Copy"_s}}, {u"Cancel"_s, {u"Cancel"_s}}, {u"Close"_s, {u"Close"_s}}};
        QTest::newRow("previous version")
            << true << false
            << Translations{{u"About Sample"_s, {u"À propos de Sample"_s, true}}, {u"Copy"_s, {u"Copy"_s}}, {u"Cancel"_s, {u"Cancel"_s}}, {u"Close"_s, {u"Close"_s}}, {u"Welcome"_s, {u"Bienvenue"_s, true}}};
        QTest::newRow("dictionary")
            << false << true
            << Translations{{u"About Sample"_s, {u"About Sample"_s}}, {u"Copy"_s, {u"Copier"_s, true}}, {u"Cancel"_s, {u"Cancel"_s, true}}, {u"Close"_s, {u"Close"_s}}, {u"Quit Sample"_s, {u"Quitter l’application"_s, true}}};
        // The entry whose object the previous version lost (Close) keeps its base text; an entry that
        // the dictionary maps to itself is done.
        QTest::newRow("both") << true << true
                              << Translations{{u"About Sample"_s, {u"À propos de Sample"_s, true}},
                                              {u"Copy"_s, {u"Copy"_s}},
                                              {u"Cancel"_s, {u"Cancel"_s, true}},
                                              {u"Close"_s, {u"Close"_s}},
                                              {u"Quit Sample"_s, {u"Quitter Sample"_s, true}}};
    }
    void translations()
    {
        QFETCH(bool, withPrevious);
        QFETCH(bool, withDictionary);
        QFETCH(Translations, expected);
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        const auto read = startRead(files.source, withDictionary ? files.dictionary : QString(),
                                    withPrevious ? files.previous : QString(), environment(kTiger));
        QSignalSpy finished(read->file.get(), &qm::LocFile::readingFinished);
        QVERIFY(read->emptyWhenMade);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(read->entriesAtPost, QList<qsizetype>{13});
        QCOMPARE(read->file->entries().size(), 13);
        QCOMPARE(read->file->initError(), QString());
        const Translations found = translationsByBaseWord(*read->file);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(found.value(it.key()).text, it->text);
            QCOMPARE(found.value(it.key()).done, it->done);
        }
        // Nothing is left to post a second time once the read's runs are gone.
        QTRY_VERIFY(read->file->children().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(read->entriesAtPost.size(), 1);
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});
    }

    // Output delivered in two pieces, cut inside a character or between blocks, gives the same entries.
    void outputInChunks_data()
    {
        QTest::addColumn<bool>("withPrevious");
        QTest::addColumn<QByteArray>("cutAfter"); // the piece ends right after the first byte of this
        QTest::newRow("inside a character") << false << QByteArray("…");
        QTest::newRow("between blocks") << false << QByteArray("\n\n");
        QTest::newRow("inside the translated run's character") << true << QByteArray("À");
    }
    void outputInChunks()
    {
        QFETCH(bool, withPrevious);
        QFETCH(QByteArray, cutAfter);
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        const QString previous = withPrevious ? files.previous : QString();
        const auto whole = startRead(files.source, {}, previous, environment(kTiger));
        QTRY_COMPARE(whole->entriesAtPost.size(), 1);

        const qm::ChildProcess::Outcome listing =
            qm::ChildProcess::run(qmtest::binaryPath(u"nibtool"_s), qm::NibtoolFormat::readArguments(files.source, {}, previous),
                                  dir.path() + u"/English.lproj"_s);
        const qsizetype cut = listing.standardOutput.indexOf(cutAfter);
        QVERIFY(cut > 0);
        QDir(dir.path()).mkpath(u"tool"_s);
        const RecordingTool tool(dir.path() + u"/tool"_s, qmtest::binaryPath(u"nibtool"_s), cut + 1);
        QVERIFY(tool.isReady());
        qm::FormatEnvironment chunked = environment(kTiger);
        chunked.nibtoolPath = tool.path();
        const auto pieces = startRead(files.source, {}, previous, chunked);
        QTRY_COMPARE(pieces->entriesAtPost.size(), 1);
        QCOMPARE(entryTexts(*pieces->file), entryTexts(*whole->file));
        QCOMPARE(pieces->file->allEntries().size(), 13);
    }

    void releasedWhileReading()
    {
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        NotificationSpy posts(qm::LocFile::finishReadingFileNotification());
        auto file = qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment(kTiger));
        QVERIFY(file->isReading());
        file.reset();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(posts.count(), 0);
    }

    // An observer may release the file as soon as it hears that the read is done.
    void releasedByAnObserverOfTheNotification()
    {
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        std::unique_ptr<qm::LocFile> file;
        qsizetype entriesWhenReleased = -1;
        const qm::NotificationCenter::Observation observation = qm::NotificationCenter::defaultCenter().addObserver(
            qm::LocFile::finishReadingFileNotification(), nullptr, [&](const qm::Notification &notification) {
                if (notification.object == file.get()) {
                    entriesWhenReleased = file->allEntries().size();
                    file.reset();
                }
            });
        file = qm::LocFile::initWithPath(files.source, files.dictionary, files.previous, environment(kTiger));
        QTRY_VERIFY(!file);
        QCOMPARE(entriesWhenReleased, 13);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    void missingTool_data()
    {
        QTest::addColumn<bool>("twoRuns");
        QTest::newRow("one run") << false;
        QTest::newRow("two runs") << true;
    }
    void missingTool()
    {
        QFETCH(bool, twoRuns);
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        qm::FormatEnvironment missing = environment(kTiger);
        missing.nibtoolPath = dir.filePath(u"no-such-nibtool"_s);
        const auto read = startRead(files.source, twoRuns ? files.dictionary : QString(), QString(), missing);
        QTRY_COMPARE(read->entriesAtPost.size(), 1);
        QCOMPARE(read->entriesAtPost.first(), 0);
        QVERIFY2(read->file->initError().contains(u"no-such-nibtool could not be started"_s),
                 qPrintable(read->file->initError()));
        const QString out = dir.path() + u"/out"_s;
        QVERIFY(QDir().mkpath(out));
        QVERIFY(!read->file->makeLocalizedFileAt(out).ok());
        QCOMPARE(namesIn(out), QStringList());
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});
    }

    // An empty listing (nothing to localize) gives no entry rather than one made of nothing.
    void emptyOutputGivesNoEntries()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(u"Empty.xib"_s);
        QVERIFY(qm::writeFileAtomically(
            source, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" "
                    "version=\"3.0\"><objects><customObject id=\"-2\" userLabel=\"File's Owner\"/></objects></document>\n"));
        const auto read = startRead(source, {}, {}, environment(kTiger));
        QTRY_COMPARE(read->entriesAtPost.size(), 1);
        QCOMPARE(read->entriesAtPost.first(), 0);
        QCOMPARE(read->file->initError(), QString());
    }

    void parseEntries()
    {
        QVERIFY(qm::NibtoolFormat::parseEntries(QString()).empty());
        const auto entries = qm::NibtoolFormat::parseEntries(
            u"/* NSMenuItem : <title:Quit> (oid:58) */\n\"Quit\" = \"Quit\";\n\n/* NSWindow () : <title:> (oid:5) */\n\"\" = \"\";\n\n"_s);
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries.front()->baseWord(), qm::Word(u"Quit"_s));
        QCOMPARE(entries.front()->localizedWord(), qm::Word(u"Quit"_s));
        QVERIFY(!entries.front()->isLeopardNibEntry());
        QCOMPARE(qm::NibtoolFormat::decodedOutput(QByteArray("ok \xff")), QString());
    }

    void write()
    {
        QTemporaryDir dir;
        const MainMenu files = copyMainMenu(dir.path());
        const QString out = dir.path() + u"/out"_s;
        QVERIFY(QDir().mkpath(out));
        QVERIFY(qm::writeFileAtomically(out + u"/MainMenu.xib"_s, "old"));
        const auto read = startRead(files.source, files.dictionary, files.previous, environment(kTiger));
        QTRY_COMPARE(read->entriesAtPost.size(), 1);
        qm::LocEntry *close = nullptr;
        for (qm::LocEntry *entry : read->file->allEntries()) {
            if (qm::wordsEqual(entry->baseWord(), u"Close"_s))
                close = entry;
        }
        QVERIFY(close);
        close->setLocalizedWord(u"Fermer"_s);

        QDir(dir.path()).mkpath(u"tool"_s);
        const RecordingTool tool(dir.path() + u"/tool"_s, qmtest::binaryPath(u"nibtool"_s));
        QVERIFY(tool.isReady());
        qm::FormatEnvironment recorded = environment(kTiger);
        recorded.nibtoolPath = tool.path();
        read->file->setEnvironment(recorded);
        const qm::Result<qm::PlistDictionary> pairs = read->file->makeLocalizedFileAt(out);
        QVERIFY(pairs.ok());
        // Every line of the strings file gives a pair, those that keep the base text included.
        QCOMPARE(pairs->size(), 13);
        QCOMPARE(pairs->string(u"Close"_s), u"Fermer"_s);
        QCOMPARE(pairs->string(u"About Sample"_s), u"À propos de Sample"_s);
        QCOMPARE(pairs->string(u"AMainMenu"_s), u"AMainMenu"_s);
        QCOMPARE(pairs->string(u"Say \"hello\" & wave\nto <everyone>"_s), u"Say \"hello\" & wave\nto <everyone>"_s);

        const QList<RecordingTool::Run> runs = tool.runs();
        QCOMPARE(runs.size(), 1);
        // The strings file in a private folder, the localized file under a hidden name until the tool is done.
        const QStringList arguments = runs.first().arguments;
        QCOMPARE(arguments.size(), 6);
        QCOMPARE(arguments.mid(0, 2), (QStringList{u"-8"_s, u"-d"_s}));
        QCOMPARE(QFileInfo(arguments.at(2)).fileName(), u"1.strings"_s);
        QVERIFY(QFileInfo(arguments.at(2)).absolutePath() != dir.path() + u"/English.lproj"_s);
        QCOMPARE(arguments.at(3), u"-w"_s);
        QCOMPARE(QFileInfo(arguments.at(4)).absolutePath(), out);
        QVERIFY(qm::isTemporaryFileName(QFileInfo(arguments.at(4)).fileName()));
        QCOMPARE(arguments.at(5), files.source);
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{u"MainMenu.xib"_s});

        const auto back = startRead(out + u"/MainMenu.xib"_s, {}, {}, environment(kTiger));
        QTRY_COMPARE(back->entriesAtPost.size(), 1);
        const Translations written = translationsByBaseWord(*back->file);
        QVERIFY(written.contains(u"Fermer"_s));
        QVERIFY(written.contains(u"À propos de Sample"_s));
        QVERIFY(!written.contains(u"Close"_s));
    }

    void writeOfAnotherKindStartsNoTool()
    {
        QTemporaryDir dir;
        const QString strings = dir.filePath(u"Localizable.strings"_s);
        QVERIFY(qm::writeFileAtomically(strings, "\"a\" = \"b\";\n"));
        QDir(dir.path()).mkpath(u"tool"_s);
        const RecordingTool tool(dir.path() + u"/tool"_s, qmtest::binaryPath(u"nibtool"_s));
        QVERIFY(tool.isReady());
        qm::FormatEnvironment recorded = environment(kTiger);
        recorded.nibtoolPath = tool.path();
        const auto file = qm::LocFile::initWithPath(strings, {}, {}, recorded);
        const qm::Result<qm::PlistDictionary> pairs = qm::NibtoolFormat().write(*file, dir.path() + u"/tool"_s, recorded);
        QVERIFY(pairs.ok());
        QVERIFY(pairs->isEmpty());
        QVERIFY(tool.runs().isEmpty());
    }

    // Two listings that the user supplies, paired by object reference, whatever the system version.
    void fromTwoStringsTexts()
    {
        const std::optional<QString> english = qm::stringFromUTF16DataFilePath(
            qmtest::corpusPath(u"xib/nibtool-samples/vienna-2.1.0-en-MainMenu.strings"_s));
        const std::optional<QString> german = qm::stringFromUTF16DataFilePath(
            qmtest::corpusPath(u"xib/nibtool-samples/vienna-2.1.0-de-MainMenu.strings"_s));
        QVERIFY(english && german);
        QVERIFY(!qm::LocFile::initWithPathDictEntryOriginalEntry(u"/x/MainMenu.strings"_s, *german, *english,
                                                                 environment(kLeopard)));
        NotificationSpy posts(qm::LocFile::finishReadingFileNotification());
        const auto file =
            qm::LocFile::initWithPathDictEntryOriginalEntry(u"/x/MainMenu.nib"_s, *german, *english, environment(kLeopard));
        QVERIFY(file);
        QCOMPARE(posts.count(), 0);
        QCOMPARE(file->allEntries().size(), english->count(u"(oid:"_s));
        QCOMPARE(file->entries().size(), file->allEntries().size());
        const Translations found = translationsByBaseWord(*file);
        QCOMPARE(found.value(u"About Vienna"_s).text, u"Über Vienna"_s);
        QVERIFY(found.value(u"About Vienna"_s).done);
        // The first block (a menu item titled with one space) reads as done at once.
        QVERIFY(file->allEntries().first()->isDone());
    }
};

QM_TEST(NibtoolFormatTest)
#include "tst_nibtoolformat.moc"
