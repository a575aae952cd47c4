/*
 * Drives the dictionary browser's window as a user would, by clicks, keys and actions, and
 * compares three things: the rows shown, the browser's edited state and the bytes of the
 * dictionary file. Most tests start from a fixture holding a temporary dictionary, its browser,
 * the keeper that makes the window, and a scripted user. Answers to panels are scripted before the
 * click that opens them, and the requests are read back afterwards. Edits wait in the browser
 * until a save, whereas an import saves at once, which is why the tests look at the edited state
 * and the file separately.
 */
#include "tests/smalldisk.h"
#include "tests/testsupport.h"

#include "dictionary/dictentrytablemodel.h"
#include "dictionary/dictwindowcontroller.h"
#include "document/exporter.h"
#include "document/languagetable.h"
#include "document/mydocument.h"
#include "document/userinterface.h"
#include "interface/dictbrowserwindow.h"
#include "interface/dictbrowserwindowkeeper.h"
#include "platform/files.h"
#include "formats/propertylist.h"
#include "platform/userdefaults.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Files laid out for an import: path relative to the fixture's folder, content.
using Files = QList<QPair<QString, QByteArray>>;

// Makes the parent folders first, so a path deep in a bundle, such as
// Demo.app/Contents/Resources/French.lproj/Localizable.strings, needs no preparation. The answer
// is whether the write itself succeeded.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    return writeFileAtomically(path, bytes).ok();
}

// A file that cannot be read gives the same empty array as a file without content.
QByteArray read(const QString &path)
{
    Result<QByteArray> bytes = readFile(path);
    return bytes ? *bytes : QByteArray();
}

