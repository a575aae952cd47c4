/*
 * Carries out the commands of a document window and keeps three things in step: the document's
 * list of files, the controller that shows and selects them, and the entry table of the single
 * selected file. Changes in the document reach the controller through refreshFilesContent, and
 * edits in the controller go back through filesContentEdited; both compare the two lists first,
 * which ends the round trip. A changed file selection leads to showSelectedFile. While localized
 * entries are ignored, an entry that becomes done leaves the table only once the selection has
 * left it or a short delay has passed, and its file and state are tested again first.
 */
#include "document/windowactions.h"

#include "dictionary/dictnotifications.h"
#include "document/entryfiltersettings.h"
#include "document/pathnames.h"
#include "document/mydocument.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/deferredcall.h"
#include "platform/userdefaults.h"

#include <QSet>

#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

QList<const LocFile *> constFiles(const QList<LocFile *> &files)
{
    // A QList of plain pointers does not convert to one of const pointers, so the list is built
    // anew element by element.
    return QList<const LocFile *>(files.cbegin(), files.cend());
}

} // namespace

WindowActions::WindowActions(MyDocument &document, UserInterface &userInterface, UserDefaults &defaults,
                             QStringList bundleFileTypes, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_userInterface(userInterface)
    , m_defaults(defaults)
    , m_filesArrayController(&m_plainFilesArrayController)
    , m_fileAdder(document, userInterface, std::move(bundleFileTypes))
    , m_exporter(document, userInterface)
{
    // The table's own edits go through the document, so that they are undone like every other.
    m_entryTableModel.setDocument(&m_document);
    connect(&m_entryTableModel.selection(), &EntrySelection::selectedEntriesChanged, this, &WindowActions::removeLeftEntries);
    connect(&m_document, &MyDocument::filesChanged, this, &WindowActions::refreshFilesContent);
    connectFilesArrayController();
    // The filter goes into the files before refreshFilesContent can put one of them in the entry
    // table.
    applyFilterSettings();
    refreshFilesContent();
    registerMyNotifications();
}

WindowActions::~WindowActions() = default;

void WindowActions::setFilesArrayController(ArrayController *controller)
{
    // Without this the replaced controller would go on driving the entry table and the document's
    // list. It also keeps the connections single when the same controller is set again.
    if (m_filesArrayController)
        m_filesArrayController->disconnect(this);
    // Null brings back the plain controller, which is a member and therefore there as long as this
    // object.
    m_filesArrayController = controller ? controller : &m_plainFilesArrayController;
    connectFilesArrayController();
    // The new controller has its own content until the document's list is put into it here.
    refreshFilesContent();
}

void WindowActions::connectFilesArrayController()
{
    connect(m_filesArrayController, &ArrayController::contentChanged, this, &WindowActions::filesContentEdited);
    connect(m_filesArrayController, &ArrayController::selectionChanged, this, &WindowActions::showSelectedFile);
}

void WindowActions::registerMyNotifications()
{
    m_entryObservation = NotificationCenter::defaultCenter().addObserver(
        LocEntry::hasModifiedNotification(), nullptr, [this](const Notification &notification) { updateSearchResult(notification); });
    // An export, of this document or another, merges new pairs into the file the panel shows.
    m_dictionaryObservation = NotificationCenter::defaultCenter().addObserver(
        dictExportFileAndAddEntriesNotification(), nullptr, [this](const Notification &) { m_document.resetDictionaryPath(); });
    // A change of either setting runs the last search again, and search reads both settings afresh
    // before it applies the text.
    for (const BooleanSetting &filterSwitch : {settings::ignoreEmptyWords, settings::ignoreLocalizedWords})
        m_defaults.observe(filterSwitch, this, [this] { search(m_searchText); });
    // However a language changes (the pop-ups, a revert, a script), the panel shows the new pair.
    connect(&m_document, &MyDocument::locLangFromChanged, this, [this] { m_document.resetDictionaryPath(); });
    connect(&m_document, &MyDocument::locLangToChanged, this, [this] { m_document.resetDictionaryPath(); });
}

// The controller holds plain Object pointers, so whatever is not a LocFile is left out. The
// pointers are borrowed: the document owns the files, and the list must not be kept across a
// change of them.
QList<LocFile *> WindowActions::selectedFiles() const
{
    QList<LocFile *> files;
    for (Object *object : filesArrayController().selectedObjects()) {
        if (auto *file = dynamic_cast<LocFile *>(object))
            files.append(file);
    }
    return files;
}

void WindowActions::perform(const QString &actionId)
{
    // An unknown id, or an action without a handler, does nothing.
    const WindowAction *action = WindowActionTable::action(actionId);
    if (action && action->handler)
        action->handler(*this);
}

void WindowActions::nextEntry()
{
    // The result of the move is not looked at: the editor takes the focus even when there is no
    // further entry.
    m_entryTableModel.selection().selectNext();
    m_userInterface.focusTranslationEditor(false);
}

void WindowActions::previousEntry()
{
    m_entryTableModel.selection().selectPrevious();
    m_userInterface.focusTranslationEditor(false);
}

void WindowActions::checkLocalized()
{
    // Marking comes before moving, because selectNext changes which entries are selected.
    m_document.setEntriesDone(m_entryTableModel.selection().selectedEntries(), true);
    if (m_entryTableModel.selection().selectNext()) {
        m_userInterface.focusTranslationEditor(false);
        return;
    }
    const QList<Object *> &files = filesArrayController().arrangedObjects();
    const QList<qsizetype> &selected = filesArrayController().selectionIndexes();
    // With the third of five files selected (index 2) the search starts at index 3. With no file
    // or several selected it starts at files.size(), so the loop does not run. It does not wrap
    // round to the first file.
    for (qsizetype next = selected.size() == 1 ? selected.first() + 1 : files.size(); next < files.size(); ++next) {
        const auto *file = dynamic_cast<const LocFile *>(files.at(next));
        // A file without entries has no row 0 to go to and is passed over.
        if (file && !file->entries().isEmpty()) {
            goToEntry(next, 0);
            return;
        }
    }
    m_userInterface.focusTranslationEditor(false);
}

void WindowActions::copyBaseText()
{
    m_document.editEntries(localizedString(u"Copy Base Text"_s), m_entryTableModel.selection().selectedEntries(),
                           [](LocEntry &entry) { entry.setLocalizedWord(entry.baseWord()); });
}

// Only the done marks are read: a file of 100,000 entries is a walk through 100,000 flags.
bool WindowActions::selectUnfinishedEntry(bool forward)
{
    const QList<Object *> &files = filesArrayController().arrangedObjects();
    if (files.isEmpty())
        return false;
    const QList<qsizetype> &selectedFiles = filesArrayController().selectionIndexes();
    // Without a single selected file the walk starts at the end it comes from: the first file
    // going forward, the last going back.
    const qsizetype startFile = selectedFiles.size() == 1 ? selectedFiles.first() : (forward ? 0 : files.size() - 1);
    const QList<int> rows = m_entryTableModel.selection().selectedRowNumbers();
    const bool inStartFile = selectedFiles.size() == 1;
    // Past the selection in the file it starts in; then every other file whole; then the start
    // file's entries before the selection.
    for (qsizetype step = 0; step <= files.size(); ++step) {
        // The remainder of a negative number is negative in C++, so the size is added and the
        // remainder taken again. Going back from file 1 of 3, step 2 gives -1, then 2, the last
        // file; step 3 gives -2, then 1, the start file again.
        const qsizetype at = ((forward ? startFile + step : startFile - step) % files.size() + files.size()) % files.size();
        const auto *file = dynamic_cast<const LocFile *>(files.at(at));
        if (!file)
            continue;
        const QList<LocEntry *> &entries = file->entries();
        qsizetype from = forward ? 0 : entries.size() - 1;
        qsizetype to = forward ? entries.size() : -1;
        // The row numbers are taken to be ascending. With rows 2 to 5 selected, going forward
        // starts at 6 and going back at 1.
        if (step == 0 && inStartFile && !rows.isEmpty())
            from = forward ? rows.last() + 1 : rows.first() - 1;
        // The extra step returns to the start file for the part that step 0 left out. If step 0
        // began without a selected row, it has already covered the whole file and nothing is left.
        if (step == files.size()) {
            if (!inStartFile || rows.isEmpty())
                break;
            // The walk ends just short of the selection: with rows 2 to 5 selected, forward covers
            // 0 and 1, and back runs from the last row down to 6. The selected rows themselves are
            // not visited in either direction.
            to = forward ? rows.first() : rows.last();
        }
        // The end is exclusive both ways, hence -1 as the end going back. An empty file gives 0 to
        // 0 or -1 to -1 and is skipped.
        for (qsizetype row = from; forward ? row < to : row > to; row += forward ? 1 : -1) {
            if (!entries.at(row)->isDone()) {
                goToEntry(at, int(row));
                return true;
            }
        }
    }
    return false;
}

void WindowActions::goToEntry(qsizetype fileIndex, int row)
{
    const QList<qsizetype> &selectedFiles = filesArrayController().selectionIndexes();
    // The file has to be selected first, since that puts it in the entry table and the row counts
    // within that table. A selection of several files is narrowed to this one; a file already
    // selected alone is not selected again.
    if (selectedFiles.size() != 1 || selectedFiles.first() != fileIndex)
        filesArrayController().setSelectionIndex(fileIndex);
    m_entryTableModel.selection().selectRow(row);
    m_userInterface.focusTranslationEditor(false);
}

void WindowActions::undo()
{
    m_document.undoStack().undo();
}

void WindowActions::redo()
{
    m_document.undoStack().redo();
}

void WindowActions::editFocusedText(const char *slot)
{
    m_userInterface.editFocusedText(slot);
}

void WindowActions::switchButton()
{
    m_document.update();
}

void WindowActions::search(const QString &text)
{
    // The text is kept because a change of the filter settings repeats the search with it.
    m_searchText = text;
    applyFilterSettings();
    // An empty text becomes no key at all, not a key that is an empty string.
    const Word key = text.isEmpty() ? std::nullopt : Word(text);
    for (const std::unique_ptr<LocFile> &file : m_document.files())
        file->searchEntryWithKey(key);
    emit searchTextChanged(text);
}

void WindowActions::updateSearchResult(const Notification &notification)
{
    if (!m_reloadPending) {
        // Adding a large file posts once per entry: one redraw for all of them.
        m_reloadPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is cleared before the signal, so that an entry changed during the
                // redraw can ask for another.
                m_reloadPending = false;
                emit fileTableReloadRequested();
            },
            Qt::QueuedConnection);
    }
    // From here on it is about hiding the entry, which concerns only a done entry, with exactly
    // one file selected and localized entries ignored.
    auto *entry = dynamic_cast<LocEntry *>(notification.object);
    if (!entry || !entry->isDone() || filesArrayController().selectionIndexes().size() != 1
        || !m_defaults.value(settings::ignoreLocalizedWords))
        return;
    // The entry the translator is in stays until the translator leaves it: typing marks it done at
    // the first key, and the rest of the typing belongs to it.
    if (m_entryTableModel.selection().selectedEntries().contains(entry)) {
        // An entry can be announced many times while it is being typed in, but is listed once.
        if (!m_leavingEntries.contains(entry))
            m_leavingEntries.append(entry);
        return;
    }
    // The entry is only compared, never used, until its file is known to be alive and to show it.
    QPointer<LocFile> file = m_entryTableModel.file();
    // Much can change during the delay, so the tests run in this order: the file still exists, the
    // table still shows it, and the entry is still among its shown ones. Only then is the entry
    // itself asked whether it is still done.
    performAfterDelay(this, 100, [this, file, entry] {
        if (file && file == m_entryTableModel.file() && file->indexOfShownEntry(entry) >= 0 && entry->isDone())
            removeCurrentEntryFromSearchResult(entry);
    });
}

