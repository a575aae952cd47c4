/*
 * Checks how FileAdder brings string tables, interface files and application bundles into a
 * document, with a scripted user in place of real panels. A test lays out files in the fixture's
 * temporary folder, scripts the answers, runs the adder, then reads the result from two sides: the
 * files and entries the document holds, and the panels, alerts and progress the user interface
 * recorded. Answers have to be scripted before the call, since the adder asks while it runs. A
 * panel without a scripted answer counts as nothing chosen, which several tests rely on.
 */
#include "document/addfiles.h"
#include "engine/locentry.h"
#include "tests/document/flowtesting.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

namespace {

// Writes into one log what the user is asked and what the document receives, in order.
class LoggingUserInterface : public ScriptedUserInterface {
public:
    std::optional<QStringList> runOpenPanel(const OpenPanelRequest &request) override
    {
        // Logged before the base class answers, so the panel's line stands ahead of whatever the
        // answer leads to.
        log.append(u"panel "_s + request.fileName);
        return ScriptedUserInterface::runOpenPanel(request);
    }
    // Shared with the test, which appends its own "added" lines from a signal handler; one list is
    // what makes the order of panels and additions comparable.
    QStringList log;
};

// The base text equals its key here, so an entry that got no translation can be told from one that
// took its word from kOpenJapanese, which has the same two keys.
const QByteArray kOpen = "\"Open\" = \"Open\";\n\"Quit\" = \"Quit\";\n";
const QByteArray kOpenJapanese = "\"Open\" = \"開く\";\n\"Quit\" = \"終了\";\n";
const QByteArray kPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>CFBundleName</key><string>Open</string></dict></plist>\n";

// A missing entry gives a marker text instead of a null dereference, so the comparison fails with
// a readable value.
QString translationOf(const LocFile &file, const QString &baseWord)
{
    const LocEntry *entry = file.entryForKey(baseWord);
    return entry ? wordText(entry->localizedWord()) : u"<no entry>"_s;
}

// The document keeps ownership, so the pointer is good only while the file stays in it. The result
// is nullptr when no file has the name.
const LocFile *fileNamed(const MyDocument &document, const QString &name)
{
    for (const auto &file : document.files()) {
        if (file->fileName() == name)
            return file.get();
    }
    return nullptr;
}

// A bundle whose resources hold the given language folder with the given files.
QString makeBundle(const QString &bundle, const QString &folder, const QList<std::pair<QString, QByteArray>> &files)
{
    // Calling this again for the same bundle with another folder name adds a second language
    // folder beside the first, which keyFolderComesBeforeAbbreviation() uses.
    const QString resources = bundle + u"/Contents/Resources/"_s + folder;
    makeFolder(resources);
    for (const auto &[name, bytes] : files)
        makeFile(resources + u'/' + name, bytes);
    // Returning the path lets a call stand directly where a path is expected, such as in a
    // scripted answer.
    return bundle;
}

} // namespace

// Tests that need a document build their own Fixture, with a new temporary folder and no
// dictionary left from before, so they can run alone or in any order.
class AddFilesTest : public QObject {
    Q_OBJECT
private slots:
    void acceptableFileTypes()
    {
        // The order counts: the kinds of single files come first, then the bundle extensions in
        // the order given.
        QCOMPARE(qm::acceptableFileTypes({u"app"_s, u"framework"_s}),
                 (QStringList{u"strings"_s, u"nib"_s, u"xib"_s, u"storyboard"_s, u"plist"_s, u"xcstrings"_s, u"stringsdict"_s, u"app"_s, u"framework"_s}));
    }