// The texts of one column of the table, top to bottom, as the view shows them.
QStringList column(const QTableView *table, int column)
{
    QStringList texts;
    // This is the model the view shows, so while a search is typed the rows are those that pass
    // the filter; browser->entries() still counts the whole dictionary.
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

QStringList keys(const QTableView *table)
{
    return column(table, DictEntryTableModel::KeyColumn);
}

// A browser of the English-French dictionary in a temporary folder, its window, a scripted user.
struct BrowserFixture {
    // The default dictionary has three pairs, in the order Open, Save, Close. Tests rely on those
    // row numbers: row 0 is Open, and an added pair becomes row 3.
    explicit BrowserFixture(const QByteArray &dictionary = "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n"
                                                           "\"Close\" = \"Fermer\";\n")
        : path(dir.filePath(u"English-French.strings"_s))
        , defaults(dir.filePath(u"defaults.ini"_s))
    {
        // A null array leaves the file unwritten, whereas an empty one would write an empty file.
        // The file must be in place before the browser is made from its path.
        if (!dictionary.isNull())
            write(path, dictionary);
        browser = std::make_unique<DictWindowController>(path, languageDictionary());
        browser->registerMyNotifications();
        keeper = std::make_unique<DictBrowserWindowKeeper>(defaults, QStringList{u"app"_s}, &ui);
        window = keeper->showDictBrowserWindow(browser.get());
    }
    QString file(const QString &relative) const { return dir.filePath(relative); }
    QPushButton *button(const QString &name) const { return window->findChild<QPushButton *>(name); }

    // The order of these fields matters. The folder comes first because path and defaults are
    // built from it. Destruction runs backwards, so the keeper goes before the browser it shows,
    // and both go before the scripted user and the defaults that the keeper was given.
    QTemporaryDir dir;
    QString path;
    UserDefaults defaults;
    ScriptedUserInterface ui;
    std::unique_ptr<DictWindowController> browser;
    std::unique_ptr<DictBrowserWindowKeeper> keeper;
    // Not owned here: the window goes when its browser does, so this pointer must not be used
    // after browser is reset.
    DictBrowserWindow *window = nullptr;
};

// The editor of the cell being edited; closed editors linger, hidden, until they are deleted.
QLineEdit *openEditor(const QTableView *table)
{
    // Searches the viewport because item views make their cell editors children of it. Null means
    // that no cell is being edited.
    for (QLineEdit *editor : table->viewport()->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Return in a cell's editor: the delegate commits the text on the next turn of the event loop.
void commit(QLineEdit *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Enters a text into a cell through its editor and commits it with Return.
bool editCell(QTableView *table, int row, int column, const QString &text)
{
    // Row and column count in the table as shown, so under a search they are positions among the
    // filtered rows. False means that no editor opened, as for a cell that cannot be edited.
    const QModelIndex index = table->model()->index(row, column);
    table->setCurrentIndex(index);
    table->edit(index);
    QLineEdit *editor = openEditor(table);
    if (!editor)
        return false;
    // As typed: QTest types only Latin-1.
    editor->setText(text);
    commit(editor);
    return true;
}

} // namespace

// Holds no fields: each test makes its own browser, keeper and scripted user, so the tests do not
// depend on the order they run in.
class DictBrowserWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showingTwiceShowsTheSameWindow();
    void closingKeepsTheWindowAndItsEdits();
    void windowGoesWithItsBrowser();
    void showsPairsAndNames();
    void editThenExportKeepsTheEdit();
    void imports_data();
    void imports();
    void cancelledImportWritesNothing();
    void importNamesWhatItCannotImport();
    void failedSaveIsShownAndKeepsTheEdits();
    void undoAfterImport();
    void searchFilter();
    void addRowClearsFilterAndEdits();
    void removeRowsWithDeleteKeyAndButton();
    void readOnlyFileIsShownAndSetAside();
    void frameIsSavedAndRestored();
};

void DictBrowserWindowTest::showingTwiceShowsTheSameWindow()
{
    BrowserFixture f;
    QVERIFY(f.window);
    QVERIFY(f.window->isVisible());
    // The keeper finds a window by its browser, so asking again with the same browser gives the
    // same pointer and the count stays at 1.
    QCOMPARE(f.keeper->showDictBrowserWindow(f.browser.get()), f.window);
    QCOMPARE(f.keeper->windowCount(), 1);
    QCOMPARE(f.keeper->windowFor(f.browser.get()), f.window);

    // Nothing has been written at this path; a browser without a file still gets a window of its
    // own.
    DictWindowController other(f.file(u"English-German.strings"_s), languageDictionary());
    DictBrowserWindow *second = f.keeper->showDictBrowserWindow(&other);
    QVERIFY(second != f.window);
    QCOMPARE(f.keeper->windowCount(), 2);
}

void DictBrowserWindowTest::closingKeepsTheWindowAndItsEdits()
{
    BrowserFixture f;
    QVERIFY(editCell(f.window->table(), 0, DictEntryTableModel::ValueColumn, u"Ouvrir…"_s));
    QVERIFY(f.browser->isEdited());
    // Closing only hides the window. The unsaved value must outlive it, both in the browser and in
    // the table when the same window is shown again.
    QVERIFY(f.window->close());
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.keeper->showDictBrowserWindow(f.browser.get()), f.window);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.browser->isEdited());
    QCOMPARE(column(f.window->table(), DictEntryTableModel::ValueColumn).first(), u"Ouvrir…"_s);
}

void DictBrowserWindowTest::windowGoesWithItsBrowser()
{
    BrowserFixture f;
    // A QPointer turns null when its object is destroyed, so the check below tells a deleted
    // window from one that is merely hidden.
    QPointer<DictBrowserWindow> window = f.window;
    f.browser.reset();
    QVERIFY(window.isNull());
    QCOMPARE(f.keeper->windowCount(), 0);
}

void DictBrowserWindowTest::showsPairsAndNames()
{
    BrowserFixture f;
    QCOMPARE(keys(f.window->table()), (QStringList{u"Open"_s, u"Save"_s, u"Close"_s}));
    // Qt keeps the [*] placeholder in the title as set and draws the modified mark in its place,
    // so the raw title reads the same whether or not there are edits.
    QCOMPARE(f.window->windowTitle(), u"English-French[*]"_s);
    QVERIFY(!f.window->isWindowModified());
    QCOMPARE(f.window->findChild<QLabel *>(u"originalLanguageField"_s)->text(), u"English (en)"_s);
    QCOMPARE(f.window->findChild<QLabel *>(u"localizeLanguageField"_s)->text(), u"French (fr)"_s);
    QCOMPARE(f.window->findChild<QLabel *>(u"countField"_s)->text(), u"3 pairs"_s);
    QVERIFY(!f.window->findChild<QFrame *>(u"readOnlyBanner"_s)->isVisible());
    QVERIFY(!f.window->action(u"undoAction"_s)->isEnabled());
    // No row is selected yet, so there is nothing to remove.
    QVERIFY(!f.window->action(u"removeAction"_s)->isEnabled());
    QVERIFY(f.window->action(u"addAction"_s)->isEnabled());
}

