/*
 * Drives a whole document window to see that problems in translations, such as wrong format
 * specifiers or stray white space, show up where the translator works: as a mark and tool tip in
 * the entry table, a label for the editor, a filter, and a question before export. Each test
 * starts from a copy of the example bundle opened by init. QTRY macros wait for what the window
 * does later on the event loop; plain checks state what must hold when a call returns. Dialog
 * answers are scripted, so they are set before the action that asks.
 */
#include "document/entryproblemcache.h"
#include "document/entrytablemodel.h"
#include "document/mydocument.h"
#include "document/windowactions.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/entrypanel.h"
#include "tests/interface/desktoptesting.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

// Rows change with the file, the search and the problems filter, so tests look a key up again
// instead of keeping numbers. The result is -1 when the key isn't shown.
int rowOfKey(const EntryTableModel &model, const QString &key)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, EntryTableModel::KeyColumn).data().toString() == key)
            return row;
    }
    return -1;
}

QStringList shownKeys(const EntryTableModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.index(row, EntryTableModel::KeyColumn).data().toString());
    return keys;
}

EntryTableModel::ProblemLevel levelAt(const EntryTableModel &model, int row)
{
    return EntryTableModel::ProblemLevel(model.index(row, EntryTableModel::TranslationColumn)
                                             .data(EntryTableModel::ProblemRole)
                                             .toInt());
}

} // namespace

class TranslationCheckViewTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;
    // Not owned here: the window comes from the desktop's documents, so cleanup clears the pointer
    // before the desktop is stopped.
    DocumentWindow *m_window = nullptr;

    EntryTableModel &model() { return m_window->entryPanel().model(); }
    // Writes through the model's setData, as an edit in the table would. The key has to be shown
    // at that moment. A failing QVERIFY leaves this helper but not the calling test, which goes on
    // with the failure recorded.
    void setTranslation(const QString &key, const QString &translation)
    {
        const int row = rowOfKey(model(), key);
        QVERIFY2(row >= 0, qPrintable(key));
        QVERIFY(model().setData(model().index(row, EntryTableModel::TranslationColumn), translation));
    }
    // The row is found in the panel's model and selected through the actions' model, so both must
    // number rows alike. The panel follows the selection later, hence the wait before a test
    // relies on selectedEntry.
    void selectEntry(const QString &key)
    {
        const int row = rowOfKey(model(), key);
        QVERIFY2(row >= 0, qPrintable(key));
        QVERIFY(m_window->actions().entryTableModel().selection().selectRow(row));
        QTRY_COMPARE(m_window->entryPanel().selectedEntry(), model().entryAt(row));
    }
    QAction *problemsOnly() { return m_window->action(u"actionShowProblemsOnly"_s); }
    // findChild gives null when no label has this name, so the editor test checks the pointer
    // before using it.
    QLabel *problemsLabel() { return m_window->window()->findChild<QLabel *>(u"translationProblemsLabel"_s); }

