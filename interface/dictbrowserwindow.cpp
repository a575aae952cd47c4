/*
 * Shows one dictionary browser's pairs in a window and turns clicks, keys and menu items into
 * calls on that browser. Named widgets and actions come from the loaded layout; buttons trigger
 * actions, and the actions run the window's methods or the undo stack. The window keeps no pairs
 * of its own: signals from the browser and its undo stack make it read the count, the edited mark
 * and the enabled states afresh. Read-only state gates everything that changes pairs, while
 * setting the file aside and opening the backups do not depend on it. The constructor sets up the
 * table first, then the actions, the menus and the signals, and last the starting state.
 */
#include "interface/dictbrowserwindow.h"

#include "dictionary/dictentrytablemodel.h"
#include "dictionary/dictwindowcontroller.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"
#include "interface/closekeys.h"
#include "interface/dictbackupswindow.h"
#include "interface/qtuserinterface.h"
#include "interface/windowresource.h"
#include "platform/undostack.h"
#include "platform/userdefaults.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Long enough to take a burst of keystrokes as one search, short enough to feel immediate.
constexpr int searchDelayMilliseconds = 120;

// "German" with the short name "de" gives "German (de)", and without a short name just "German". A
// missing language gives "(none)" even when a short name is there.
QString shownLanguage(const Word &language, const Word &shortName)
{
    if (!language)
        return localizedString(u"(none)"_s);
    return shortName ? *language + u" ("_s + *shortName + u')' : *language;
}

} // namespace

// The browser, the defaults and a given user interface are kept by pointer or reference and not
// owned. The defaults must outlive the window, because the destructor may still write the frame to
// them.
DictBrowserWindow::DictBrowserWindow(DictWindowController *browser, UserDefaults &defaults,
                                     QStringList bundleFileTypes, UserInterface *userInterface, QWidget *parent)
    : QMainWindow(parent)
    , m_browser(browser)
    , m_defaults(defaults)
    , m_bundleFileTypes(std::move(bundleFileTypes))
    , m_userInterface(userInterface)
{
    m_content = loadWindowResource(u"DictBrowserWindow"_s, this);
    if (!m_content)
        m_content = new QWidget(this);
    setCentralWidget(m_content);
    // Qt replaces "[*]" with its mark for unsaved changes while setWindowModified is on, and with
    // nothing otherwise.
    setWindowTitle(m_browser->name() + u"[*]"_s);
    closeWithStandardKeys(this);
    m_table = m_content->findChild<QTableView *>(u"dictTable"_s);
    m_searchField = m_content->findChild<QLineEdit *>(u"searchField"_s);
    m_readOnlyBanner = m_content->findChild<QFrame *>(u"readOnlyBanner"_s);
    m_readOnlyLabel = m_content->findChild<QLabel *>(u"readOnlyLabel"_s);
    m_countField = m_content->findChild<QLabel *>(u"countField"_s);
    // Without its layout the window stays empty rather than half wired.
    if (!m_table || !m_searchField || !m_readOnlyBanner || !m_readOnlyLabel || !m_countField)
        return;

    setUpTable();
    bindActions();
    buildMenus();

    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDelayMilliseconds);
    connect(&m_searchTimer, &QTimer::timeout, this, &DictBrowserWindow::searchNow);
    // Each change starts the wait over: three letters typed 50 ms apart give one search, 120 ms
    // after the last. Return skips the wait.
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { m_searchTimer.start(); });
    connect(m_searchField, &QLineEdit::returnPressed, this, &DictBrowserWindow::searchNow);
    // Filling in a text that is not empty starts the timer as typing would, but searchNow then
    // finds the field equal to the browser's search and does nothing.
    m_searchField->setText(m_browser->searchText());

    connect(m_browser, &DictWindowController::editedChanged, this, &QWidget::setWindowModified);
    connect(m_browser, &DictWindowController::saveFailed, this, &DictBrowserWindow::tellSaveFailed);
    connect(m_browser, &DictWindowController::arrangedRowsChanged, this, &DictBrowserWindow::showCount);
    connect(m_browser, &DictWindowController::arrangedRowsChanged, this, &DictBrowserWindow::refreshActions);
    connect(m_browser->undoManager(), &UndoStack::indexChanged, this, &DictBrowserWindow::refreshActions);
    connect(m_browser->undoManager(), &UndoStack::canUndoChanged, this, &DictBrowserWindow::refreshActions);
    connect(m_browser->undoManager(), &UndoStack::canRedoChanged, this, &DictBrowserWindow::refreshActions);
    // The signal tells only of later changes, so a browser that already has edits must be asked
    // once here.
    setWindowModified(m_browser->isEdited());

    showNames();
    showReadOnlyState();
    showCount();
    refreshActions();
    // With no usable saved geometry this changes nothing, and the window keeps its default size.
    restoreGeometry(m_defaults.value(settings::dictBrowserWindowFrame));
}