// The exporter writes to the same dictionary file while the browser holds an unsaved edit. Neither
// side may overwrite the other: the file must end up with the edited value of Save and the
// exported Quit, and the open table must show both.
void DictBrowserWindowTest::editThenExportKeepsTheEdit()
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    registerDefaultsTable(defaults);
    defaults.setValue(settings::targetLanguage, 3);
    MyDocument document(defaults);
    // The document derives the path from its language pair. The browser has to be made from this
    // very path, or the exporter and the window would be working on different files.
    const QString path = *document.dictionaryPath();
    QCOMPARE(QFileInfo(path).fileName(), u"English-French.strings"_s);
    QVERIFY(write(path, "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Sauver\";\n"));
    DictWindowController browser(path, languageDictionary());
    browser.registerMyNotifications();
    ScriptedUserInterface ui;
    DictBrowserWindowKeeper keeper(defaults, {u"app"_s}, &ui);
    DictBrowserWindow *window = keeper.showDictBrowserWindow(&browser);

    // Row 1 is Save. The edit is left unsaved here, so Enregistrer is in the browser while the
    // file still says Sauver.
    QVERIFY(editCell(window->table(), 1, DictEntryTableModel::ValueColumn, u"Enregistrer"_s));
    QVERIFY(window->isWindowModified());
    PlistDictionary exported;
    exported.insert(u"Quit"_s, PlistValue(u"Quitter"_s));
    Exporter exporter(document, ui);
    QVERIFY(exporter.saveDictionary(exported));

    const PlistDictionary file = dictionaryWithContentsOfFile(path).value_or(PlistDictionary());
    QCOMPARE(file.string(u"Save"_s), u"Enregistrer"_s);
    QCOMPARE(file.string(u"Quit"_s), u"Quitter"_s);
    QCOMPARE(keys(window->table()), (QStringList{u"Open"_s, u"Save"_s, u"Quit"_s}));
    QCOMPARE(column(window->table(), DictEntryTableModel::ValueColumn),
             (QStringList{u"Ouvrir"_s, u"Enregistrer"_s, u"Quitter"_s}));
    // The path came from the document and not from dir, so removal of the temporary folder cannot
    // be relied on to take this file too.
    QFile::remove(path);
}

void DictBrowserWindowTest::imports_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Question>("question");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QString>("source"); // relative to the fixture's folder
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("addedKeys");
    QTest::addColumn<QStringList>("addedValues");

    // Open is in the fixture's dictionary already with the same value, so of the two pairs in the
    // file only Quit is added.
    QTest::newRow("strings file") << u"importStringsFileButton"_s << Question::ChooseStringsFilesToImport << QStringList{u"strings"_s}
                                  << u"Localizable.strings"_s
                                  << Files{{u"Localizable.strings"_s,
                                            "\"Open\" = \"Ouvrir\";\n\"Quit\" = \"Quitter\";\n"}}
                                  << QStringList{u"Quit"_s} << QStringList{u"Quitter"_s};
    // The English and French files are matched up, so Print gives Print = Imprimer. OK reads the
    // same in both languages and adds no pair, and neither does the text file, which has no French
    // counterpart.
    QTest::newRow("application bundle")
        << u"importApplicationButton"_s << Question::ChooseApplicationsToImport << QStringList{u"app"_s} << u"Demo.app"_s
        << Files{{u"Demo.app/Contents/Resources/English.lproj/Localizable.strings"_s,
                  "\"Print\" = \"Print\";\n\"Help\" = \"Help\";\n\"OK\" = \"OK\";\n"},
                 {u"Demo.app/Contents/Resources/French.lproj/Localizable.strings"_s,
                  "\"Print\" = \"Imprimer\";\n\"Help\" = \"Aide\";\n\"OK\" = \"OK\";\n"},
                 {u"Demo.app/Contents/Resources/English.lproj/Notes.txt"_s, "Print"}}
        << QStringList{u"Print"_s, u"Help"_s} << QStringList{u"Imprimer"_s, u"Aide"_s};
    // A set counts in either direction: the second has French as its base and English as its
    // translation, and is turned round into Cut = Couper. The third translates into German, so it
    // adds nothing to an English-French dictionary.
    QTest::newRow("glossary") << u"importAdFileButton"_s << Question::ChooseGlossariesToImport << QStringList{u"ad"_s, u"tmx"_s} << u"Terms.ad"_s
                              << Files{{u"Terms.ad"_s,
                                        "<Proj><File><TextItem><TranslationSet><base loc=\"en\">Find</base>"
                                        "<tran loc=\"fr\">Rechercher</tran></TranslationSet></TextItem>"
                                        "<TextItem><TranslationSet><base loc=\"fr\">Couper</base>"
                                        "<tran loc=\"en\">Cut</tran></TranslationSet></TextItem>"
                                        "<TextItem><TranslationSet><base loc=\"en\">Copy</base>"
                                        "<tran loc=\"de\">Kopieren</tran></TranslationSet></TextItem></File></Proj>"}}
                              << QStringList{u"Find"_s, u"Cut"_s} << QStringList{u"Rechercher"_s, u"Couper"_s};
}