void WindowActions::removeCurrentEntryFromSearchResult(LocEntry *entry)
{
    m_entryTableModel.removeEntry(entry);
    // Unlike the navigation commands, this asks for the editor's whole text to be selected.
    m_userInterface.focusTranslationEditor(true);
}

// The selection moved: the done entries it left go, after the move has been shown.
void WindowActions::removeLeftEntries()
{
    if (m_leavingEntries.isEmpty())
        return;
    // With A and B waiting and the selection now on B alone, A is taken out and B goes on waiting.
    const QList<LocEntry *> selected = m_entryTableModel.selection().selectedEntries();
    QList<LocEntry *> left;
    for (LocEntry *entry : std::as_const(m_leavingEntries)) {
        if (!selected.contains(entry))
            left.append(entry);
    }
    if (left.isEmpty())
        return;
    // They are struck off before the call is queued, so that another change of selection does not
    // queue them a second time.
    m_leavingEntries.removeIf([&left](const LocEntry *entry) { return left.contains(entry); });
    QPointer<LocFile> file = m_entryTableModel.file();
    QMetaObject::invokeMethod(
        this,
        [this, file, left] {
            // The file may have gone or been replaced in the table, or the setting switched off,
            // before the queued call runs; the entries then stay as they are.
            if (!file || file != m_entryTableModel.file() || !m_defaults.value(settings::ignoreLocalizedWords))
                return;
            for (LocEntry *entry : left) {
                if (file->indexOfShownEntry(entry) >= 0 && entry->isDone())
                    removeCurrentEntryFromSearchResult(entry);
            }
        },
        Qt::QueuedConnection);
}