// The base class destructors can no longer reach this class's hideEvent, so a window destroyed
// while visible saves its frame here. One that is hidden already did so when it was hidden, and
// one never shown leaves the stored frame alone.
DictBrowserWindow::~DictBrowserWindow()
{
    if (isVisible())
        saveFrame();
}

// Searches the layout by object name on every call. The layout may lack an action, so callers
// check for null.
QAction *DictBrowserWindow::action(const QString &name) const
{
    return m_content->findChild<QAction *>(name);
}

void DictBrowserWindow::setUpTable()
{
    m_model = new DictEntryTableModel(m_browser, this);
    m_table->setModel(m_model);
    // A million rows: fixed heights and no measuring of contents.
    QHeaderView *rows = m_table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    rows->hide();
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes whatever width the first leaves. Sections exist only once the model is
    // set, so the resize below has to come after setModel.
    columns->setStretchLastSection(true);
    columns->resizeSection(DictEntryTableModel::KeyColumn, 280);
    // setModel gives the table a new selection model, so this connection must follow it, and would
    // have to be made again if the model were ever replaced.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DictBrowserWindow::refreshActions);
}

void DictBrowserWindow::bindActions()
{
    // Ties a layout action to its handler and the matching button to the action, not to the
    // handler, so a click and a menu choice take the same path. A missing action skips the pair,
    // and a missing button leaves the action to the menu.
    const auto bind = [this](const QString &actionName, const QString &buttonName, auto handler) {
        QAction *found = action(actionName);
        if (!found)
            return;
        connect(found, &QAction::triggered, this, handler);
        if (auto *button = m_content->findChild<QPushButton *>(buttonName))
            connect(button, &QPushButton::clicked, found, &QAction::trigger);
    };
    bind(u"addAction"_s, u"addButton"_s, &DictBrowserWindow::addNewEntry);
    bind(u"removeAction"_s, u"removeButton"_s, &DictBrowserWindow::removeSelectedEntries);
    bind(u"importStringsFileAction"_s, u"importStringsFileButton"_s, &DictBrowserWindow::importStringsFile);
    bind(u"importApplicationAction"_s, u"importApplicationButton"_s, &DictBrowserWindow::importApplication);
    bind(u"importAdFileAction"_s, u"importAdFileButton"_s, &DictBrowserWindow::importAdFile);
    UndoStack *undo = m_browser->undoManager();
    if (QAction *found = action(u"undoAction"_s))
        connect(found, &QAction::triggered, undo, &UndoStack::undo);
    if (QAction *found = action(u"redoAction"_s))
        connect(found, &QAction::triggered, undo, &UndoStack::redo);
    // This button has no action behind it, so refreshActions never disables it: it is needed just
    // when the dictionary is read-only.
    if (auto *button = m_content->findChild<QPushButton *>(u"setAsideButton"_s))
        connect(button, &QPushButton::clicked, this, &DictBrowserWindow::keepCopyAndStartAnew);
    // refreshActions leaves this action alone too, so a backup can be put back while the file is
    // unreadable.
    if (QAction *found = action(u"showBackupsAction"_s))
        connect(found, &QAction::triggered, this, &DictBrowserWindow::showBackups);
    if (QAction *found = action(u"cleanAction"_s))
        connect(found, &QAction::triggered, this, &DictBrowserWindow::cleanDictionary);

    // The filter sits on the table alone. Keys typed into an open cell editor go to the editor
    // first, which is why editing text does not remove rows.
    m_table->installEventFilter(this);
}

bool DictBrowserWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Delete and Backspace in the table remove its selected rows; a cell being edited keeps them.
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            if (QAction *remove = action(u"removeAction"_s); remove && remove->isEnabled())
                remove->trigger();
            // The key is swallowed even when removal is disabled; otherwise the table could take
            // it as a key press that starts an edit.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The menus hold the same action objects the buttons trigger, so enabling or disabling one shows