void DictBrowserWindowTest::imports()
{
    QFETCH(QString, button);
    QFETCH(Question, question);
    QFETCH(QStringList, extensions);
    QFETCH(QString, source);
    QFETCH(Files, files);
    QFETCH(QStringList, addedKeys);
    QFETCH(QStringList, addedValues);
    BrowserFixture f;
    for (const auto &[name, bytes] : files)
        QVERIFY(write(f.file(name), bytes));
    // The answer must be in place before the click, since the panel is asked for and answered
    // while the click is handled.
    f.ui.answer(question, f.file(source));
    const QStringList before = keys(f.window->table());

    QTest::mouseClick(f.button(button), Qt::LeftButton);

    const QList<OpenPanelRequest> panels = f.ui.openPanels();
    QCOMPARE(panels.size(), 1);
    QVERIFY(panels.first().sheet);
    QVERIFY(panels.first().allowsMultipleSelection);
    QVERIFY(panels.first().canChooseFiles);
    QVERIFY(!panels.first().canChooseDirectories);
    QCOMPARE(panels.first().allowedExtensions, extensions);
    QCOMPARE(keys(f.window->table()), before + addedKeys);
    // Imported pairs follow the existing ones. With three rows before, mid(3) leaves just the new
    // values: for the glossary row, Rechercher and Couper from rows 3 and 4.
    QCOMPARE(column(f.window->table(), DictEntryTableModel::ValueColumn).mid(before.size()), addedValues);
    // Written at once, in list order.
    QVERIFY(!f.browser->isEdited());
    QVERIFY(!f.window->isWindowModified());
    const QString written = QString::fromUtf8(read(f.path));
    for (qsizetype i = 0; i < addedKeys.size(); ++i)
        QVERIFY2(written.contains(u"\"%1\" = \"%2\";\n"_s.arg(addedKeys[i], addedValues[i])), qPrintable(written));
    // The pairs that were there before keep their place at the head of the file.
    QVERIFY(written.startsWith(u"\"Open\" = \"Ouvrir\";\n"_s));
}

void DictBrowserWindowTest::cancelledImportWritesNothing()
{
    BrowserFixture f;
    // The bytes are compared rather than the pairs, so rewriting the file in another layout would
    // fail the test too.
    const QByteArray before = read(f.path);
    f.ui.cancel(Question::ChooseStringsFilesToImport);
    f.window->action(u"importStringsFileAction"_s)->trigger();
    QCOMPARE(f.ui.openPanels().size(), 1);
    QCOMPARE(keys(f.window->table()).size(), 3);
    QVERIFY(!f.browser->isEdited());
    QCOMPARE(read(f.path), before);
    QVERIFY(!f.window->action(u"undoAction"_s)->isEnabled());
}