void WindowActions::addNewFile()
{
    OpenPanelRequest request(Question::ChooseFilesToAdd);
    request.allowsMultipleSelection = true;
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowedExtensions = acceptableFileTypes(m_fileAdder.bundleFileTypes());
    request.sheet = true;
    const std::optional<QStringList> chosen = m_userInterface.runOpenPanel(request);
    // A cancelled panel is passed on as the alternate button with no paths, which
    // addFileSheetDidEnd ignores.
    addFileSheetDidEnd(chosen ? AlertRequest::DefaultReturn : AlertRequest::AlternateReturn, chosen.value_or(QStringList()));
}

void WindowActions::addFileSheetDidEnd(int returnCode, const QStringList &paths)
{
    if (returnCode == AlertRequest::DefaultReturn)
        addFiles(paths);
}

ExportReport WindowActions::makeLocalizedFilesAction()
{
    const QList<const LocFile *> files = constFiles(selectedFiles());
    // The number of files asked for goes along, so that the notice can set the number written
    // against it.
    return finishExport(m_exporter.makeLocalizedFiles(files), files.size());
}

ExportReport WindowActions::makeAllLocalizedFilesAction()
{
    // The files come from the document, so the selection plays no part.
    QList<const LocFile *> files;
    for (const std::unique_ptr<LocFile> &file : m_document.files())
        files.append(file.get());
    return finishExport(m_exporter.makeLocalizedFiles(files), files.size());
}

