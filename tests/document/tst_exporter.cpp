/*
 * Drives the exporter with a document of two string tables and a scripted user interface, and
 * checks where the folder panel opens, which folder receives the files, when a warning appears and
 * what becomes of the language pair's dictionary. Each test builds its own fixture, queues the
 * answers in the order in which the questions will come, runs the export or one of its steps, and
 * then reads the recorded panels and alerts and the files on disk. Choosing the folder comes
 * first; writing the tables and merging their translations into the dictionary follow.
 * Notifications sent around the dictionary's write let an open dictionary browser take part.
 */
#include "dictionary/dictnotifications.h"
#include "dictionary/dictwindowcontroller.h"
#include "document/addfiles.h"
#include "document/exporter.h"
#include "document/languagetable.h"
#include "engine/locentry.h"
#include "platform/notificationcenter.h"
#include "formats/propertylist.h"
#include "tests/document/flowtesting.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

namespace {

const QString kWarningTitle = u"Quillmere may overwrite resources"_s;

// Takes the bare folder name, such as "ja.lproj", and not a path, because the alert names the
// folder that was found in the package.
QString warningMessage(const QString &folder)
{
    return u"There is a "_s + folder + u" folder in the package you've chosen and Quillmere may be going to overwrite resources."_s;
}

PlistDictionary stringsAt(const QString &path)
{
    // A missing or unreadable file becomes an empty dictionary, so it shows up as a failed
    // comparison and not as access to an empty optional.
    return dictionaryWithContentsOfFile(path).value_or(PlistDictionary());
}

// A document of two string tables in Base/English.lproj, translated by their previous versions:
// both translate "Open", differently.
struct ExportFixture : Fixture {
    ExportFixture()
    {
        FileAdder adder(*document, ui, {u"app"_s});
        const QString a = makeFile(path(u"Base/English.lproj/a.strings"_s), "\"Open\" = \"Open\";\n\"Quit\" = \"Quit\";\n");
        const QString b = makeFile(path(u"Base/English.lproj/b.strings"_s), "\"Open\" = \"Open\";\n\"Save\" = \"Save\";\n");
        // The answers are used up in the order in which the files are added, a before b; swapped,
        // each table would be paired with the other's translations.
        ui.answer(Question::ChoosePreviousVersion, makeFile(path(u"Old/a.strings"_s), "\"Open\" = \"開くA\";\n\"Quit\" = \"終了\";\n"));
        ui.answer(Question::ChoosePreviousVersion, makeFile(path(u"Old/b.strings"_s), "\"Open\" = \"開くB\";\n\"Save\" = \"保存\";\n"));
        adder.addFiles({a, b});
        // Adding the files has already opened panels; clearing them lets each test count its own
        // requests from zero.
        ui.clearRequests();
    }
    // The pointers don't own the files; they are valid only as long as the fixture's document
    // keeps them.
    QList<const LocFile *> allFiles() const
    {
        QList<const LocFile *> list;
        for (const auto &file : document->files())
            list.append(file.get());
        return list;
    }
};

} // namespace