    void twoFilesArePanelThenAdditionEach()
    {
        Fixture f;
        // Takes the place of the fixture's own f.ui, which stays unused in this test.
        LoggingUserInterface ui;
        FileAdder adder(*f.document, ui, {u"app"_s});
        const QString a = makeFile(f.path(u"English.lproj/a.strings"_s), kOpen);
        const QString b = makeFile(f.path(u"English.lproj/b.strings"_s), kOpen);
        // filesChanged does not say which file came, so the handler takes the last one in the
        // list. The check for an empty list is needed because back() on an empty container is
        // undefined.
        QObject::connect(f.document.get(), &MyDocument::filesChanged, [&] {
            if (!f.document->files().empty())
                ui.log.append(u"added "_s + f.document->files().back()->fileName());
        });
        QSignalSpy loading(f.document.get(), &MyDocument::loadingFilesChanged);
        adder.addFiles({a, b});
        // Strict alternation shows that the second file is asked about only after the first is in
        // the document. Only four entries are compared, so a later filesChanged that logs
        // "b.strings" once more does not fail the test.
        QCOMPARE(ui.log.mid(0, 4), (QStringList{u"panel a.strings"_s, u"added a.strings"_s, u"panel b.strings"_s,
                                                u"added b.strings"_s}));
        QCOMPARE(fileNames(*f.document), (QStringList{u"a.strings"_s, u"b.strings"_s}));
        QVERIFY(f.document->isDocumentEdited());
        QVERIFY(!f.document->isLoadingFiles());
        // The count is for the whole call with its two files.
        QCOMPARE(loading.count(), 2);
    }

    void previousVersionPanel_data()
    {
        // The panel opens in the target language folder beside the source's folder if there is
        // one, otherwise in the parent that would hold it.
        QTest::addColumn<bool>("targetFolderExists");
        QTest::newRow("target folder exists") << true;
        QTest::newRow("no target folder") << false;
    }
    void previousVersionPanel()
    {
        QFETCH(bool, targetFolderExists);
        Fixture f;
        FileAdder adder(*f.document, f.ui, {});
        const QString source = makeFile(f.path(u"Base/English.lproj/Main.strings"_s), kOpen);
        if (targetFolderExists)
            makeFolder(f.path(u"Base/Japanese.lproj"_s));
        // Nothing is scripted, so the method returns no path, but the panel was still shown and
        // its request can be examined.
        QVERIFY(!adder.selectPreviousVersionFile(source));
        const QList<OpenPanelRequest> panels = f.ui.openPanels();
        QCOMPARE(panels.size(), 1);
        const OpenPanelRequest &panel = panels.first();
        // cleanPath() removes redundant parts such as ".." or a doubled slash, so the test asks
        // for the right folder and not for one spelling of it.
        QCOMPARE(QDir::cleanPath(panel.directory), f.path(targetFolderExists ? u"Base/Japanese.lproj"_s : u"Base"_s));
        QCOMPARE(panel.fileName, u"Main.strings"_s);
        QCOMPARE(panel.allowedExtensions, QStringList{u"strings"_s});
        QCOMPARE(panel.title, u"Previous version of Main.strings"_s);
        QCOMPARE(panel.message, u"Choose the localized file of the last release, if there is one"_s);
        QCOMPARE(panel.prompt, u"Choose"_s);
        QVERIFY(panel.canChooseFiles);
        QVERIFY(!panel.canChooseDirectories);
        QVERIFY(!panel.allowsMultipleSelection);
        QVERIFY(!panel.sheet);
    }

