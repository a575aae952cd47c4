/*
 * Runs the main window of one project document: it loads the window resource, finds the widgets by
 * object name and connects them to the document, the actions object and the side panels. User
 * input goes out through WindowActions, the entry panel or the dictionary panel, and the
 * document's change signals come back to refresh title, action states and counts. Commands that
 * concern the window return through performWindowCommand(), which carries them out or passes them
 * on as signals. The set-up order matters, since later steps use the widgets and panels made by
 * earlier ones. Closing runs through close(), whether a command or the window system asks for it.
 */
#include "interface/documentwindow.h"

#include "dictionary/dictcontroller.h"
#include "document/languagetable.h"
#include "document/mydocument.h"
#include "document/progresssummary.h"
#include "document/windowactions.h"
#include "engine/localizedstrings.h"
#include "engine/locfile.h"
#include "interface/documenttoolbar.h"
#include "interface/dictionarypanel.h"
#include "interface/entrycontextline.h"
#include "interface/entrypanel.h"
#include "interface/fileprogressdelegate.h"
#include "interface/locfiletableview.h"
#include "interface/pretranslateaction.h"
#include "interface/searchhighlightdelegate.h"
#include "interface/selectionbinding.h"
#include "interface/spellchecker.h"
#include "interface/styledcelldecorations.h"
#include "interface/texthelpers.h"
#include "interface/suggestionpanel.h"
#include "interface/toolbarcustomizedialog.h"
#include "interface/translationcheckview.h"
#include "interface/translationcompleter.h"
#include "interface/windowkeyboard.h"
#include "interface/windowmenus.h"
#include "interface/windowplacement.h"
#include "interface/windowresource.h"
#include "platform/userdefaults.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

#include <climits>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The search waits until the field has been quiet this long. Typing three letters 100 ms apart
// gives one search, 150 ms after the third.
constexpr int kSearchDelayMs = 150;

} // namespace

// The parameter `document` is empty once moved from, so the later initializers must use
// m_document, which has to be initialized before the save flow and the actions that take a
// reference to it.
DocumentWindow::DocumentWindow(std::unique_ptr<MyDocument> document, const QString &filePath, UserDefaults &defaults,
                               UserInterface &dialogs, const QStringList &bundleFileTypes, QObject *parent)
    : QObject(parent)
    , m_document(std::move(document))
    , m_defaults(defaults)
    , m_dialogs(dialogs)
    , m_saveFlow(*m_document, filePath, *this)
    , m_actions(std::make_unique<WindowActions>(*m_document, *this, defaults, bundleFileTypes))
    , m_fileListModel(m_filesController)
{
    // The file list is given the actions object, not MyDocument itself, and before the window is
    // loaded, because the set-up ends by selecting a file through this controller.
    m_filesController.setDocument(m_actions.get());
    connect(&m_saveFlow, &SaveFlow::displayNameChanged, this, &DocumentWindow::updateWindowTitle);
    connect(&m_saveFlow, &SaveFlow::savedAs, this, &DocumentWindow::savedAs);
    connect(&m_saveFlow, &SaveFlow::changesDiscarded, this, &DocumentWindow::changesDiscarded);
    // Reverting can bring back other languages than the pop-ups show, so they are selected again
    // from the document.
    connect(&m_saveFlow, &SaveFlow::reverted, this, &DocumentWindow::showDocumentLanguages);
    m_actions->setDictionaryBrowserRequest(
        [this](const QString &base, const QString &target) { emit dictionaryBrowserRequested(base, target); });
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchDelayMs);
    // The text is read when the timer fires, not when it starts, so the search uses what the field
    // holds after the pause. The timer is started only by the field's own signal, so the field
    // exists here.
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { m_actions->search(m_searchField->text()); });
    // Comes last because it uses the document, the actions, the file list and the timer prepared
    // above.
    windowControllerDidLoadNib();
}

DocumentWindow::~DocumentWindow()
{
    // The views go before the models they show, and nothing of this object hears of their end.
    if (QMainWindow *window = m_window.data()) {
        window->removeEventFilter(this);
        window->disconnect(this);
        // Cleared before the delete, so that action() answers null instead of searching a window
        // that is being taken apart.
        m_window.clear();
        delete window;
    }
}