// in both places. A name the layout lacks is left out of its menu.
void DictBrowserWindow::buildMenus()
{
    struct MenuItems {
        QString title;
        QStringList actions; // an empty name is a separator
    };
    const MenuItems menus[] = {
        {u"Edit"_s, {u"undoAction"_s, u"redoAction"_s, QString(), u"addAction"_s, u"removeAction"_s}},
        {u"Dictionary"_s,
         {u"importStringsFileAction"_s, u"importApplicationAction"_s, u"importAdFileAction"_s, QString(),
          u"cleanAction"_s, u"showBackupsAction"_s}},
    };
    for (const MenuItems &items : menus) {
        QMenu *menu = menuBar()->addMenu(localizedString(items.title));
        for (const QString &name : items.actions) {
            if (name.isEmpty())
                menu->addSeparator();
            else if (QAction *found = action(name))
                menu->addAction(found);
        }
    }
}

// Works out every state anew from the browser, the undo stack and the selection, so it can be
// called after any change, in any order and more than once.
void DictBrowserWindow::refreshActions()
{
    if (!m_table)
        return;
    const bool writable = !m_browser->isReadOnly();
    const bool selected = m_table->selectionModel() && m_table->selectionModel()->hasSelection();
    const UndoStack *undo = m_browser->undoManager();
    // A read-only dictionary turns all of these off, even when the undo stack still has steps. In
    // a writable one with no selection, adding is on and removing is off.
    const struct {
        const char16_t *name;
        bool enabled;
    } states[] = {
        {u"undoAction", writable && undo->canUndo()},
        {u"redoAction", writable && undo->canRedo()},
        {u"addAction", writable},
        {u"removeAction", writable && selected},
        {u"importStringsFileAction", writable},
        {u"importApplicationAction", writable},
        {u"importAdFileAction", writable},
        {u"cleanAction", writable},
    };
    for (const auto &state : states) {
        if (QAction *found = action(QString::fromUtf16(state.name)))
            found->setEnabled(state.enabled);
    }
    const struct {
        const char16_t *button;
        const char16_t *action;
    } buttons[] = {{u"addButton", u"addAction"},
                   {u"removeButton", u"removeAction"},
                   {u"importStringsFileButton", u"importStringsFileAction"},
                   {u"importApplicationButton", u"importApplicationAction"},
                   {u"importAdFileButton", u"importAdFileAction"}};
    // The click connection does not carry the enabled state, so it is copied by hand. This has to
    // follow the loop above, which settles the actions first.
    for (const auto &pair : buttons) {
        auto *button = m_content->findChild<QPushButton *>(QString::fromUtf16(pair.button));
        QAction *found = action(QString::fromUtf16(pair.action));
        if (button && found)
            button->setEnabled(found->isEnabled());
    }
    // With no triggers, neither a double click nor a key opens a cell for editing.
    m_table->setEditTriggers(writable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                            | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
}

// Called once, while the window is built. Either label may be missing from the layout.
void DictBrowserWindow::showNames()
{
    if (auto *field = m_content->findChild<QLabel *>(u"originalLanguageField"_s))
        field->setText(shownLanguage(m_browser->originalLanguage(), m_browser->originalLanguageShort()));
    if (auto *field = m_content->findChild<QLabel *>(u"localizeLanguageField"_s))
        field->setText(shownLanguage(m_browser->localizeLanguage(), m_browser->localizeLanguageShort()));
}

void DictBrowserWindow::showReadOnlyState()
{
    m_readOnlyBanner->setVisible(m_browser->isReadOnly());
    // A writable dictionary only hides the banner; its old text stays in the label, unseen, and is
    // written again if the state returns.
    if (!m_browser->isReadOnly())
        return;
    m_readOnlyLabel->setText(
        localizedString(u"This dictionary file cannot be read. It is left as it is, and nothing is written to it "
                        "until you keep a copy of it and start anew."_s)
        + u"\n"_s + m_browser->readOnlyReason());
}

// With 1000 pairs of which a search shows 12, the text is "12 of 1000 pairs". When nothing is
// filtered out it is just "1000 pairs", even if a search is set.
void DictBrowserWindow::showCount()
{
    if (!m_countField)
        return;
    const qsizetype shown = qsizetype(m_browser->arrangedRows().size());
    const qsizetype all = m_browser->entries().size();
    m_countField->setText(shown == all ? localizedString(u"%1 pairs"_s).arg(all)
                                       : localizedString(u"%1 of %2 pairs"_s).arg(shown).arg(all));
}

void DictBrowserWindow::searchNow()
{
    // Return can come while the timer still runs; stopping it keeps the same text from being
    // handled twice.
    m_searchTimer.stop();
    if (m_searchField->text() != m_browser->searchText())
        m_browser->search(m_searchField->text());
}

void DictBrowserWindow::addNewEntry()
{
    if (!m_table || m_browser->isReadOnly())
        return;
    // As the platform's array controller does, an insertion clears the filter so the new row shows.
    if (!m_searchField->text().isEmpty()) {
        // Without the blocker, clearing the field would start the timer again. The waiting search
        // is dropped as well and the filter is lifted at once, since the row lookup below needs
        // the full list now.
        const QSignalBlocker quiet(m_searchField);
        m_searchField->clear();
        m_searchTimer.stop();
        m_browser->search(QString());
    }
    m_browser->addEntry();
    // Relies on addEntry having put the new pair in the last row by the time it returns.
    const QModelIndex key = m_model->index(m_model->rowCount() - 1, DictEntryTableModel::KeyColumn);
    m_table->setCurrentIndex(key);
    m_table->scrollTo(key);
    m_table->edit(key);
}

void DictBrowserWindow::removeSelectedEntries()
{
    if (!m_table || m_browser->isReadOnly())
        return;
    // The entries are collected before anything leaves, because row numbers shift: with rows 2 and
    // 5 selected, removing row 2 would turn row 5 into row 4. Qt's selectedRows lists only rows
    // selected across all columns.
    QList<DictEntryPointer> leaving;
    for (const QModelIndex &row : m_table->selectionModel()->selectedRows()) {
        if (DictEntryPointer entry = m_model->entryAt(row.row()))
            leaving.append(std::move(entry));
    }
    if (!leaving.isEmpty())
        m_browser->removeEntries(leaving);
}

void DictBrowserWindow::importStringsFile()
{
    openFileForType(Question::ChooseStringsFilesToImport, localizedString(u"Import Strings File"_s),
                    DictImporter::extensions(DictImporter::Source::StringTables, m_bundleFileTypes));
}

void DictBrowserWindow::importApplication()
{
    openFileForType(Question::ChooseApplicationsToImport, localizedString(u"Import Application"_s),
                    DictImporter::extensions(DictImporter::Source::Applications, m_bundleFileTypes));
}

void DictBrowserWindow::importAdFile()
{
    openFileForType(Question::ChooseGlossariesToImport, localizedString(u"Import Glossary"_s),
                    DictImporter::extensions(DictImporter::Source::Glossaries, m_bundleFileTypes));
}

// Shared by the three imports, which differ only in the question, the title and the accepted
// extensions. It asks for files, hands them all to the importer in one call and then reports what
// was refused.
void DictBrowserWindow::openFileForType(Question question, const QString &title, const QStringList &extensions)
{
    if (m_browser->isReadOnly())
        return;
    OpenPanelRequest request(question);
    request.title = title;
    request.allowedExtensions = extensions;
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = true;
    request.sheet = true;
    // No value means the user cancelled, and nothing is imported.
    const std::optional<QStringList> chosen = userInterface().runOpenPanel(request);
    if (!chosen)
        return;
    const DictImportReport report = m_browser->importer().importFiles(*chosen, m_bundleFileTypes);
    if (report.refused.isEmpty())
        return;
    // All refusals go into one alert, a line for each, so a large import does not bring up a row
    // of alerts.
    QStringList reasons;
    for (const Failure &refused : report.refused)
        reasons.append(refused.describe());
    AlertRequest notice(Question::ReportDictionaryImportProblems);
    notice.title = localizedString(u"Some files could not be imported whole"_s);
    notice.message = localizedString(u"What they hold that could be read was imported, with the other files."_s)
                     + u"\n\n"_s + reasons.join(u'\n');
    notice.defaultButton = localizedString(u"OK"_s);
    notice.sheet = true;
    userInterface().runAlert(notice);
}

void DictBrowserWindow::tellSaveFailed(const Failure &failure)
{
    AlertRequest notice(Question::ReportDictionarySaveFailed);
    notice.title = localizedString(u"The dictionary could not be saved."_s);
    notice.message = failure.describe() + u"\n\n"_s
                     + localizedString(u"The file is left as it was, and your changes are kept in this window "
                                       "until they can be saved."_s);
    notice.defaultButton = localizedString(u"OK"_s);
    notice.sheet = true;
    // There is only one button, so the answer is not looked at.
    userInterface().runAlert(notice);
}

// On failure the banner stays up with the reason in place of its text, and the user can try again.
// On success the browser is asked for its state again, which hides the banner and enables the
// actions if it is now writable.
void DictBrowserWindow::keepCopyAndStartAnew()
{
    const Result<QString> aside = m_browser->setUnreadableFileAside();
    if (!aside) {
        m_readOnlyLabel->setText(localizedString(u"The copy could not be made: %1"_s).arg(aside.failure().describe()));
        return;
    }
    showReadOnlyState();
    refreshActions();
    // An empty name is still a success, only with no copy to name.
    if (!aside->isEmpty())
        statusBar()->showMessage(localizedString(u"The unreadable file is kept as %1"_s).arg(*aside));
}

void DictBrowserWindow::cleanDictionary()
{
    const qsizetype count = m_browser->pollutedEntries().size();
    if (count == 0) {
        statusBar()->showMessage(localizedString(u"Every pair translates a text; nothing to remove"_s));
        return;
    }
    AlertRequest confirm(Question::ConfirmCleanDictionary);
    confirm.title = localizedString(u"Remove pairs that translate no text?"_s);
    confirm.message = localizedString(u"%1 pairs are identifiers, class names or untranslated texts that earlier "
                                      "versions added. The dictionary file is kept as a backup first."_s)
                          .arg(count);
    confirm.defaultButton = localizedString(u"Remove"_s);
    confirm.alternateButton = localizedString(u"Cancel"_s);
    // Any answer but the default button, Cancel included, leaves the dictionary untouched.
    if (userInterface().runAlert(confirm) != AlertRequest::DefaultReturn)
        return;
    // The number shown is the one the removal itself returns, not the count from the question. A
    // failure goes to the status bar in the same place.
    const Result<qsizetype> removed = m_browser->cleanDictionary();
    statusBar()->showMessage(removed ? localizedString(u"%1 pairs removed; the file as it was is among the backups"_s).arg(*removed)
                                     : removed.failure().describe());
    showCount();
}

DictBackupsWindow *DictBrowserWindow::showBackups()
{
    // The pointer clears itself when the backups window is destroyed, so a new one is then made.
    // One that still exists is used again and reads its folder afresh, as copies may have been
    // added since.
    if (!m_backupsWindow) {
        m_backupsWindow = new DictBackupsWindow(m_browser, userInterface(), this);
        // Restoring can end the read-only state as well as change the pairs, so the banner, the
        // actions and the count are all brought up to date.
        connect(m_backupsWindow, &DictBackupsWindow::restored, this, [this] {
            showReadOnlyState();
            refreshActions();
            showCount();
        });
    } else {
        m_backupsWindow->reload();
    }
    m_backupsWindow->show();
    // A window that is already open may lie behind others, and show alone would not bring it
    // forward.
    m_backupsWindow->raise();
    m_backupsWindow->activateWindow();
    return m_backupsWindow;
}

// Closing a window hides it, so this saves the frame on closing as well as on a plain hide.
void DictBrowserWindow::hideEvent(QHideEvent *event)
{
    saveFrame();
    QMainWindow::hideEvent(event);
}

// All browser windows write the same setting, so the last one hidden or destroyed decides where
// the next one opens.
void DictBrowserWindow::saveFrame()
{
    m_defaults.setValue(settings::dictBrowserWindowFrame, saveGeometry());
}

// A user interface given to the constructor wins. Otherwise Qt's own is made on first use, kept
// for later calls and owned by this window.
UserInterface &DictBrowserWindow::userInterface()
{
    if (m_userInterface)
        return *m_userInterface;
    if (!m_ownUserInterface)
        m_ownUserInterface = std::make_unique<QtUserInterface>(this);
    return *m_ownUserInterface;
}

} // namespace qm