ExportReport WindowActions::finishExport(ExportReport report, qsizetype fileCount)
{
    // A file to review takes precedence: its entry is selected and no notice appears. A report
    // without a folder ends silently too.
    if (report.reviewFile) {
        selectEntry(report.reviewFile, report.reviewEntry);
        return report;
    }
    if (!report.folder)
        return report;
    AlertRequest notice(Question::ReportExport);
    // The short title needs every file written and no failure. Three of three without failures
    // reads "3 localized files were written"; two of three, or three of three with a failure
    // listed, takes the "of" form.
    if (report.written == fileCount && report.failures.isEmpty())
        notice.title = report.written == 1 ? localizedString(u"1 localized file was written"_s)
                                           : localizedString(u"%1 localized files were written"_s).arg(report.written);
    else
        notice.title = localizedString(u"%1 of %2 localized files were written"_s).arg(report.written).arg(fileCount);
    QStringList lines{localizedString(u"Into %1"_s).arg(*report.folder)};
    for (const Failure &failed : report.failures)
        lines.append(failed.describe());
    notice.message = lines.join(u'\n');
    notice.defaultButton = localizedString(u"OK"_s);
    notice.otherButton = localizedString(u"Show in File Manager"_s);
    notice.sheet = true;
    if (m_userInterface.runAlert(notice) == AlertRequest::OtherReturn)
        m_userInterface.revealInFileViewer(*report.folder);
    return report;
}

void WindowActions::selectEntry(const LocFile *file, const LocEntry *entry)
{
    // The const is cast away only to look the pointer up among the controller's non-const ones;
    // the file is not changed here.
    const auto row = filesArrayController().arrangedObjects().indexOf(const_cast<LocFile *>(file));
    if (row < 0)
        return;
    // Selecting the file comes first because rowOfEntry answers for the file in the table. If the
    // table does not show the entry, the file is still selected and the row is left alone.
    filesArrayController().setSelectionIndex(row);
    const int entryRow = m_entryTableModel.rowOfEntry(entry);
    if (entryRow >= 0)
        m_entryTableModel.selection().selectRow(entryRow);
    m_userInterface.focusTranslationEditor(false);
}

void WindowActions::deleteCurrentFile()
{
    const QList<LocFile *> selected = selectedFiles();
    if (selected.isEmpty())
        return;
    AlertRequest request(Question::ConfirmDeleteFiles);
    request.title = selected.size() == 1
                        ? localizedString(u"Remove “%1” from the project?"_s).arg(selected.first()->fileName())
                        : localizedString(u"Remove %1 files from the project?"_s).arg(selected.size());
    request.message = localizedString(u"Their entries and translations leave the project; the files on disk stay as "
                                      "they are. This cannot be undone."_s);
    request.defaultButton = localizedString(u"Remove"_s);
    request.alternateButton = localizedString(u"Cancel"_s);
    request.sheet = true;
    deleteFileSheetDidEnd(m_userInterface.runAlert(request));
}

void WindowActions::deleteFileSheetDidEnd(int returnCode)
{
    if (returnCode != AlertRequest::DefaultReturn)
        return;
    // The selection is read again here, not handed over from the question, and is gathered before
    // the document's list is taken apart.
    const QList<LocFile *> selected = selectedFiles();
    const QSet<const LocFile *> doomed(selected.cbegin(), selected.cend());
    // Ownership moves out of the document, erase_if destroys the selected files, and setFiles
    // gives the rest back in their old order.
    std::vector<std::unique_ptr<LocFile>> files = m_document.takeFiles();
    std::erase_if(files, [&doomed](const std::unique_ptr<LocFile> &file) { return doomed.contains(file.get()); });
    m_document.setFiles(std::move(files));
    m_document.updateChangeCount(MyDocument::ChangeKind::Done);
}