// Builds the views and connects them, once, from the constructor. Widgets come first, then the
// toolbar and entry panel, then the bindings that use them; the explicit refreshes at the end need
// all of these.
void DocumentWindow::windowControllerDidLoadNib()
{
    QWidget *loaded = loadWindowResource(u"MainWindow"_s);
    // The cast gives null both for a failed load and for a root widget of another class. An empty
    // main window then takes its place, and the look-ups by name find no resource widgets in it.
    m_window = qobject_cast<QMainWindow *>(loaded);
    if (!m_window) {
        delete loaded;
        m_window = new QMainWindow;
    }
    // The destructor deletes the window; closing must only hide it, or the members that point into
    // it would be left without their widgets.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Close requests, drags and drops on the window arrive in eventFilter() this way, without a
    // subclass of QMainWindow.
    m_window->installEventFilter(this);
    m_window->setAcceptDrops(true);
    buildWindowMenus(m_window);
    const QByteArray frame = m_defaults.value(settings::mainWindowFrame);
    // No stored frame, or one that Qt cannot restore, falls back to the default placement.
    if (frame.isEmpty() || !m_window->restoreGeometry(frame))
        placeFirstMainWindow(m_window);
    // The side panels leave the entry table most of the width.
    const auto files = m_window->findChild<QDockWidget *>(u"drawer"_s);
    const auto dictionary = m_window->findChild<QDockWidget *>(u"dictionaryDrawer"_s);
    // In a window 1200 wide the files get 300 and the dictionary 240, which leaves about 660 for
    // the middle.
    if (files && dictionary)
        m_window->resizeDocks({files, dictionary}, {m_window->width() / 4, m_window->width() / 5}, Qt::Horizontal);
    findOutlets();
    setLanguageNameForPopupButtons({&m_languageFromPp, &m_languageToPp});
    // Must precede bindSpellChecking() and bindSwitches(), which read the setting back from the
    // document and not from the defaults.
    m_document->setContinuousSpellCheckingEnabled(m_defaults.value(settings::continuousSpellChecking));
    // Runs before bindTitleAndLanguages() connects the pop-ups, so that this first selection is
    // not taken for a language change made by the user.
    showDocumentLanguages();
    bindTitleAndLanguages();

    auto *toolBar = new QToolBar(m_window);
    m_window->addToolBar(Qt::TopToolBarArea, toolBar);
    // refreshActions() uses m_toolbar without a test, so the toolbar has to exist before any
    // signal that leads there is connected.
    m_toolbar = std::make_unique<DocumentToolbar>(toolBar, *m_actions, m_languageFromPp, m_languageToPp, m_defaults);
    connect(m_toolbar.get(), &DocumentToolbar::customizeRequested, this, &DocumentWindow::customizeToolbar);
    connect(m_actions.get(), &WindowActions::windowCommandRequested, this, &DocumentWindow::performWindowCommand);

    const CellDecorations decorations = styledCellDecorations(*m_window->style());
    m_fileListModel.setDecorations(decorations);
    m_actions->entryTableModel().setDecorations(decorations);
    if (m_fileTable) {
        m_fileTable->setModel(&m_fileListModel);
        m_fileTable->setController(&m_filesController);
        m_fileTable->horizontalHeader()->setSectionResizeMode(FileListModel::NameColumn, QHeaderView::Stretch);
        m_fileTable->horizontalHeader()->setSectionResizeMode(FileListModel::StatusColumn, QHeaderView::ResizeToContents);
        m_fileTable->horizontalHeader()->setSectionResizeMode(FileListModel::HitsColumn, QHeaderView::ResizeToContents);
        m_fileTable->setItemDelegateForColumn(FileListModel::StatusColumn, new FileProgressDelegate(m_fileTable));
        // The hits column means something only during a search; showSearch() reveals it and hides
        // it again.
        m_fileTable->setColumnHidden(FileListModel::HitsColumn, true);
        new SelectionBinding(m_fileTable, &m_filesController, this);
    }
    connect(m_actions.get(), &WindowActions::fileTableReloadRequested, &m_fileListModel, &FileListModel::reloadData);
    connect(m_actions.get(), &WindowActions::searchTextChanged, this, &DocumentWindow::showSearch);
    // The counts follow every change of entries (told once per turn of the event loop), of the
    // file shown and of the project's files.
    connect(m_actions.get(), &WindowActions::fileTableReloadRequested, this, &DocumentWindow::showProgressSummary);
    connect(&m_actions->entryTableModel(), &QAbstractItemModel::modelReset, this, &DocumentWindow::showProgressSummary);
    connect(m_document.get(), &MyDocument::filesChanged, this, &DocumentWindow::showProgressSummary);
    if (m_entryTable) {
        m_searchHighlight = new SearchHighlightDelegate(m_entryTable);
        m_entryTable->setItemDelegate(m_searchHighlight);
    }
    // The entry panel needs all three widgets. When one is missing m_entryPanel stays empty, and
    // the code that depends on the panel tests for that.
    if (m_entryTable && m_basewordField && m_entryField) {
        m_entryPanel = std::make_unique<EntryPanel>(m_entryTable, m_basewordField, m_entryField, m_actions->entryTableModel());
        connect(m_entryPanel.get(), &EntryPanel::translationTyped, m_document.get(), &MyDocument::typeTranslation);
        connect(m_entryPanel.get(), &EntryPanel::translationReplaced, m_document.get(), &MyDocument::replaceTranslation);
        // The dictionary panel does not exist yet at this point. The lambda reads
        // m_dictionaryPanel only when text is edited, after bindDictionaryPanel() has set it.
        connect(m_entryPanel.get(), &EntryPanel::translationEdited, this,
                [this](const QString &text) { m_dictionaryPanel->lookupDictionaryWithText(text); });
        // An undo or redo may have changed the entry the editor shows.
        connect(m_document.get(), &MyDocument::entriesRestored, m_entryPanel.get(), &EntryPanel::showSelectedEntry);
        connect(m_document.get(), &MyDocument::entriesEdited, m_entryPanel.get(), &EntryPanel::showSelectedEntry);
    }
    // The number of files is part of the window state that decides which actions are enabled.
    connect(m_document.get(), &MyDocument::filesChanged, this, &DocumentWindow::refreshActions);
    connect(m_document.get(), &MyDocument::filesChanged, this, &DocumentWindow::selectFirstFileIfNone);
    connect(m_document.get(), &MyDocument::editedChanged, this, &DocumentWindow::updateWindowTitle);
    // Each step on the undo stack can change whether Undo and Redo are possible.
    connect(&m_document->undoStack(), &UndoStack::indexChanged, this, &DocumentWindow::refreshActions);
    connect(m_document.get(), &MyDocument::loadingFilesChanged, this, &DocumentWindow::showLoadingFiles);

    bindMenuActions();
    bindSpellChecking();
    bindSwitches();
    bindDictionaryPanel();
    // Parented to the window, so that they end with the views, before the panels they use.
    if (m_entryPanel) {
        new EntryContextLine(m_entryField, *m_entryPanel, m_window);
        new TranslationCheckView(m_window, *m_entryPanel, m_entryField, *m_actions, m_window);
        new SuggestionPanel(m_window, m_dictionaryPanel, *m_entryPanel, m_window);
    }
    new PretranslateAction(m_window, *m_document, *this, m_window);
    bindWindowKeyboard(m_window, m_fileTable, m_entryTable, m_basewordField, m_entryField, m_searchField);
    // The document gets the panel's controller first, so that the dictionary path is reset with
    // that controller already in place.
    m_document->setDictController(m_dictionaryPanel->controller());
    m_document->resetDictionaryPath();
    // The signals connected above report only later changes, so what the document already holds is
    // shown by calling their slots once by hand.
    refreshActions();
    updateWindowTitle();
    selectFirstFileIfNone();
    showProgressSummary();
}

