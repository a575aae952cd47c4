/*
 * Sends a document's texts out to an XLIFF file and back through the window's own menu items, then
 * undoes and redoes the import by key press. The questions the menu items ask are answered
 * beforehand on the desktop's dialogs object, and the alerts raised are read back from it. In
 * between, the test plays the other tool by rewriting the exported file at the same path.
 * Snapshots of the entries are compared by position to see what the import, the undo and the redo
 * did.
 */
#include "document/mydocument.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/xliffdocument.h"
#include "interface/entrypanel.h"
#include "platform/files.h"
#include "tests/interface/desktoptesting.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

// Every entry's text and done mark, file by file.
QList<QPair<QString, bool>> entriesOf(const MyDocument &document)
{
    // The order is that of files() and, within a file, of allEntries(), so two snapshots can be
    // compared index by index as long as no file or entry is added or removed between them.
    QList<QPair<QString, bool>> entries;
    for (const std::unique_ptr<LocFile> &file : document.files()) {
        for (const LocEntry *entry : file->allEntries())
            entries.append({entry->entry(), entry->isDone()});
    }
    return entries;
}

// The File menu's item, as the menu bar shows it.
QAction *fileMenuItem(DocumentWindow &window, const QString &id)
{
    // Menus and items are matched by object name, not by their visible title. Submenus are not
    // searched, and an unknown id gives null.
    for (QAction *menu : window.window()->menuBar()->actions()) {
        if (!menu->menu() || menu->menu()->objectName() != u"menuFile")
            continue;
        for (QAction *item : menu->menu()->actions()) {
            if (item->objectName() == id)
                return item;
        }
    }
    return nullptr;
}

} // namespace

// File > Export for Translation… and Import Translations… in the window, with the translations made
// elsewhere in between, and the import taken back by Edit > Undo at a key press.
class TranslationExchangeTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;

private slots:
    void init()
    {
        desktoptest::startFrenchDesktop(m_folder, m_desktop);
    }
    void cleanup()
    {
        desktoptest::stopDesktop(m_folder, m_desktop);
    }

    void anImportIsOneUndoStep()
    {
        const QString bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), bundle));
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        QVERIFY(desktoptest::addBundleAndSelectFile(*m_desktop, *window, bundle, u"Localizable.strings"_s));
        QTRY_VERIFY(window->entryPanel().model().rowCount() > 1);
        // Makes the state after adding the bundle the unmodified one, so that the modified mark
        // seen later can come from the import and has to vanish again on undo.
        window->document().updateChangeCount(MyDocument::ChangeKind::Cleared);
        const QList<QPair<QString, bool>> before = entriesOf(window->document());

        const QString out = m_folder->filePath(u"Sample.xliff"_s);
        // The answer has to be in place before trigger(), because the question comes up while the
        // action runs.
        m_desktop->dialogs.answer(Question::ChooseTranslationExport, out);
        QAction *exportItem = fileMenuItem(*window, u"actionExportForTranslation"_s);
        QVERIFY(exportItem && exportItem->isEnabled());
        exportItem->trigger();
        QVERIFY(m_desktop->dialogs.alerts(Question::ReportExchange).isEmpty());

        // Another tool translates every unit and marks it final.
        Result<XliffDocument> xliff = readXliff(qmtest::bytesAt(out));
        QVERIFY(xliff.ok());
        qsizetype units = 0;
        for (XliffFile &file : xliff->files) {
            for (XliffUnit &unit : file.units) {
                // The prefix makes the target differ from the source and keeps it predictable: a
                // source "Open" becomes "FR Open", which the table check below rebuilds from the
                // base text.
                unit.target = u"FR "_s + unit.source;
                unit.state = u"final"_s;
                ++units;
            }
        }
        // One unit per entry, so the export left nothing out and the report can be checked against
        // the same number.
        QCOMPARE(units, before.size());
        const Result<QByteArray> translated = xliffData(*xliff);
        QVERIFY(translated.ok());
        QVERIFY(writeFileAtomically(out, *translated).ok());

        m_desktop->dialogs.answer(Question::ChooseTranslationsToImport, out);
        fileMenuItem(*window, u"actionImportTranslations"_s)->trigger();
        const QList<AlertRequest> reports = m_desktop->dialogs.alerts(Question::ReportExchange);
        QCOMPARE(reports.size(), 1);
        // With 12 units the message has to begin "updated 12, unchanged 0"; whatever follows is
        // not compared.
        QVERIFY2(reports.front().message.startsWith(u"updated %1, unchanged 0"_s.arg(units)), qPrintable(reports.front().message));
        const QList<QPair<QString, bool>> imported = entriesOf(window->document());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QVERIFY(imported.at(i).first != before.at(i).first);
            QVERIFY(imported.at(i).second);
        }
        QVERIFY(window->window()->isWindowModified());
        const LocEntry *shown = window->entryPanel().model().entryAt(0);
        QTRY_COMPARE(window->entryPanel().model().index(0, EntryTableModel::TranslationColumn).data().toString(),
                     u"FR "_s + wordText(shown->baseText()));

        // One Ctrl+Z takes the whole import back, in every file; one redo brings it again.
        window->entryTable()->setFocus();
        QTest::keyClick(window->entryTable(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entriesOf(window->document()), before);
        QVERIFY(!window->window()->isWindowModified());
        // Undo being disabled after a single press shows that the import was one step: had it been
        // a step per file or per entry, more would be left to undo.
        QVERIFY(!window->action(u"actionUndo"_s)->isEnabled());
        QTRY_VERIFY(window->entryPanel().model().index(0, EntryTableModel::TranslationColumn).data().toString()
                    != u"FR "_s + wordText(shown->baseText()));

        QTest::keyClick(window->entryTable(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(entriesOf(window->document()), imported);
        QVERIFY(window->window()->isWindowModified());
    }
};

QM_TEST(TranslationExchangeTest)
#include "tst_translationexchange.moc"