// As dict import does: each glossary that cannot be taken whole is named with its reason, in one notice;
// what reads of them is imported, with the other files.
void DictBrowserWindowTest::importNamesWhatItCannotImport()
{
    BrowserFixture f;
    // One sound glossary and three with different troubles: a lone \xe9 byte, which is not valid
    // UTF-8; a document without any translation set; and one that breaks off inside its second
    // set. The first set of that last file is complete and must still be imported.
    const Files files = {
        {u"Terms.ad"_s, "<TranslationSet><base loc=\"en\">Find</base><tran loc=\"fr\">Rechercher</tran></TranslationSet>"},
        {u"Latin.ad"_s, "<TranslationSet><base loc=\"en\">Caf\xe9</base><tran loc=\"fr\">Caf\xe9</tran></TranslationSet>"},
        {u"Notes.ad"_s, "<glossary/>"},
        {u"Cut.ad"_s, "<TranslationSet><base loc=\"en\">Cut</base><tran loc=\"fr\">Couper</tran></TranslationSet>"
                      "<TranslationSet><base loc=\"en\">Paste</base><tran loc"},
    };
    QStringList chosen;
    for (const auto &[name, bytes] : files) {
        QVERIFY(write(f.file(name), bytes));
        chosen.append(f.file(name));
    }
    // This file is never written. Standing second in the list, it shows that a missing file does
    // not stop the ones after it: Cut.ad, chosen last, still gives its pair.
    chosen.insert(1, f.file(u"Missing.ad"_s));
    f.ui.answer(Question::ChooseGlossariesToImport, chosen);
    const QStringList before = keys(f.window->table());

    QTest::mouseClick(f.button(u"importAdFileButton"_s), Qt::LeftButton);

    const QList<AlertRequest> notices = f.ui.alerts(Question::ReportDictionaryImportProblems);
    QCOMPARE(notices.size(), 1);
    const QString message = notices.first().message;
    for (const QString &line : {f.file(u"Missing.ad"_s) + u": no such file"_s,
                                f.file(u"Latin.ad"_s) + u": the glossary is not UTF-8 text"_s,
                                f.file(u"Notes.ad"_s) + u": the glossary holds no translation set"_s,
                                f.file(u"Cut.ad"_s) + u": a translation set of the glossary is not closed"_s})
        QVERIFY2(message.contains(line), qPrintable(message));
    // A glossary that was read whole must not be named among the problems.
    QVERIFY(!message.contains(u"Terms.ad"_s));
    QCOMPARE(keys(f.window->table()), before + (QStringList{u"Find"_s, u"Cut"_s}));
    QVERIFY(!f.browser->isEdited());
    QVERIFY(QString::fromUtf8(read(f.path)).contains(u"\"Cut\" = \"Couper\";"_s));
}

// A full disk under the save that follows an import: the user is told, the file keeps its bytes, and the
// window keeps the edits, marked unsaved, for a later save to write.
void DictBrowserWindowTest::failedSaveIsShownAndKeepsTheEdits()
{
    qmtest::SmallDisk disk;
    QVERIFY(disk.isValid());
    const QString path = disk.filePath(u"English-French.strings"_s);
    const QByteArray before = "\"Open\" = \"Ouvrir\";\n";
    QVERIFY(write(path, before));
    // The settings and the file to import lie outside the small disk, so filling it hits the save
    // of the dictionary and not the reading of the import.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    DictWindowController browser(path, languageDictionary());
    browser.registerMyNotifications();
    ScriptedUserInterface ui;
    DictBrowserWindowKeeper keeper(defaults, {u"app"_s}, &ui);
    DictBrowserWindow *window = keeper.showDictBrowserWindow(&browser);
    const QString table = dir.filePath(u"Localizable.strings"_s);
    QVERIFY(write(table, "\"Quit\" = \"Quitter\";\n"));
    ui.answer(Question::ChooseStringsFilesToImport, table);

    // The dictionary has to be written and the window opened before the disk is filled. It is
    // emptied again straight after the import, so that the later save finds room.
    QVERIFY(disk.fill());
    disk.applyToThisProcess();
    window->action(u"importStringsFileAction"_s)->trigger();
    disk.empty();

    const QList<AlertRequest> notices = ui.alerts(Question::ReportDictionarySaveFailed);
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().message.contains(path), qPrintable(notices.first().message));
    // The system's own wording is expected only where the small disk is mounted; otherwise it is
    // enough that the notice names the file.
    if (disk.isMounted())
        QVERIFY2(notices.first().message.contains(u"No space left on device"_s), qPrintable(notices.first().message));
    QVERIFY(browser.isEdited());
    QVERIFY(window->isWindowModified());
    QCOMPARE(keys(window->table()), (QStringList{u"Open"_s, u"Quit"_s}));
    QCOMPARE(read(path), before);

    // With room again, the next save writes what was kept.
    QVERIFY(browser.saveDictionary());
    QVERIFY(!window->isWindowModified());
    QVERIFY(read(path).contains("\"Quit\" = \"Quitter\";"));
    // Still the one notice from the failed save: the second save succeeded and raised no other.
    QCOMPARE(ui.alerts(Question::ReportDictionarySaveFailed).size(), 1);
}