// A window never shows an empty table while its project has files.
void DocumentWindow::selectFirstFileIfNone()
{
    // Index 0 is valid only when there is a file, hence the second test. As this also runs on
    // filesChanged, a selection lost with a removed file falls back to the first one left.
    if (m_filesController.selectionIndexes().isEmpty() && !m_filesController.arrangedObjects().isEmpty())
        m_filesController.setSelectionIndex(0);
}

// The names must match the object names in the window resource; a widget not found leaves its
// pointer null. The loading bar and the summary label are not looked up but made here.
void DocumentWindow::findOutlets()
{
    m_fileTable = m_window->findChild<LocFileTableView *>(u"fileTable"_s);
    m_entryTable = m_window->findChild<QTableView *>(u"entryTable"_s);
    m_titleField = m_window->findChild<QLineEdit *>(u"titleField"_s);
    m_basewordField = m_window->findChild<QLineEdit *>(u"basewordField"_s);
    m_entryField = m_window->findChild<QTextEdit *>(u"entryField"_s);
    m_searchField = m_window->findChild<QLineEdit *>(u"searchField"_s);
    m_drawer = m_window->findChild<QDockWidget *>(u"drawer"_s);
    m_progress = new QProgressBar(m_window);
    m_progress->setObjectName(u"loadingIndicator"_s);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, which needs no known
    // amount of work.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(120);
    m_progress->hide();
    m_progressSummary = new QLabel(m_window);
    m_progressSummary->setObjectName(u"progressSummary"_s);
    // The stretch factor gives the label the free width, while the permanent widget keeps its
    // place at the right end.
    m_window->statusBar()->addWidget(m_progressSummary, 1);
    m_window->statusBar()->addPermanentWidget(m_progress);
}

