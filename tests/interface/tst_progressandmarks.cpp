#include "dictionary/dictcontroller.h"
#include "dictionary/dictentry.h"
#include "document/filelistmodel.h"
#include "document/mydocument.h"
#include "document/progresssummary.h"
#include "document/windowactions.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/entrypanel.h"
#include "interface/searchhighlightdelegate.h"
#include "tests/interface/desktoptesting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

qsizetype leftIn(const LocFile &file)
{
    return progressOf(file).left;
}

EntryTableModel::ProblemLevel levelAt(const EntryTableModel &model, int row)
{
    return EntryTableModel::ProblemLevel(
        model.index(row, EntryTableModel::TranslationColumn).data(EntryTableModel::ProblemRole).toInt());
}

int rowOfKey(const EntryTableModel &model, const QString &key)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, EntryTableModel::KeyColumn).data().toString() == key)
            return row;
    }
    return -1;
}

} // namespace

// What the window shows of the work left: the status line, each file's bar, the marks of the rows,
// and the hits of a search per file.
class ProgressAndMarksTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;
    DocumentWindow *m_window = nullptr;

    EntryTableModel &model() { return m_window->entryPanel().model(); }
    QString expectedSummary()
    {
        const QLocale locale;
        const LocFile &file = *model().file();
        const Progress project = progressOf(m_window->document().files());
        return locale.toString(leftIn(file)) + u" of "_s + locale.toString(file.allEntries().size()) + u" left in "_s
               + file.fileName() + u" · "_s + locale.toString(project.left) + u" of "_s + locale.toString(project.total)
               + u" in the project"_s;
    }