void DictBrowserWindowTest::undoAfterImport()
{
    BrowserFixture f;
    const QString resources = f.file(u"Demo.app/Contents/Resources/"_s);
    QVERIFY(write(resources + u"English.lproj/Localizable.strings"_s, "\"Print\" = \"Print\";\n"));
    QVERIFY(write(resources + u"French.lproj/Localizable.strings"_s, "\"Print\" = \"Imprimer\";\n"));
    const QStringList before = keys(f.window->table());
    f.ui.answer(Question::ChooseApplicationsToImport, f.file(u"Demo.app"_s));
    f.window->action(u"importApplicationAction"_s)->trigger();
    QCOMPARE(keys(f.window->table()), before + QStringList{u"Print"_s});
    QAction *undo = f.window->action(u"undoAction"_s);
    QAction *redo = f.window->action(u"redoAction"_s);
    // The import saved the file, yet it can still be undone: saving does not clear the undo step.
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    undo->trigger();
    QCOMPARE(keys(f.window->table()), before);
    // The import had already been written, so taking it back makes the list differ from the file.
    // That counts as an unsaved edit until the next save removes Print from the file.
    QVERIFY(f.browser->isEdited());
    QVERIFY(f.window->isWindowModified());
    // The whole import was one step, so a single undo uses it up. Redo stays disabled as well: an
    // undone import cannot be brought back this way.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QVERIFY(f.browser->saveDictionary());
    QVERIFY(!QString::fromUtf8(read(f.path)).contains(u"Print"_s));
}

void DictBrowserWindowTest::searchFilter()
{
    BrowserFixture f("\"Summer\" = \"été\";\n\"Stay\" = \"rester\";\n\"ETE\" = \"x\";\n\"Meter\" = \"mètre\";\n"
                     "\"Close\" = \"Fermer\";\n");
    QLineEdit *search = f.window->searchField();
    // The search ignores case and accents and looks at both keys and values. So eTe finds Summer
    // by its value été, ETE by its key, and Meter by either. Stay is left out because rester has
    // an s between the e and the t.
    QTest::keyClicks(search, u"eTe"_s);
    // The comparison is retried because the filter may follow the typing with a delay.
    QTRY_COMPARE(keys(f.window->table()), (QStringList{u"Summer"_s, u"ETE"_s, u"Meter"_s}));
    QCOMPARE(f.window->findChild<QLabel *>(u"countField"_s)->text(), u"3 of 5 pairs"_s);
    QCOMPARE(f.browser->entries().size(), 5);
    QVERIFY(!f.browser->isEdited());

    search->clear();
    QTRY_COMPARE(keys(f.window->table()).size(), 5);
}

void DictBrowserWindowTest::addRowClearsFilterAndEdits()
{
    BrowserFixture f;
    QTest::keyClicks(f.window->searchField(), u"Open"_s);
    // With this filter on, a new row with an empty key would be hidden, which is why adding one
    // has to clear the search first.
    QTRY_COMPARE(keys(f.window->table()), QStringList{u"Open"_s});

    QTest::mouseClick(f.button(u"addButton"_s), Qt::LeftButton);
    QVERIFY(f.window->searchField()->text().isEmpty());
    QCOMPARE(keys(f.window->table()).size(), 4);
    QVERIFY(f.browser->isEdited());
    QTableView *table = f.window->table();
    // Three pairs were there, so the new one is row 3. It becomes the current row with its key's
    // editor already open, ready for typing.
    QCOMPARE(table->currentIndex().row(), 3);
    QLineEdit *editor = openEditor(table);
    QVERIFY(editor);
    QTest::keyClicks(editor, u"Quit"_s);
    commit(editor);
    QVERIFY(editCell(table, 3, DictEntryTableModel::ValueColumn, u"Quitter"_s));
    QCOMPARE(keys(table).last(), u"Quit"_s);
    QVERIFY(f.browser->saveDictionary());
    // A pair added in the table is written last in the file.
    QVERIFY2(read(f.path).endsWith("\"Quit\" = \"Quitter\";\n"), read(f.path).constData());
}