private slots:
    // The example bundle with its French folder as the previous version, Localizable.strings shown.
    void init()
    {
        desktoptest::startFrenchDesktop(m_folder, m_desktop);
        // Tests work on a copy inside the temporary folder, which leaves the example bundle itself
        // unchanged.
        const QString bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), bundle));
        m_window = m_desktop->documents->newDocument();
        m_window->show();
        QVERIFY(desktoptest::addBundleAndSelectFile(*m_desktop, *m_window, bundle, u"Localizable.strings"_s));
        QTRY_VERIFY(rowOfKey(model(), u"FilesCount"_s) >= 0);
        // Adding the bundle may have asked questions of its own. They are dropped so that tests
        // count requests from zero.
        m_desktop->dialogs.clearRequests();
    }
    void cleanup()
    {
        m_window = nullptr;
        desktoptest::stopDesktop(m_folder, m_desktop);
    }

    // Both levels are covered: a specifier that is wrong or dropped is an Error, a difference in
    // leading white space a Warning. An empty translation counts as not yet done and gets no mark.
    void theTableMarksEntriesWithProblems_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("message"); // a part of the tool tip

        QTest::newRow("the same specifier") << u"FilesCount"_s << u"%d fichiers"_s << int(EntryTableModel::ProblemLevel::None) << QString();
        QTest::newRow("an object for an integer") << u"FilesCount"_s << u"%@ fichiers"_s << int(EntryTableModel::ProblemLevel::Error) << u"Argument 1 is"_s;
        QTest::newRow("a specifier dropped") << u"ConfirmClose"_s << u"Enregistrer les modifications ?"_s
                                             << int(EntryTableModel::ProblemLevel::Error) << u"lacks argument 1"_s;
        QTest::newRow("a leading space") << u"Quit"_s << u" Quitter Sample"_s << int(EntryTableModel::ProblemLevel::Warning) << u"starts with other white space"_s;
        QTest::newRow("no translation yet") << u"Quit"_s << QString() << int(EntryTableModel::ProblemLevel::None) << QString();
    }
    void theTableMarksEntriesWithProblems()
    {
        QFETCH(QString, key);
        QFETCH(QString, translation);
        QFETCH(int, level);
        QFETCH(QString, message);
        setTranslation(key, translation);
        const int row = rowOfKey(model(), key);
        QCOMPARE(int(levelAt(model(), row)), level);
        const QModelIndex cell = model().index(row, EntryTableModel::TranslationColumn);
        const LocEntry *entry = model().entryAt(row);
        // Without problems the cell has no icon and its tool tip is the translation itself. The
        // return matters, as the checks below expect an icon and messages.
        if (level == int(EntryTableModel::ProblemLevel::None)) {
            QCOMPARE(cell.data(Qt::DecorationRole), QVariant());
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), translation);
            QVERIFY(model().problemsOf(entry).isEmpty());
            return;
        }
        QVERIFY(!cell.data(Qt::DecorationRole).value<QIcon>().isNull());
        const QString tip = cell.data(Qt::ToolTipRole).toString();
        // The tool tip must be exactly the messages of the entry's problems; the data row then
        // pins down part of the wording.
        QCOMPARE(tip, problemMessages(model().problemsOf(entry)));
        QVERIFY2(tip.contains(message), qPrintable(tip));
    }

    // A translation fixed in the editor loses its mark with the same keystroke.
    void theMarkFollowsTheTexts()
    {
        setTranslation(u"FilesCount"_s, u"%@ fichiers"_s);
        const int row = rowOfKey(model(), u"FilesCount"_s);
        QCOMPARE(levelAt(model(), row), EntryTableModel::ProblemLevel::Error);
        setTranslation(u"FilesCount"_s, u"%d fichiers"_s);
        QCOMPARE(levelAt(model(), row), EntryTableModel::ProblemLevel::None);
    }

    // Typing goes through the real editor, replacing the selected text key by key. The checks
    // after it don't wait, so the word in the entry and the label must be up to date once the last
    // key is handled. The correct translation set first gives a hidden label to start from.
    void theEditorShowsTheProblemsAsTheTranslatorTypes()
    {
        setTranslation(u"FilesCount"_s, u"%d fichiers"_s);
        selectEntry(u"FilesCount"_s);
        QTextEdit *editor = m_window->entryField();
        QVERIFY(problemsLabel());
        QVERIFY(problemsLabel()->isHidden());
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, u"%@ fichiers"_s);
        QCOMPARE(wordText(m_window->entryPanel().selectedEntry()->localizedWord()), u"%@ fichiers"_s);
        QVERIFY(problemsLabel()->isVisible());
        QCOMPARE(problemsLabel()->text(), model().problemsOf(m_window->entryPanel().selectedEntry()).first().message);

        editor->selectAll();
        QTest::keyClicks(editor, u"%d fichiers"_s);
        QVERIFY(problemsLabel()->isHidden());
        QVERIFY(problemsLabel()->text().isEmpty());

        // Another entry shows its own problems at once.
        setTranslation(u"ConfirmClose"_s, u"Enregistrer ?"_s);
        // The translation set above has no specifier, and ConfirmClose needs argument 1. The label
        // was hidden for the previous entry, so its appearing comes from the change of selection.
        selectEntry(u"ConfirmClose"_s);
        QTRY_VERIFY(problemsLabel()->isVisible());
    }

    // The expected list is worked out from problemsOf before the filter is switched on, in table
    // order, so the later comparisons check the order too. FilesCount has a wrong specifier and
    // Quit a trailing space.
    void theSwitchShowsOnlyEntriesWithProblems()
    {
        setTranslation(u"FilesCount"_s, u"%@ fichiers"_s);
        setTranslation(u"Quit"_s, u"Quitter Sample "_s);
        const QStringList all = shownKeys(model());
        // The entries still holding their multi-word base text are marked as well.
        QStringList withProblems;
        for (int row = 0; row < model().rowCount(); ++row) {
            if (!model().problemsOf(model().entryAt(row)).isEmpty())
                withProblems.append(shownKeys(model()).at(row));
        }
        QVERIFY(withProblems.contains(u"FilesCount"_s));
        QVERIFY(withProblems.contains(u"Quit"_s));
        QVERIFY(!withProblems.contains(u"Open"_s));
        // Guards the test itself: if every entry had a problem, switching the filter on would
        // change nothing and prove nothing.
        QVERIFY(withProblems.size() < all.size());
        QVERIFY(problemsOnly());
        QVERIFY(problemsOnly()->isCheckable());
        QVERIFY(!problemsOnly()->isChecked());

        problemsOnly()->trigger();
        QVERIFY(problemsOnly()->isChecked());
        QTRY_COMPARE(shownKeys(model()), withProblems);
        // The filter also shows in the file that the actions' model holds: its entries are down to
        // the same number.
        QCOMPARE(m_window->actions().entryTableModel().file()->entries().size(), withProblems.size());

        // Within the search: only the problems that match it.
        m_window->actions().search(u"FilesCount"_s);
        QTRY_COMPARE(shownKeys(model()), QStringList{u"FilesCount"_s});
        m_window->actions().search(QString());
        QTRY_COMPARE(shownKeys(model()), withProblems);

        problemsOnly()->trigger();
        QVERIFY(!problemsOnly()->isChecked());
        QTRY_COMPARE(shownKeys(model()), all);
    }

    // First an export with an error is stopped by Review, then the corrected text is exported. The
    // question has to come before the folder is chosen, so after Review there is no folder in the
    // report and no open panel was shown.
    void anExportWithErrorsAsksFirst()
    {
        setTranslation(u"FilesCount"_s, u"%@ fichiers"_s);
        m_desktop->dialogs.answer(Question::ConfirmExportWithErrors, AlertRequest::DefaultReturn); // Review
        // Export All from another file: Review goes to the entry with the error, in its file.
        const int errorRow = rowOfKey(model(), u"FilesCount"_s);
        const LocEntry *withError = model().entryAt(errorRow);
        LocFile *strings = model().file();
        // Picks a row that isn't Localizable.strings: row 1 if that file is first, otherwise row
        // 0. Without leaving the file, the jump back to it couldn't be seen.
        m_window->fileTable()->selectRow(m_window->fileListModel().fileAt(0) == strings ? 1 : 0);
        QTRY_VERIFY(model().file() != strings);
        const ExportReport reviewed = m_window->actions().makeAllLocalizedFilesAction();
        QVERIFY(!reviewed.folder);
        QCOMPARE(reviewed.reviewEntry, withError);
        // Review brings back the file, then the entry and its table row. This also lets the next
        // setTranslation find FilesCount among the shown rows.
        QTRY_COMPARE(model().file(), strings);
        QCOMPARE(m_window->entryPanel().selectedEntry(), withError);
        QCOMPARE(m_window->entryTable()->selectionModel()->selectedRows().value(0).row(), errorRow);
        QCOMPARE(m_desktop->dialogs.alerts().size(), 1);
        QVERIFY2(m_desktop->dialogs.alerts().first().message.startsWith(u"1 translation does not match the format specifiers of its base text."_s),
                 qPrintable(m_desktop->dialogs.alerts().first().message));
        QCOMPARE(m_desktop->dialogs.alerts().first().defaultButton, u"Review"_s);
        QCOMPARE(m_desktop->dialogs.alerts().first().alternateButton, u"Export Anyway"_s);
        QVERIFY(m_desktop->dialogs.openPanels().isEmpty());

        // Fixed, the export asks nothing.
        setTranslation(u"FilesCount"_s, u"%d fichiers"_s);
        // The alert from the first export is still recorded and would be found by the loop over
        // alerts below.
        m_desktop->dialogs.clearRequests();
        const QString out = m_folder->filePath(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        m_desktop->dialogs.answer(Question::ChooseExportFolder, out);
        // Set for the case that the question comes after all: it would be answered with Review,
        // the export would stop, and the check for a folder below would fail.
        m_desktop->dialogs.answerEvery(Question::ConfirmExportWithErrors, AlertRequest::DefaultReturn);
        const ExportReport exported = m_window->actions().makeLocalizedFilesAction();
        for (const AlertRequest &alert : m_desktop->dialogs.alerts())
            QVERIFY2(alert.defaultButton != u"Review"_s, qPrintable(alert.title));
        QVERIFY(exported.folder);
        // One file is written, since this action exports the current file, while
        // makeAllLocalizedFilesAction above covers the others as well.
        QCOMPARE(exported.written, 1);
        // What it did is told, and the file viewer opens only when asked.
        const QList<AlertRequest> told = m_desktop->dialogs.alerts(Question::ReportExport);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().title, u"1 localized file was written"_s);
        QVERIFY2(told.first().message.contains(out), qPrintable(told.first().message));
        QCOMPARE(told.first().otherButton, u"Show in File Manager"_s);
        QVERIFY(m_desktop->dialogs.revealedPaths().isEmpty());
        // The second export asks for the folder and reports again, so both answers are scripted
        // anew. OtherReturn stands for the "Show in File Manager" button, and the chosen folder is
        // what gets revealed.
        m_desktop->dialogs.answer(Question::ChooseExportFolder, out);
        m_desktop->dialogs.answer(Question::ReportExport, AlertRequest::OtherReturn);
        m_window->actions().makeLocalizedFilesAction();
        QCOMPARE(m_desktop->dialogs.revealedPaths(), QStringList{out});
    }
};

QM_TEST(TranslationCheckViewTest)
#include "tst_translationcheckview.moc"