void WindowActions::changeOriginalLanguage(int language)
{
    // The dictionary panel is not told here: it follows the document's signal, connected in
    // registerMyNotifications.
    m_document.setLocLangFrom(language);
}

void WindowActions::changeTargetLanguage(int language)
{
    m_document.setLocLangTo(language);
}

void WindowActions::showDictionaryBrowser()
{
    const Word base = m_document.baseLanguageKey();
    const Word target = m_document.targetLanguageKey();
    // The browser needs both language keys, and a request function that has been set; otherwise
    // nothing happens.
    if (m_showDictBrowser && base && target)
        m_showDictBrowser(*base, *target);
}

void WindowActions::applyFilterSettings()
{
    const EntryFilter filter = entryFilterFromDefaults(m_defaults);
    // The environment is copied and only its filter replaced, so its other parts stay as they
    // were. The filter goes both to the document and to each file it already has.
    FormatEnvironment environment = m_document.formatEnvironment();
    environment.filter = filter;
    m_document.setFormatEnvironment(environment);
    for (const std::unique_ptr<LocFile> &file : m_document.files())
        file->setFilter(filter);
}

void WindowActions::refreshFilesContent()
{
    QList<Object *> files;
    files.reserve(qsizetype(m_document.files().size()));
    for (const std::unique_ptr<LocFile> &file : m_document.files())
        files.append(file.get());
    // After the controller's own edit the document already has its list.
    if (files != filesArrayController().content())
        filesArrayController().setContent(files);
    // Called directly because the controller gets no new content, and so may signal nothing, when
    // the lists already agree.
    showSelectedFile();
}

void WindowActions::showSelectedFile()
{
    const QList<LocFile *> selected = selectedFiles();
    LocFile *next = selected.size() == 1 ? selected.first() : nullptr;
    LocFile *shown = m_entryTableModel.file();
    // Staying on the same file keeps the entries that wait to leave it. When neither the old nor
    // the new file exists, the code goes on and clears that list.
    if (next == shown && shown)
        return;
    // The done entries the translator was in leave the file being left, as they would have on
    // leaving them within it.
    const QList<LocEntry *> leaving = std::exchange(m_leavingEntries, {});
    // The waiting list is already empty at this point, so a selection change caused by a removal
    // finds nothing to do in removeLeftEntries. The entries are removed without giving the editor
    // the focus, since the file is being left anyway.
    if (shown && m_defaults.value(settings::ignoreLocalizedWords)) {
        for (LocEntry *entry : leaving) {
            if (shown->indexOfShownEntry(entry) >= 0 && entry->isDone())
                m_entryTableModel.removeEntry(entry);
        }
    }
    m_entryTableModel.setFile(next);
}

// A move or removal in the file table reorders or shortens the document's own list.
void WindowActions::filesContentEdited()
{
    const QList<Object *> &content = filesArrayController().content();
    const std::vector<std::unique_ptr<LocFile>> &current = m_document.files();
    // The document's list handed to the controller is no edit.
    if (std::equal(content.cbegin(), content.cend(), current.cbegin(), current.cend(),
                   [](const Object *shown, const std::unique_ptr<LocFile> &file) { return shown == file.get(); }))
        return;
    // Ownership is taken over so that the files can be put in the controller's order. If the
    // document has A, B, C and the controller C, A, the new list is C, A and B stays behind in the
    // map.
    std::vector<std::unique_ptr<LocFile>> files = m_document.takeFiles();
    std::unordered_map<const Object *, std::unique_ptr<LocFile>> byObject;
    for (std::unique_ptr<LocFile> &file : files) {
        const Object *key = file.get();
        byObject.emplace(key, std::move(file));
    }
    std::vector<std::unique_ptr<LocFile>> ordered;
    for (Object *object : content) {
        // An object the document did not have is skipped. Erasing each file found means that one
        // listed twice is not found again; otherwise an empty pointer would be added for it.
        auto found = byObject.find(object);
        if (found != byObject.end()) {
            ordered.push_back(std::move(found->second));
            byObject.erase(found);
        }
    }
    // Files the controller dropped are still held by the map here, so they are destroyed only
    // after the document has its new list.
    m_document.setFiles(std::move(ordered));
}

} // namespace qm