void DictBrowserWindowTest::removeRowsWithDeleteKeyAndButton()
{
    BrowserFixture f;
    QTableView *table = f.window->table();
    table->selectRow(0);
    QVERIFY(f.window->action(u"removeAction"_s)->isEnabled());
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(keys(table), (QStringList{u"Save"_s, u"Close"_s}));
    QVERIFY(f.browser->isEdited());
    // Removing the selected row leaves no selection, so the action is disabled again.
    QVERIFY(!f.window->action(u"removeAction"_s)->isEnabled());

    table->selectAll();
    QTest::mouseClick(f.button(u"removeButton"_s), Qt::LeftButton);
    QCOMPARE(keys(table), QStringList());
    QVERIFY(f.browser->saveDictionary());
    // A dictionary without pairs is saved as an empty file.
    QCOMPARE(read(f.path), QByteArray());
}

void DictBrowserWindowTest::readOnlyFileIsShownAndSetAside()
{
    // The second pair opens a list that is never closed, so the file cannot be parsed as a whole,
    // even though its first pair is well formed.
    const QByteArray unreadable = "\"Open\" = \"Ouvrir\";\n\"Save\" = (\n";
    BrowserFixture f(unreadable);
    auto *banner = f.window->findChild<QFrame *>(u"readOnlyBanner"_s);
    QVERIFY(banner->isVisible());
    QVERIFY(f.window->findChild<QLabel *>(u"readOnlyLabel"_s)->text().contains(f.browser->readOnlyReason()));
    QCOMPARE(f.window->table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (const QString &name : {u"addAction"_s, u"importStringsFileAction"_s, u"importApplicationAction"_s,
                                u"importAdFileAction"_s})
        QVERIFY2(!f.window->action(name)->isEnabled(), qPrintable(name));
    QVERIFY(!f.button(u"addButton"_s)->isEnabled());

    QTest::mouseClick(f.button(u"setAsideButton"_s), Qt::LeftButton);
    QVERIFY(!banner->isVisible());
    QVERIFY(!f.browser->isReadOnly());
    // Setting aside keeps the content byte for byte under the added suffix, so nothing the user
    // had in the file is lost when a new dictionary is started.
    QCOMPARE(read(f.path + u".unreadable"_s), unreadable);
    QVERIFY(f.window->action(u"addAction"_s)->isEnabled());
    QVERIFY(f.window->table()->editTriggers() != QAbstractItemView::NoEditTriggers);

    QTest::mouseClick(f.button(u"addButton"_s), Qt::LeftButton);
    // The new dictionary starts empty: the one row is the one just added, and Open was not carried
    // over from the file set aside.
    QCOMPARE(keys(f.window->table()).size(), 1);
}

void DictBrowserWindowTest::frameIsSavedAndRestored()
{
    BrowserFixture f;
    f.window->resize(700, 450);
    f.window->move(40, 60);
    // Hiding the window is enough to store its frame; it need not be closed or destroyed.
    f.window->hide();
    QVERIFY(!f.defaults.value(settings::dictBrowserWindowFrame).isEmpty());

    // A second browser makes the keeper build a new window, so its size can only come from the
    // stored frame. The setting is shared between dictionaries.
    DictWindowController other(f.file(u"English-German.strings"_s), languageDictionary());
    DictBrowserWindow *second = f.keeper->showDictBrowserWindow(&other);
    QCOMPARE(second->size(), QSize(700, 450));
}

QM_TEST(DictBrowserWindowTest)
#include "tst_dictbrowserwindow.moc"