private slots:
    // The example bundle, French as the target, Localizable.strings shown.
    void init()
    {
        desktoptest::startFrenchDesktop(m_folder, m_desktop);
        const QString bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), bundle));
        m_window = m_desktop->documents->newDocument();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
        QVERIFY(desktoptest::addBundleAndSelectFile(*m_desktop, *m_window, bundle, u"Localizable.strings"_s));
        QTRY_VERIFY(rowOfKey(model(), u"Quit"_s) >= 0);
    }
    void cleanup()
    {
        m_window = nullptr;
        desktoptest::stopDesktop(m_folder, m_desktop);
    }

    // Marked done with the keys, an entry leaves the counts of the file and the project at once.
    void theStatusLineCountsWhatIsLeft()
    {
        QLabel *summary = m_window->progressSummary();
        QVERIFY(summary && summary->isVisible());
        QTRY_COMPARE(summary->text(), expectedSummary());
        LocFile *shown = model().file();
        const qsizetype before = leftIn(*shown);
        const qsizetype projectBefore = progressOf(m_window->document().files()).left;
        QVERIFY(before > 0);
        const int row = rowOfKey(model(), u"Quit"_s);
        m_window->entryTable()->selectRow(row);
        QTRY_COMPARE(m_window->entryPanel().selectedEntry(), model().entryAt(row));
        QVERIFY(!model().entryAt(row)->isDone());
        m_window->entryField()->setFocus();
        QTest::keyClick(m_window->entryField(), Qt::Key_Return, Qt::ControlModifier);
        // The last entry of the file: Ctrl+Return may go on into the next file.
        QTRY_COMPARE(leftIn(*shown), before - 1);
        QTRY_COMPARE(summary->text(), expectedSummary());
        if (model().file() == shown)
            QVERIFY2(summary->text().startsWith(QString::number(before - 1) + u" of "_s), qPrintable(summary->text()));
        QCOMPARE(progressOf(m_window->document().files()).left, projectBefore - 1);

        // Another file: its own count, the same project.
        const FileListModel &files = m_window->fileListModel();
        const int other = files.fileAt(0) == model().file() ? 1 : 0;
        m_window->filesArrayController().setSelectionIndex(other);
        QTRY_COMPARE(model().file(), files.fileAt(other));
        QTRY_COMPARE(summary->text(), expectedSummary());
        QVERIFY(summary->text().contains(files.fileAt(other)->fileName()));
    }

    // Each file's share done, for its bar, follows its done marks.
    void theFilesListShowsEachFilesProgress()
    {
        const FileListModel &files = m_window->fileListModel();
        int row = 0;
        while (row < files.rowCount() && files.fileAt(row) != model().file())
            ++row;
        QVERIFY(row < files.rowCount());
        const LocFile &file = *model().file();
        const QModelIndex status = files.index(row, FileListModel::StatusColumn);
        QCOMPARE(status.data(FileListModel::ProgressRole).toInt(), int(file.doneCount() * 100 / file.allEntries().size()));
        m_window->document().setEntriesDone(file.allEntries(), true);
        QTRY_COMPARE(status.data(FileListModel::ProgressRole).toInt(), 100);
        QCOMPARE(status.data().toString(), file.status());
    }

    // Not translated, a slip and an error each carry a mark of their own; a row left as its base
    // text is only untranslated, never warned of, once the file holds translations.
    void errorsWarningsAndUntranslatedRowsAreMarkedApart()
    {
        const int quit = rowOfKey(model(), u"Quit"_s);
        const int cancel = rowOfKey(model(), u"Cancel"_s);
        const int count = rowOfKey(model(), u"FilesCount"_s);
        const int open = rowOfKey(model(), u"Open"_s);
        const int revert = rowOfKey(model(), u"Revert"_s);
        QVERIFY(quit >= 0 && cancel >= 0 && count >= 0 && open >= 0 && revert >= 0);
        auto set = [this](int row, const QString &text) {
            QVERIFY(model().setData(model().index(row, EntryTableModel::TranslationColumn), text));
        };
        set(quit, u" Quitter Sample"_s);
        set(count, u"%@ fichiers"_s);
        set(cancel, u"Cancel"_s);
        set(revert, u"Revert to Saved"_s);
        // An edit marks its entry done: these are back to not done.
        m_window->document().setEntriesDone({model().entryAt(cancel), model().entryAt(open), model().entryAt(revert)}, false);
        QCOMPARE(levelAt(model(), quit), EntryTableModel::ProblemLevel::Warning);
        QCOMPARE(levelAt(model(), count), EntryTableModel::ProblemLevel::Error);
        QCOMPARE(levelAt(model(), cancel), EntryTableModel::ProblemLevel::Untranslated);
        QCOMPARE(levelAt(model(), revert), EntryTableModel::ProblemLevel::Untranslated);
        QCOMPARE(levelAt(model(), open), EntryTableModel::ProblemLevel::None); // translated, not done yet
        // Done as it is, a row left as its base text is no longer marked.
        m_window->document().setEntriesDone({model().entryAt(cancel)}, true);
        QCOMPARE(levelAt(model(), cancel), EntryTableModel::ProblemLevel::None);
        m_window->document().setEntriesDone({model().entryAt(cancel)}, false);

        QSet<qint64> icons;
        for (const int row : {quit, count, cancel}) {
            const QIcon icon = model().index(row, EntryTableModel::TranslationColumn).data(Qt::DecorationRole).value<QIcon>();
            QVERIFY(!icon.isNull());
            icons.insert(icon.cacheKey());
        }
        QCOMPARE(icons.size(), 3);
        QCOMPARE(model().index(revert, EntryTableModel::TranslationColumn).data(Qt::ToolTipRole).toString(),
                 u"The translation is the same as the base text."_s);
        QCOMPARE(model().index(cancel, EntryTableModel::TranslationColumn).data(Qt::ToolTipRole).toString(),
                 u"Not translated yet"_s);
    }

    // The matched text is painted on a highlight in the table's cells, in any case, and only while
    // the search runs.
    void aSearchHighlightsItsMatchesInTheTable()
    {
        const auto highlighted = [this] {
            QApplication::processEvents();
            const QImage shot = m_window->entryTable()->viewport()->grab().toImage();
            const QRgb mark = SearchHighlightDelegate::highlightColor().rgb();
            int count = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    count += (shot.pixel(x, y) | 0xff000000) == mark;
            return count;
        };
        QCOMPARE(highlighted(), 0);
        m_window->searchField()->setFocus();
        QTest::keyClicks(m_window->searchField(), u"QUIT"_s);
        QTRY_COMPARE(m_window->actions().searchText(), u"QUIT"_s);
        QTRY_COMPARE(model().rowCount(), 1);
        QCOMPARE(m_window->searchHighlight()->searchText(), u"QUIT"_s);
        // "Quit" in the key, "Quit Sample" in the base text and "Quitter Sample" in the translation.
        QTRY_VERIFY(highlighted() > 100);
        m_window->searchField()->clear();
        QTRY_COMPARE(m_window->actions().searchText(), QString());
        QTRY_COMPARE(highlighted(), 0);
    }

    // Long work shows a dialog over the window once it lasts; its Cancel button, clicked, stops
    // the work at its next step. Work that may not stop has no such button.
    void longWorkShowsItsProgressAndStopsOnCancel()
    {
        m_window->beginProgress(u"Adding files"_s, 1000, true);
        QProgressDialog *dialog = m_window->progressDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        qsizetype done = 0;
        QElapsedTimer clock;
        clock.start();
        while (!dialog->isVisible() && !clock.hasExpired(5000)) {
            QVERIFY(m_window->advanceProgress(++done));
            QTest::qWait(20);
        }
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->value(), int(done));
        auto *cancel = dialog->findChild<QPushButton *>();
        QVERIFY(cancel && cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!m_window->advanceProgress(++done));
        m_window->endProgress();
        QTRY_VERIFY(!m_window->progressDialog());

        m_window->beginProgress(u"Exporting"_s, 3, false);
        QVERIFY(m_window->progressDialog());
        QVERIFY(!m_window->progressDialog()->findChild<QPushButton *>());
        QVERIFY(m_window->advanceProgress(1));
        m_window->endProgress();
    }

    // An export merges its pairs into the dictionary: the panel shows them at once.
    void theDictionaryPanelShowsWhatAnExportAdded()
    {
        const DictController &panel = m_window->dictController();
        const auto holds = [&panel](const QString &base) {
            for (const auto &entry : panel.entries()) {
                if (entry->key() == Word(base))
                    return true;
            }
            return false;
        };
        const qsizetype before = panel.entries().size();
        QVERIFY(!holds(u"Revert to Saved"_s));
        const int row = rowOfKey(model(), u"Revert"_s);
        QVERIFY(model().setData(model().index(row, EntryTableModel::TranslationColumn), u"Revenir à l’enregistré"_s));
        const QString out = m_folder->filePath(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        m_desktop->dialogs.answer(Question::ChooseExportFolder, out);
        m_desktop->dialogs.answerEvery(Question::ConfirmExportWithErrors, AlertRequest::AlternateReturn);
        QCOMPARE(m_window->actions().makeLocalizedFilesAction().written, 1);
        QVERIFY(holds(u"Revert to Saved"_s));
        QVERIFY(panel.entries().size() > before);
    }

    // While a search runs the Files list counts each file's hits; without one the column is gone.
    void aSearchCountsItsHitsPerFile()
    {
        const FileListModel &files = m_window->fileListModel();
        QVERIFY(m_window->fileTable()->isColumnHidden(FileListModel::HitsColumn));
        m_window->searchField()->setFocus();
        QTest::keyClicks(m_window->searchField(), u"save"_s);
        QTRY_COMPARE(m_window->actions().searchText(), u"save"_s);
        QTRY_VERIFY(!m_window->fileTable()->isColumnHidden(FileListModel::HitsColumn));
        qsizetype total = 0;
        for (int row = 0; row < files.rowCount(); ++row) {
            const LocFile *file = files.fileAt(row);
            qsizetype matching = 0;
            for (const LocEntry *entry : file->allEntries())
                matching += entry->entry().contains(u"save"_s, Qt::CaseInsensitive);
            QCOMPARE(files.index(row, FileListModel::HitsColumn).data().toLongLong(), qlonglong(file->entries().size()));
            QCOMPARE(file->entries().size(), matching);
            total += matching;
        }
        QVERIFY(total >= 2);
        m_window->searchField()->clear();
        QTRY_VERIFY(m_window->fileTable()->isColumnHidden(FileListModel::HitsColumn));
        QCOMPARE(files.index(0, FileListModel::HitsColumn).data(), QVariant());
    }
};

QM_TEST(ProgressAndMarksTest)
#include "tst_progressandmarks.moc"