void DocumentWindow::bindTitleAndLanguages()
{
    if (m_titleField) {
        m_titleField->setText(m_document->title());
        // textEdited comes only from the user's typing, unlike textChanged, so the setText() calls
        // here do not return to the document as edits.
        connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString &text) { m_document->setTitle(text); });
        connect(m_document.get(), &MyDocument::titleChanged, this, [this] {
            // While the user types, the document reports back the same title. Setting it again
            // would throw the cursor to the end of the field, so only a different text is written.
            if (m_titleField->text() != m_document->title())
                m_titleField->setText(m_document->title());
        });
    }
    connect(&m_languageFromPp, &PopUpButton::selectionChanged, this, [this] {
        // No selected item gives no tag, and the document then keeps its language.
        if (const std::optional<int> tag = m_languageFromPp.selectedTag())
            m_actions->changeOriginalLanguage(*tag);
    });
    connect(&m_languageToPp, &PopUpButton::selectionChanged, this, [this] {
        if (const std::optional<int> tag = m_languageToPp.selectedTag())
            m_actions->changeTargetLanguage(*tag);
    });
}

// The id of a declared action doubles as the object name of its QAction. Actions absent from the
// window or declared without a handler are skipped.
void DocumentWindow::bindMenuActions()
{
    for (const WindowAction &declared : WindowActionTable::actions()) {
        QAction *found = action(declared.id);
        // The id is copied into the lambda, which lives longer than the loop variable.
        if (found && declared.handler)
            connect(found, &QAction::triggered, this, [this, id = declared.id] { m_actions->perform(id); });
    }
    if (auto *recent = m_window->findChild<QMenu *>(u"menuOpenRecent"_s)) {
        // Filled anew at every opening, so that projects opened since, also from other windows,
        // are listed.
        connect(recent, &QMenu::aboutToShow, this, [this, recent] {
            recent->clear();
            // The menu shows only the file name but the lambda keeps the full path, so two
            // projects of the same name in different folders still open correctly. A setting never
            // stored counts as an empty list.
            for (const QString &path : m_defaults.value(settings::recentDocuments).value_or(QStringList()))
                recent->addAction(QFileInfo(path).fileName(), this, [this, path] { emit openPathRequested(path); });
            recent->setEnabled(true);
        });
    }
    if (m_searchField) {
        // start() on a running timer begins the wait again, so every change of the text postpones
        // the search.
        connect(m_searchField, &QLineEdit::textChanged, &m_searchTimer, qOverload<>(&QTimer::start));
        connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
            // Return searches at once; without the stop, a wait still running would repeat the
            // same search shortly afterwards.
            m_searchTimer.stop();
            m_actions->search(m_searchField->text());
        });
    }
}