class ExporterTest : public QObject {
    Q_OBJECT
private slots:
    void folderPanel()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        // This folder beside English.lproj is what the panel is to select; without it the file
        // name would stay empty.
        makeFolder(f.path(u"Base/Japanese.lproj"_s));
        // No answer is queued, so both calls end without a folder, but their panels are still
        // recorded for the checks below.
        QVERIFY(!exporter.selectLocalizedFolder(f.document->files().at(0)->path()));
        QVERIFY(!exporter.selectLocalizedFolder(std::nullopt));
        const QList<OpenPanelRequest> panels = f.ui.openPanels();
        QCOMPARE(panels.size(), 2);
        // The panel opens beside the target language's folder with it selected, so that Export takes it.
        QCOMPARE(QDir::cleanPath(panels.at(0).directory), f.path(u"Base"_s));
        QCOMPARE(panels.at(0).fileName, u"Japanese.lproj"_s);
        // Without a source path there is nothing to start from, and the panel opens in the home
        // folder.
        QCOMPARE(panels.at(1).directory, QDir::homePath());
        QCOMPARE(panels.at(0).message, u"Select folder to save localized files"_s);
        QCOMPARE(panels.at(0).prompt, u"Export"_s);
        QVERIFY(panels.at(0).canChooseDirectories);
        QVERIFY(panels.at(0).canChooseFiles);
        QVERIFY(panels.at(0).canCreateDirectories);
        QVERIFY(!panels.at(0).allowsMultipleSelection);
        QVERIFY(panels.at(1).fileName.isEmpty());
        // The list admits an application bundle but not a single string table, which can't be the
        // target of an export.
        QVERIFY(panels.at(0).allowedExtensions.contains(u"app"_s));
        QVERIFY(!panels.at(0).allowedExtensions.contains(u"strings"_s));
    }

    // A source inside a bundle: the panel opens beside the outermost bundle with it selected; without
    // a target folder beside a plain source, nothing is selected (never the source's own folder).
    void folderPanelSelectsTheLikelyTarget()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        // The test creates nothing under Apps, so the place follows from the path alone. It holds
        // two bundles, B.framework within Foo.app, and the outer one decides.
        QVERIFY(!exporter.selectLocalizedFolder(f.path(u"Apps/Foo.app/Contents/Frameworks/B.framework/Resources/English.lproj/x.strings"_s)));
        // Base holds no Japanese.lproj here, unlike in the test before.
        QVERIFY(!exporter.selectLocalizedFolder(f.document->files().at(0)->path()));
        const QList<OpenPanelRequest> panels = f.ui.openPanels();
        QCOMPARE(panels.size(), 2);
        QCOMPARE(panels.at(0).directory, f.path(u"Apps"_s));
        QCOMPARE(panels.at(0).fileName, u"Foo.app"_s);
        QCOMPARE(QDir::cleanPath(panels.at(1).directory), f.path(u"Base"_s));
        QVERIFY(panels.at(1).fileName.isEmpty());
    }

    // An export stopped halfway would leave a bundle half localized: it tells its progress and
    // cannot be stopped.
    void exportTellsItsProgressAndRunsToItsEnd()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        const QString out = makeFolder(f.path(u"Out"_s));
        f.ui.answer(Question::ChooseExportFolder, out);
        // The script asks to cancel from the start; both files must be written all the same.
        f.ui.cancelProgressAfter(0);
        QCOMPARE(exporter.makeLocalizedFiles(f.allFiles()).written, 2);
        const QList<ScriptedUserInterface::Progress> told = f.ui.progresses();
        QCOMPARE(told.size(), 1);
        // One step for each of the two files.
        QCOMPARE(told.first().steps, 2);
        QVERIFY(!told.first().cancellable);
        QVERIFY(told.first().ended);
    }

    void exportWritesOnlyTheGivenFiles()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        const QString out = makeFolder(f.path(u"Out"_s));
        f.ui.answer(Question::ChooseExportFolder, out);
        // Only the second file is passed, though the document holds both; the files to export come
        // from the argument and not from the document.
        exporter.makeLocalizedFiles({f.document->files().at(1).get()});
        QVERIFY(!QFileInfo::exists(out + u"/a.strings"_s));
        QVERIFY(QFileInfo::exists(out + u"/b.strings"_s));
        // The panel starts from the first file given.
        QCOMPARE(QDir::cleanPath(f.ui.openPanels().first().directory), f.path(u"Base"_s));
    }

    void nothingToExportAsksNothing()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        // An empty list returns before the panel is shown, which the count of 1 below proves: that
        // panel belongs to the second call, the cancelled one.
        QVERIFY(!exporter.makeLocalizedFiles({}).folder);
        f.ui.cancel(Question::ChooseExportFolder);
        QVERIFY(!exporter.makeLocalizedFiles(f.allFiles()).folder);
        QCOMPARE(f.ui.openPanels().size(), 1);
        // A cancelled export must not touch the dictionary either.
        QVERIFY(!QFileInfo::exists(*f.document->dictionaryPath()));
        QVERIFY(f.ui.revealedPaths().isEmpty());
    }

    void bundleTargets_data()
    {
        // "existing" lists the folders to create in the bundle, separated by spaces; an empty
        // string creates none.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("writtenInto");
        QTest::addColumn<bool>("warned");
        QTest::newRow("key folder") << u"Japanese.lproj"_s << u"Japanese.lproj"_s << true;
        // The abbreviated folder is used only when no Japanese.lproj exists; the next row has
        // both, and there the full name wins.
        QTest::newRow("abbreviation folder only") << u"ja.lproj"_s << u"ja.lproj"_s << true;
        QTest::newRow("both: the key folder") << u"Japanese.lproj ja.lproj"_s << u"Japanese.lproj"_s << true;
        QTest::newRow("neither: created") << QString() << u"Japanese.lproj"_s << false;
    }
    void bundleTargets()
    {
        QFETCH(QString, existing);
        QFETCH(QString, writtenInto);
        QFETCH(bool, warned);
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        // The 19 characters cut off are "/Contents/Resources", which leaves the path of Foo.app
        // itself, as a user would choose it.
        const QString bundle = makeFolder(f.path(u"Copy/Foo.app/Contents/Resources"_s)).chopped(19);
        for (const QString &folder : existing.split(u' ', Qt::SkipEmptyParts))
            makeFolder(bundle + u"/Contents/Resources/"_s + folder);
        f.ui.answer(Question::ChooseExportFolder, bundle);
        // Queued for every row, but left unused in the row where no language folder exists and no
        // warning comes.
        f.ui.answer(Question::ConfirmOverwriteLanguageFolder, AlertRequest::DefaultReturn);
        const ExportReport report = exporter.makeLocalizedFiles(f.allFiles());
        const QString target = bundle + u"/Contents/Resources/"_s + writtenInto;
        // The report names the language folder inside the bundle, not the bundle that was chosen.
        QCOMPARE(report.folder, Word(target));
        // "Quit" occurs only in a.strings, so its value can't be mistaken for one from the other
        // table.
        QCOMPARE(stringsAt(target + u"/a.strings"_s).string(u"Quit"_s), u"終了"_s);
        QCOMPARE(f.ui.alerts().size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(f.ui.alerts().first().title, kWarningTitle);
            QCOMPARE(f.ui.alerts().first().message, warningMessage(writtenInto));
            QCOMPARE(f.ui.alerts().first().defaultButton, u"OK"_s);
            QCOMPARE(f.ui.alerts().first().alternateButton, u"Cancel"_s);
        }
    }

    void cancelOnTheWarningBringsThePanelBack()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        const QString bundle = f.path(u"Copy/Foo.app"_s);
        makeFolder(bundle + u"/Contents/Resources/Japanese.lproj"_s);
        const QString plain = makeFolder(f.path(u"Plain"_s));
        // Panel and warning alternate: the bundle is chosen and refused twice, then the plain
        // folder is taken. That makes three panels but two alerts, as a folder that is no package
        // raises no warning.
        f.ui.answer(Question::ChooseExportFolder, bundle);
        f.ui.answer(Question::ConfirmOverwriteLanguageFolder, AlertRequest::AlternateReturn);
        f.ui.answer(Question::ChooseExportFolder, bundle);
        f.ui.answer(Question::ConfirmOverwriteLanguageFolder, AlertRequest::AlternateReturn);
        f.ui.answer(Question::ChooseExportFolder, plain);
        QCOMPARE(exporter.selectLocalizedFolder(f.document->files().at(0)->path()), Word(plain));
        QCOMPARE(f.ui.openPanels().size(), 3);
        QCOMPARE(f.ui.alerts().size(), 2);
        // Each time the panel opens where it first did.
        QCOMPARE(f.ui.openPanels().at(2).directory, f.ui.openPanels().at(0).directory);
        QCOMPARE(f.ui.openPanels().at(2).fileName, f.ui.openPanels().at(0).fileName);
        f.ui.answer(Question::ChooseExportFolder, bundle);
        f.ui.answer(Question::ConfirmOverwriteLanguageFolder, AlertRequest::DefaultReturn);
        // The language folder is found in the chosen bundle, so this works without a source path
        // too.
        QCOMPARE(exporter.selectLocalizedFolder(std::nullopt), Word(bundle + u"/Contents/Resources/Japanese.lproj"_s));
    }

    void dictionaryMerge()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        const QString path = *f.document->dictionaryPath();
        makeFile(path, "\"Open\" = \"古い\";\n\"Close\" = \"閉じる\";\n");
        PlistDictionary pairs;
        pairs.insert(u"Open"_s, u"開く"_s);
        pairs.insert(u"Save"_s, u"保存"_s);
        QCOMPARE(exporter.saveDictionary(pairs).toOptional(), std::optional<QString>(path));
        const PlistDictionary merged = stringsAt(path);
        // Merging keeps the order of the old keys and appends new ones: "Open" stays first with
        // its new value, "Close" is untouched and "Save" comes last.
        QCOMPARE(merged.keys(), (QStringList{u"Open"_s, u"Close"_s, u"Save"_s}));
        QCOMPARE(merged.string(u"Open"_s), u"開く"_s);
        QCOMPARE(merged.string(u"Close"_s), u"閉じる"_s);
        QVERIFY(f.ui.alerts().isEmpty());
    }

    void unreadableDictionaryIsNeverOverwritten()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        const QString path = *f.document->dictionaryPath();
        // The first pair lacks its semicolon and the second its value, so the file can't be parsed
        // and its old content can't be merged.
        const QByteArray broken = "\"Open\" = \"古い\"\n\"Close\" = ";
        makeFile(path, broken);
        PlistDictionary first;
        first.insert(u"Open"_s, u"開く"_s);
        // The pairs go to a file beside the broken one, and the returned path tells the caller
        // where.
        QCOMPARE(exporter.saveDictionary(first).toOptional(), std::optional<QString>(path + u".new"_s));
        PlistDictionary second;
        second.insert(u"Save"_s, u"保存"_s);
        // The dictionary is still unreadable, so the second save adds to the .new file; replacing
        // that file would lose "Open" from the first save.
        QVERIFY(exporter.saveDictionary(second));
        QCOMPARE(readFile(path).value(), broken);
        const PlistDictionary beside = stringsAt(path + u".new"_s);
        QCOMPARE(beside.string(u"Open"_s), u"開く"_s);
        QCOMPARE(beside.string(u"Save"_s), u"保存"_s);
        // Each save that had to go elsewhere tells the user, so two saves give two alerts.
        QCOMPARE(f.ui.alerts().size(), 2);
        QCOMPARE(f.ui.alerts().first().message,
                 u"The dictionary file was left as it was. The new translations were saved in %1."_s.arg(
                     QFileInfo(path).fileName() + u".new"_s));
    }

    void notificationsSurroundTheWrite()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        const QString path = *f.document->dictionaryPath();
        QStringList seen;
        NotificationCenter &center = NotificationCenter::defaultCenter();
        // Both observers capture locals of this test by reference, so they must not be called once
        // it has returned.
        const auto before = center.addObserver(dictWillExportFileNotification(), nullptr, [&](const Notification &n) {
            seen.append(n.name + (QFileInfo::exists(path) ? u" with file"_s : u" without file"_s));
            seen.append(n.object == f.document.get() ? u"document"_s : u"other"_s);
        });
        const auto after = center.addObserver(dictExportFileAndAddEntriesNotification(), nullptr, [&](const Notification &n) {
            seen.append(n.name + (QFileInfo::exists(path) ? u" with file"_s : u" without file"_s));
        });
        // Even an empty set of pairs writes the file. That is why the first notification finds no
        // file and the second finds one.
        QVERIFY(exporter.saveDictionary({}));
        QCOMPARE(seen, (QStringList{u"QmDictWillExportFile without file"_s, u"document"_s,
                                    u"QmDictExportFileAndAddEntries with file"_s}));
    }

    void openBrowsersUnsavedEditSurvives()
    {
        ExportFixture f;
        Exporter exporter(*f.document, f.ui);
        const QString path = *f.document->dictionaryPath();
        makeFile(path, "\"Close\" = \"閉じる\";\n");
        DictWindowController browser(path, languageDictionary());
        // The browser must be registered before the export, as the notifications around the write
        // are how it learns of it.
        browser.registerMyNotifications();
        const DictEntryPointer edit = browser.addEntry();
        edit->setKey(u"Help"_s);
        edit->setValue(u"ヘルプ"_s);
        // The new entry exists only in the browser at this point; the file on disk holds just
        // "Close".
        QVERIFY(browser.isEdited());
        const QString out = makeFolder(f.path(u"Out"_s));
        f.ui.answer(Question::ChooseExportFolder, out);
        exporter.makeLocalizedFiles(f.allFiles());
        const PlistDictionary dictionary = stringsAt(path);
        QCOMPARE(dictionary.string(u"Help"_s), u"ヘルプ"_s);
        QCOMPARE(dictionary.string(u"Close"_s), u"閉じる"_s);
        // Both tables translate "Open"; the later one, b.strings, wins over the A of a.strings.
        QCOMPARE(dictionary.string(u"Open"_s), u"開くB"_s);
        // The browser has read the merged file again.
        bool browserHasOpen = false;
        // "Open" was neither in the file the browser first read nor typed into it, so it can only
        // have come from the merged file.
        for (const DictEntryPointer &entry : browser.entries())
            browserHasOpen = browserHasOpen || wordText(entry->key()) == u"Open";
        QVERIFY(browserHasOpen);
    }
};

QM_TEST(ExporterTest)
#include "tst_exporter.moc"