    void previousVersionPanelOfAnInterfaceFile()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {});
        makeFolder(f.path(u"Base/Japanese.lproj"_s));
        // Neither Main.nib exists on disk: the method only passes on the chosen path, and reading
        // it is left to a later step. The extension the panel allows follows the source file.
        f.ui.answer(Question::ChoosePreviousVersion, f.path(u"Base/Japanese.lproj/Main.nib"_s));
        QCOMPARE(adder.selectPreviousVersionFile(f.path(u"Base/English.lproj/Main.nib"_s)),
                 Word(f.path(u"Base/Japanese.lproj/Main.nib"_s)));
        QCOMPARE(f.ui.openPanels().first().allowedExtensions, QStringList{u"nib"_s});
        QCOMPARE(f.ui.openPanels().first().fileName, u"Main.nib"_s);
    }

    void previousVersionTranslates()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {});
        const QString source = makeFile(f.path(u"English.lproj/a.strings"_s), kOpen);
        // The previous version has the same keys with Japanese values, so the entry for "Open" has
        // to come out as "開く" although the source itself says "Open".
        f.ui.answer(Question::ChoosePreviousVersion, makeFile(f.path(u"Japanese.lproj/a.strings"_s), kOpenJapanese));
        adder.addFiles({source});
        QCOMPARE(translationOf(*f.document->files().at(0), u"Open"_s), u"開く"_s);
    }

    // A previous version that does not parse: the user is told where and chooses to add the file
    // without it or to leave the file out.
    void unparsablePreviousVersionAsked_data()
    {
        // The answer is the button's return code, and "added" is the number of files the document
        // should hold afterwards.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("added");
        QTest::newRow("add without it") << int(AlertRequest::DefaultReturn) << 1;
        QTest::newRow("leave it out") << int(AlertRequest::AlternateReturn) << 0;
    }
    void unparsablePreviousVersionAsked()
    {
        QFETCH(int, answer);
        Fixture f;
        FileAdder adder(*f.document, f.ui, {});
        const QString source = makeFile(f.path(u"English.lproj/a.strings"_s), kOpen);
        const QString previous = makeFile(f.path(u"Japanese.lproj/a.strings"_s), "\"Open\" = \"開く\";\n\"Quit\" = \"終了\"\n");
        f.ui.answer(Question::ChoosePreviousVersion, previous);
        f.ui.answer(Question::ConfirmAddWithoutUnreadableTranslations, answer);
        adder.addFiles({source});
        // QTEST compares with the "added" column of the current row.
        QTEST(int(f.document->files().size()), "added");
        const QList<AlertRequest> alerts = f.ui.alerts();
        // One question in both rows: choosing to add the file must not lead to a second alert
        // about the same previous version.
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts.first().message.contains(previous + u":3:"_s), qPrintable(alerts.first().message));
    }

    void bundleAddsItsSourcesWithTheirPreviousVersions()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {u"app"_s});
        const QByteArray xib = readFile(qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s)).value();
        // Five files go in and three are expected: the copy with "~" in its name and the icon are
        // left out. The interface file holds XIB text under a .nib name.
        const QString bundle = makeBundle(f.path(u"New/Foo.app"_s), u"English.lproj"_s,
                                          {{u"MainMenu.nib"_s, xib},
                                           {u"MainMenu~.nib"_s, xib},
                                           {u"Localizable.strings"_s, kOpen},
                                           {u"Info.plist"_s, kPlist},
                                           {u"icon.icns"_s, "icns"}});
        // The old bundle has a counterpart for only one of the sources, so the others have to be
        // added without a previous version.
        const QString previous = makeBundle(f.path(u"Old/Foo.app"_s), u"Japanese.lproj"_s,
                                            {{u"Localizable.strings"_s, kOpenJapanese}});
        f.ui.answer(Question::ChoosePreviousVersion, previous);
        adder.addFiles({bundle});
        // The files arrive sorted by name and not in the order they were written, which is why
        // index 1 below is Localizable.strings.
        QCOMPARE(fileNames(*f.document), (QStringList{u"Info.plist"_s, u"Localizable.strings"_s, u"MainMenu.nib"_s}));
        QCOMPARE(f.document->files().at(1)->path(), bundle + u"/Contents/Resources/English.lproj/Localizable.strings"_s);
        QCOMPARE(translationOf(*fileNamed(*f.document, u"Localizable.strings"_s), u"Quit"_s), u"終了"_s);
        // One panel for the bundle, which is chosen as a file of its own kind.
        QCOMPARE(f.ui.openPanels().size(), 1);
        QCOMPARE(f.ui.openPanels().first().allowedExtensions, QStringList{u"app"_s});
        QCOMPARE(f.ui.openPanels().first().fileName, u"Foo.app"_s);
    }

    // What could not be read reaches the user: a previous version that does not read in the question
    // before its file is added, a source that none of its texts can be extracted from in one alert
    // after the addition.
    void readProblemsAreToldInOneAlert()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {u"app"_s});
        // The archive does hold a text, "Quit", but on an object that the extraction does not
        // accept as having an object ID, so reading it fails even though the XML is well formed.
        const QByteArray noIds = "<?xml version=\"1.0\"?><archive type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" "
                                 "version=\"8.00\"><data><object class=\"NSMenuItem\" id=\"7\"><string key=\"NSTitle\">"
                                 "Quit</string></object></data></archive>";
        const QByteArray xib = readFile(qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s)).value();
        const QString bundle = makeBundle(f.path(u"New/Foo.app"_s), u"English.lproj"_s,
                                          {{u"Menu.xib"_s, noIds}, {u"Prefs.xib"_s, xib}, {u"Localizable.strings"_s, kOpen}});
        // Only Prefs.xib has a previous version, and its XML breaks off, so the two problems of
        // this test fall on different files: Menu.xib as a source, Prefs.xib as a previous
        // version.
        const QString previous = makeBundle(f.path(u"Old/Foo.app"_s), u"Japanese.lproj"_s,
                                            {{u"Prefs.xib"_s, "<?xml version=\"1.0\"?><broken"}});
        f.ui.answer(Question::ChoosePreviousVersion, previous);
        // DefaultReturn means "add without it", so Prefs.xib must still end up in the document.
        f.ui.answer(Question::ConfirmAddWithoutUnreadableTranslations, AlertRequest::DefaultReturn);
        adder.addFiles({bundle});
        // The previous version that does not read is asked about when its file is added.
        const QList<AlertRequest> asked = f.ui.alerts(Question::ConfirmAddWithoutUnreadableTranslations);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().message.contains(u"Old/Foo.app/Contents/Resources/Japanese.lproj/Prefs.xib"_s),
                 qPrintable(asked.first().message));
        const QList<AlertRequest> alerts = f.ui.alerts(Question::ReportReadProblems);
        QCOMPARE(alerts.size(), 1);
        const QStringList lines = alerts.first().message.split(u'\n');
        // A single line, for Menu.xib. Prefs.xib was already dealt with in the question and must
        // not be reported twice, and Localizable.strings has no problem to tell.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).startsWith(u"Menu.xib: ibtool failed with exit status 1"_s)
                     && lines.at(0).contains(u"none on an object with an object ID"_s),
                 qPrintable(lines.at(0)));
        // The file keeps the error of its previous version, while its own entries are read in full
        // from the new bundle.
        QVERIFY(!fileNamed(*f.document, u"Prefs.xib"_s)->previousVersionError().isEmpty());
        QVERIFY(fileNamed(*f.document, u"Prefs.xib"_s)->allEntries().size() > 3);
    }

    // A file of a bundle whose name is not UTF-8 cannot be kept in the project: it is left out, by name.
    void fileNamedOutsideUtf8IsToldAndLeftOut()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {u"app"_s});
        const QString bundle = makeBundle(f.path(u"New/Foo.app"_s), u"English.lproj"_s, {{u"Localizable.strings"_s, kOpen}});
        // The name is put together as raw bytes because a lone 0xE9 is not valid UTF-8 and would
        // not survive the way through a QString. The dot after it also ends the hex escape.
        const QByteArray name = QFile::encodeName(bundle) + "/Contents/Resources/English.lproj/Caf\xe9.strings";
        // The system call takes those bytes unchanged. O_EXCL makes it fail if the file is already
        // there.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        // A file system that refuses such names stops the test here, before anything is checked
        // about the adder.
        QVERIFY(fd >= 0);
        ::close(fd);
        // Cancelling the panel means there is no previous version; the bundle itself is still
        // added.
        f.ui.cancel(Question::ChoosePreviousVersion);
        adder.addFiles({bundle});
        QCOMPARE(fileNames(*f.document), QStringList{u"Localizable.strings"_s});
        const QList<AlertRequest> alerts = f.ui.alerts(Question::ReportReadProblems);
        QCOMPARE(alerts.size(), 1);
        // The byte that cannot be decoded is shown as an escape, so the user can still recognise
        // the file.
        QCOMPARE(alerts.first().title, u"Caf\\xE9.strings could not be read and was not added"_s);
        QVERIFY2(alerts.first().message.contains(u"its name is not valid UTF-8"_s), qPrintable(alerts.first().message));
    }

    // Adding tells its progress a file at a time; stopped, it keeps the files it read and nothing else.
    void addingMayStopBetweenFiles()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {u"app"_s});
        const QString bundle = makeBundle(f.path(u"Foo.app"_s), u"English.lproj"_s,
                                          {{u"a.strings"_s, kOpen}, {u"b.strings"_s, kOpen}, {u"c.strings"_s, kOpen}});
        // Stops after one step of three: a.strings stays in the document, b.strings and c.strings
        // are never added.
        f.ui.cancelProgressAfter(1);
        adder.addFiles({bundle});
        QCOMPARE(f.document->files().size(), std::size_t(1));
        const QList<ScriptedUserInterface::Progress> told = f.ui.progresses();
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().title, u"Adding files"_s);
        // The steps are the files inside the bundle, not the one path handed to addFiles().
        QCOMPARE(told.first().steps, 3);
        QVERIFY(told.first().cancellable);
        QCOMPARE(told.first().done, 1);
        // Progress has to be ended and the loading state cleared on the stopped path too, or the
        // document would seem to be loading for good.
        QVERIFY(told.first().ended);
        QVERIFY(!f.document->isLoadingFiles());
        // Not stopped: all three, each step told.
        Fixture whole;
        // A second document and user, so the stop scripted above has no effect here. The bundle
        // lies in the folder of `f`, which is still alive.
        FileAdder all(*whole.document, whole.ui, {u"app"_s});
        all.addFiles({bundle});
        QCOMPARE(whole.document->files().size(), std::size_t(3));
        QCOMPARE(whole.ui.progresses().first().done, 3);
    }

    // A source that does not read is not added as an empty file: the user is told why, by name.
    void unreadableSourceIsLeftOut()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {});
        const QString bad = makeFile(f.path(u"Base/English.lproj/Bad.strings"_s), "\"a\" = \"b\"\n\"c\" = \"d\";\n");
        const QString good = makeFile(f.path(u"Base/English.lproj/Good.strings"_s), kOpen);
        // The bad file comes first, which shows that a failure does not keep the files after it
        // from being added.
        adder.addFiles({bad, good});
        QCOMPARE(fileNames(*f.document), QStringList{u"Good.strings"_s});
        const QList<AlertRequest> alerts = f.ui.alerts(Question::ReportReadProblems);
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().title, u"Bad.strings could not be read and was not added"_s);
        QVERIFY2(alerts.first().message.startsWith(u"Bad.strings: "_s) && alerts.first().message.contains(u"2:1: missing semicolon"_s),
                 qPrintable(alerts.first().message));
        // Two of them: counted in the title, each on its line.
        adder.addFiles({bad, makeFile(f.path(u"Base/English.lproj/Worse.strings"_s), "\"a\" \"b\";")});
        const QList<AlertRequest> again = f.ui.alerts(Question::ReportReadProblems);
        // The scripted user keeps the alerts of earlier calls: one from the first addition and one
        // from this, so last() is the new one.
        QCOMPARE(again.size(), 2);
        QCOMPARE(again.last().title, u"2 files could not be read and were not added"_s);
        QCOMPARE(again.last().message.split(u'\n').size(), 2);
        // Still only Good.strings: neither the retried file nor the new bad one left an empty
        // entry in the list.
        QCOMPARE(f.document->files().size(), std::size_t(1));
    }

    void bundleFoldersByAbbreviation()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {u"app"_s});
        // Neither bundle has a folder with the full language name, so "en.lproj" and "ja.lproj"
        // have to be found by the language's abbreviation.
        const QString bundle = makeBundle(f.path(u"Foo.app"_s), u"en.lproj"_s, {{u"Localizable.strings"_s, kOpen}});
        const QString previous = makeBundle(f.path(u"Old.app"_s), u"ja.lproj"_s, {{u"Localizable.strings"_s, kOpenJapanese}});
        QCOMPARE(adder.baseFolderOfBundle(bundle), Word(bundle + u"/Contents/Resources/en.lproj"_s));
        QCOMPARE(adder.targetFolderOfBundle(previous), Word(previous + u"/Contents/Resources/ja.lproj"_s));
        f.ui.answer(Question::ChoosePreviousVersion, previous);
        adder.addFiles({bundle});
        QCOMPARE(fileNames(*f.document), QStringList{u"Localizable.strings"_s});
        QCOMPARE(translationOf(*f.document->files().at(0), u"Open"_s), u"開く"_s);
    }

    void keyFolderComesBeforeAbbreviation()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {u"app"_s});
        const QString bundle = makeBundle(f.path(u"Foo.app"_s), u"en.lproj"_s, {{u"a.strings"_s, kOpen}});
        // Adds a second folder to the same bundle. With both present, only English.lproj is read
        // and the two are not merged, so a.strings must not appear.
        makeBundle(bundle, u"English.lproj"_s, {{u"b.strings"_s, kOpen}});
        f.ui.cancel(Question::ChoosePreviousVersion);
        adder.addFiles({bundle});
        QCOMPARE(fileNames(*f.document), QStringList{u"b.strings"_s});
    }

    void bundleNamesThatReachOutAreSkipped()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {u"app"_s});
        // "evil..strings" is an ordinary file name without a separator; two dots in a row are
        // enough for it to be skipped.
        const QString bundle = makeBundle(f.path(u"Foo.app"_s), u"English.lproj"_s,
                                          {{u"good.strings"_s, kOpen}, {u"evil..strings"_s, kOpen}});
        // Called directly with no previous bundle, so no panel needs to be scripted.
        adder.addBundle(bundle, std::nullopt);
        QCOMPARE(fileNames(*f.document), QStringList{u"good.strings"_s});
    }

    void nothingToAddStillMarksEdited_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty list") << u"empty"_s;
        QTest::newRow("bundle without base folder") << u"bundle"_s;
        QTest::newRow("unknown extension") << u"text"_s;
    }
    void nothingToAddStillMarksEdited()
    {
        QFETCH(QString, kind);
        Fixture f;
        FileAdder adder(*f.document, f.ui, {u"app"_s});
        QStringList paths;
        // The bundle has only a French folder, so there is no base folder to take sources from.
        if (kind == u"bundle")
            paths.append(makeBundle(f.path(u"Foo.app"_s), u"French.lproj"_s, {{u"a.strings"_s, kOpen}}));
        else if (kind == u"text")
            paths.append(makeFile(f.path(u"notes.txt"_s), "text"));
        adder.addFiles(paths);
        QVERIFY(f.document->files().empty());
        // addFiles() marks the document edited even when it added nothing, the empty list
        // included.
        QVERIFY(f.document->isDocumentEdited());
        // The user is asked once per path, before it is known whether the path yields anything: no
        // panel for the empty list, one for each of the other rows.
        QCOMPARE(f.ui.openPanels().size(), paths.size());
    }

    void interfaceFileWithTwoStringTables()
    {
        Fixture f;
        FileAdder adder(*f.document, f.ui, {});
        // The content is not a real interface file, yet the file is expected in the document, so
        // this road must not depend on extracting texts from it.
        const QString nib = makeFile(f.path(u"English.lproj/Main.nib"_s), "nib");
        const QString translations = makeFile(f.path(u"English.lproj/dict.strings"_s), "\"Open\" = \"開く\";\n");
        const QString originals = makeFile(f.path(u"English.lproj/orig.strings"_s), "\"Open\" = \"Open\";\n");
        // Answers are tied to their question, and the order in which the panels came is checked
        // separately below.
        f.ui.answer(Question::ChooseInterfaceFile, nib);
        f.ui.answer(Question::ChooseTranslationsTable, translations);
        f.ui.answer(Question::ChooseOriginalsTable, originals);
        adder.readNibAndStringsFile();
        QCOMPARE(fileNames(*f.document), QStringList{u"Main.nib"_s});
        QVERIFY(f.document->isDocumentEdited());
        const QList<OpenPanelRequest> panels = f.ui.openPanels();
        QCOMPARE(panels.size(), 3);
        QCOMPARE(panels.at(0).message, u"Choose the interface file"_s);
        QCOMPARE(panels.at(0).allowedExtensions, (QStringList{u"nib"_s, u"xib"_s}));
        // Nothing is chosen yet, so the first panel suggests no folder; the second then opens in
        // the folder of the chosen interface file.
        QVERIFY(panels.at(0).directory.isEmpty());
        QCOMPARE(panels.at(1).message, u"Choose the strings file of the translations"_s);
        QCOMPARE(panels.at(1).directory, f.path(u"English.lproj"_s));
        QCOMPARE(panels.at(1).allowedExtensions, QStringList{u"strings"_s});
        QCOMPARE(panels.at(2).message, u"Choose the strings file of the base texts"_s);
        QVERIFY(panels.at(0).fileName.isEmpty());
    }

    void interfaceFileRoadEndsSilently_data()
    {
        // "answered" tells how many of the first two panels get an answer. The panel for the
        // originals never gets one, which is the case of the last row.
        QTest::addColumn<int>("answered");
        QTest::addColumn<QByteArray>("translations");
        QTest::newRow("no interface file") << 0 << QByteArray("\"a\" = \"b\";");
        QTest::newRow("no translations") << 1 << QByteArray("\"a\" = \"b\";");
        QTest::newRow("empty translations") << 2 << QByteArray();
        // The bytes FF and FE cannot occur in UTF-8, so the table cannot be decoded.
        QTest::newRow("translations not UTF-8") << 2 << QByteArray("\"a\" = \"\xff\xfe\";");
        QTest::newRow("no originals") << 2 << QByteArray("\"a\" = \"b\";");
    }
    void interfaceFileRoadEndsSilently()
    {
        QFETCH(int, answered);
        QFETCH(QByteArray, translations);
        Fixture f;
        FileAdder adder(*f.document, f.ui, {});
        // Both files are written in every row; a row that should stop earlier just does not offer
        // them as answers.
        const QStringList answers = {makeFile(f.path(u"Main.nib"_s), "nib"), makeFile(f.path(u"dict.strings"_s), translations)};
        const QList<Question> asked = {Question::ChooseInterfaceFile, Question::ChooseTranslationsTable};
        for (int i = 0; i < answered; ++i)
            f.ui.answer(asked.at(i), answers.at(i));
        adder.readNibAndStringsFile();
        QVERIFY(f.document->files().empty());
        // Unlike addFiles(), this road leaves the document unedited when it ends early, and it
        // shows no alert.
        QVERIFY(!f.document->isDocumentEdited());
        QVERIFY(f.ui.alerts().isEmpty());
    }
};

QM_TEST(AddFilesTest)
#include "tst_addfiles.moc"