// Ties the check marks of the menu to their settings. The two ignore switches follow the defaults
// in both directions, while the spelling switch works on the document and the highlighter.
void DocumentWindow::bindSwitches()
{
    const std::pair<QString, BooleanSetting> switches[] = {{u"actionIgnoreEmptyWords"_s, settings::ignoreEmptyWords},
                                                           {u"actionIgnoreLocalizedWords"_s, settings::ignoreLocalizedWords}};
    for (const std::pair<QString, BooleanSetting> &binding : switches) {
        QAction *found = action(binding.first);
        if (!found)
            continue;
        const BooleanSetting setting = binding.second;
        found->setChecked(m_defaults.value(setting));
        connect(found, &QAction::toggled, this, [this, setting](bool on) { m_defaults.setValue(setting, on); });
        // A change of the setting made elsewhere reaches this check mark too. The exchange ends by
        // itself, because setChecked() emits toggled only when the state really changes.
        m_defaults.observe(setting, found, [this, found, setting] { found->setChecked(m_defaults.value(setting)); });
    }
    if (QAction *spelling = action(u"actionContinuousSpellChecking"_s)) {
        spelling->setChecked(m_document->isContinuousSpellCheckingEnabled());
        connect(spelling, &QAction::toggled, this, [this](bool on) {
            m_document->setContinuousSpellCheckingEnabled(on);
            // There is no highlighter when the window has no translation editor.
            if (m_spellChecking)
                m_spellChecking->setEnabled(on);
        });
    }
}

// The editor checks the spelling of the target language while typing when the document says so.
void DocumentWindow::bindSpellChecking()
{
    if (!m_entryField)
        return;
    m_spellChecking = new SpellCheckHighlighter(m_entryField->document());
    const auto useTargetLanguage = [this] {
        m_spellChecking->setChecker(SpellChecker::forLanguage(wordText(m_document->targetLanguageAbbreviation())));
    };
    // Called once directly, since the signal tells only of later changes, and before enabling, so
    // that the first check already has the right language.
    useTargetLanguage();
    m_spellChecking->setEnabled(m_document->isContinuousSpellCheckingEnabled());
    // The highlighter is the context of the connection, so a language change no longer calls the
    // lambda once the highlighter is gone.
    connect(m_document.get(), &MyDocument::locLangToChanged, m_spellChecking, useTargetLanguage);
}

DictController &DocumentWindow::dictController() const
{
    // Valid only after bindDictionaryPanel() has made the panel, which happens during
    // construction.
    return *m_dictionaryPanel->controller();
}

void DocumentWindow::bindDictionaryPanel()
{
    // Made without a parent; the dock takes ownership through setWidget(), or else the window
    // does, so the panel ends with the window in both cases.
    m_dictionaryPanel = new DictionaryPanel;
    if (auto *dock = m_window->findChild<QDockWidget *>(u"dictionaryDrawer"_s))
        dock->setWidget(m_dictionaryPanel);
    else
        m_dictionaryPanel->setParent(m_window);
    // The panel is made even without an entry panel, because dictController() and the document use
    // its controller. The rest needs the editor and the base-word field, which a present entry
    // panel guarantees.
    if (!m_entryPanel)
        return;
    connect(m_dictionaryPanel, &DictionaryPanel::translationChosen, this, [this](const QString &value) {
        TranslationEditor &editor = m_entryPanel->translationEditor();
        if (!editor.isEditable())
            return;
        // The old text has to be recorded for undo before setString() replaces it; the other way
        // round, there would be nothing left to record.
        editor.setAllTextToUndoManager();
        editor.setString(value);
    });
    // The panel is the context object here, so these look-ups stop when it is destroyed, even if
    // the editor still changes its selection.
    connect(m_entryField, &QTextEdit::selectionChanged, m_dictionaryPanel, [this] {
        m_dictionaryPanel->lookupDictionaryWithSelection(selectedString(m_entryField->textCursor()), m_entryField->hasFocus());
    });
    connect(m_basewordField, &QLineEdit::selectionChanged, m_dictionaryPanel, [this] {
        m_dictionaryPanel->lookupDictionaryWithSelection(m_basewordField->selectedText(), m_basewordField->hasFocus());
    });
    // The completer asks the dictionary panel for candidates through the first function and passes
    // the accepted text to the entry panel through the second.
    new TranslationCompleter(
        m_entryField, [this](const QString &text) { return m_dictionaryPanel->completions(text); },
        [this](const QString &text) { m_entryPanel->replaceTranslation(text); });
}

// Null when the name is unknown or the window is already being destroyed, so callers must test the
// result.
QAction *DocumentWindow::action(const QString &objectName) const
{
    return m_window ? m_window->findChild<QAction *>(objectName) : nullptr;
}

// Receives the commands that WindowActions hands back. Those reaching beyond this window are
// emitted as signals; the others are carried out here.
void DocumentWindow::performWindowCommand(WindowCommand command)
{
    switch (command) {
    case WindowCommand::NewDocument:
        emit newDocumentRequested();
        break;
    case WindowCommand::OpenDocument:
        emit openDocumentRequested();
        break;
    case WindowCommand::Close:
        // The answer is ignored on purpose of the command: if the user declines, the window simply
        // stays open.
        close();
        break;
    case WindowCommand::Save:
        save();
        break;
    case WindowCommand::SaveAs:
        saveAs();
        break;
    case WindowCommand::Revert:
        revertDocumentToSaved();
        break;
    case WindowCommand::Preferences:
        emit preferencesRequested();
        break;
    case WindowCommand::Quit:
        emit quitRequested();
        break;
    case WindowCommand::Find:
        m_searchField->setFocus(Qt::ShortcutFocusReason);
        m_searchField->selectAll();
        break;
    case WindowCommand::ToggleFiles:
        if (m_drawer)
            m_drawer->setVisible(!m_drawer->isVisible());
        break;
    case WindowCommand::ToggleDictionaryPanel:
        if (auto *panel = m_window->findChild<QDockWidget *>(u"dictionaryDrawer"_s))
            panel->setVisible(!panel->isVisible());
        break;
    case WindowCommand::CustomizeToolbar:
        customizeToolbar();
        break;
    }
}

WindowState DocumentWindow::windowState() const
{
    // In order: number of files, whether a project file exists, undo possible, redo possible. An
    // unsaved new document with two files and no undo steps gives {2, false, false, false}.
    return {qsizetype(m_document->files().size()), !filePath().isEmpty(), m_document->undoStack().canUndo(),
            m_document->undoStack().canRedo()};
}

void DocumentWindow::refreshActions()
{
    // Menu actions and toolbar items are judged by the same snapshot, so they cannot disagree.
    const WindowState state = windowState();
    for (const WindowAction &declared : WindowActionTable::actions()) {
        if (QAction *found = action(declared.id))
            found->setEnabled(declared.isEnabled(state));
    }
    m_toolbar->validateItems(state);
}

void DocumentWindow::updateWindowTitle()
{
    m_window->setWindowFilePath(filePath());
    // Qt puts its mark for unsaved changes where [*] stands and shows nothing there otherwise;
    // setWindowModified() needs this placeholder.
    m_window->setWindowTitle(displayName() + u"[*]"_s);
    m_window->setWindowModified(m_document->isDocumentEdited());
    // The file path changes along with the title and is part of the window state, so the actions
    // are checked again.
    refreshActions();
}

void DocumentWindow::showLoadingFiles()
{
    m_progress->setVisible(m_document->isLoadingFiles());
}

void DocumentWindow::showProgressSummary()
{
    if (m_progressSummary)
        m_progressSummary->setText(qm::progressSummary(m_actions->entryTableModel().file(), m_document->files()));
}

// An empty text means that the search has ended: the hits column disappears and the delegate gets
// nothing to highlight.
void DocumentWindow::showSearch(const QString &text)
{
    m_fileListModel.setSearching(!text.isEmpty());
    if (m_fileTable)
        m_fileTable->setColumnHidden(FileListModel::HitsColumn, text.isEmpty());
    if (m_searchHighlight) {
        m_searchHighlight->setSearchText(text);
        // A new search text in the delegate does not repaint the cells by itself. The table needs
        // no test, since the delegate is made only when the table exists.
        m_entryTable->viewport()->update();
    }
}

void DocumentWindow::showDocumentLanguages()
{
    // The items of the pop-ups carry the language's integer value as tag. A language not set
    // leaves its pop-up as it was.
    if (m_document->locLangFrom())
        m_languageFromPp.ppSelectItemWithTag(int(*m_document->locLangFrom()));
    if (m_document->locLangTo())
        m_languageToPp.ppSelectItemWithTag(int(*m_document->locLangTo()));
}

void DocumentWindow::show()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void DocumentWindow::focusTranslationEditor(bool selectAll)
{
    if (m_entryPanel)
        m_entryPanel->focusTranslationEditor(selectAll);
}

void DocumentWindow::editFocusedText(const char *command)
{
    QObject *focused = QApplication::focusObject();
    // Looks for a method without arguments on whatever object has the focus: for "copy" the
    // signature sought is "copy()", while the call itself takes the bare name. An object without
    // such a method is left alone.
    if (focused && focused->metaObject()->indexOfMethod(QByteArray(command) + "()") >= 0)
        QMetaObject::invokeMethod(focused, command);
}

void DocumentWindow::beginProgress(const QString &title, qsizetype steps, bool cancellable)
{
    delete m_progressDialog;
    // A null cancel text gives a dialog without a Cancel button. The dialog counts in int, so a
    // larger number of steps is cut to INT_MAX.
    m_progressDialog = new QProgressDialog(title, cancellable ? localizedString(u"Cancel"_s) : QString(), 0,
                                           int(std::min<qsizetype>(steps, INT_MAX)), m_window);
    m_progressDialog->setObjectName(u"progressDialog"_s);
    m_progressDialog->setWindowTitle(title);
    m_progressDialog->setWindowModality(Qt::WindowModal);
    // With both switched off, reaching the last step neither hides nor resets the dialog; it stays
    // until endProgress().
    m_progressDialog->setAutoClose(false);
    m_progressDialog->setAutoReset(false);
    m_progressDialog->setMinimumDuration(500);
    // The first value starts the dialog's own measuring of time, by which it decides whether the
    // work is long enough to show at all.
    m_progressDialog->setValue(0);
}

// Returns false once the user has cancelled, and the caller must then stop its work. Without a
// dialog it returns true, so work goes on. A count above the maximum is cut to it.
bool DocumentWindow::advanceProgress(qsizetype done)
{
    if (!m_progressDialog)
        return true;
    // A modal dialog takes the events while it shows: a click on Cancel reaches it here.
    m_progressDialog->setValue(int(std::min<qsizetype>(done, m_progressDialog->maximum())));
    return !m_progressDialog->wasCanceled();
}

void DocumentWindow::endProgress()
{
    delete m_progressDialog;
}

bool DocumentWindow::close()
{
    // A second request after a successful close neither asks again nor emits closed again.
    if (m_closing)
        return true;
    if (!m_saveFlow.shouldClose())
        return false;
    // Set before hiding and emitting, so that a close request arising from either finds the work
    // already done.
    m_closing = true;
    saveWindowFrame();
    m_window->hide();
    // Comes last, so receivers find the frame stored and the window hidden.
    emit closed(this);
    return true;
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // When the user declines, the event is ignored and swallowed, and the window stays. When
        // close() succeeds, m_closing is true, so false is returned and the window handles the
        // event itself.
        if (!m_closing && !close())
            event->ignore();
        return !m_closing;
    }
    if (watched == m_window && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        // Drag enter and drag move events derive from QDropEvent, so this cast holds for all three
        // types.
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList projects = droppedProjectFiles(drop->mimeData());
        if (projects.isEmpty())
            return false;
        drop->acceptProposedAction();
        // Entering and moving only announce that the drop would be accepted; the projects are
        // opened on the drop itself.
        if (event->type() == QEvent::Drop) {
            for (const QString &path : projects)
                emit openPathRequested(path);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QStringList DocumentWindow::droppedProjectFiles(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data ? data->urls() : QList<QUrl>()) {
        // Only local files whose last suffix equals the project extension exactly count, so a
        // mixed drop yields just its projects. Null data gives an empty list.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix() == MyDocument::projectFileExtension())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void DocumentWindow::saveWindowFrame()
{
    // All windows share this one setting, so the next window opens with the frame of the one
    // closed last.
    m_defaults.setValue(settings::mainWindowFrame, m_window->saveGeometry());
}

void DocumentWindow::customizeToolbar()
{
    ToolbarCustomizeDialog dialog(m_actions->toolbar(), m_toolbar->itemIdentifiers(), m_window);
    // Cancelling leaves both the toolbar and the stored choice untouched.
    if (dialog.exec() == QDialog::Accepted)
        m_toolbar->setItemIdentifiers(dialog.itemIdentifiers());
}

} // namespace qm
