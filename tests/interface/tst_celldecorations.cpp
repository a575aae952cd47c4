/*
 * Opens a copy of the example bundle in a document window and compares the colours and icons its
 * two tables give out with the status of the file or entry behind a row. It then marks one
 * unfinished entry done through the window's action and expects its colour to change. Last, the
 * same file goes to a table model outside the window, which must answer no colour.
 */
#include "document/entrytablemodel.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/entrypanel.h"
#include "tests/interface/desktoptesting.h"

#include <QColor>
#include <QIcon>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

// The window's tables draw the statuses' colours and the kinds' icons, which the models in the
// core only know by name.
class CellDecorationsTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowsTablesShowStatusColoursAndIcons();
};

void CellDecorationsTest::theWindowsTablesShowStatusColoursAndIcons()
{
    QTemporaryDir folder;
    Desktop desktop(folder.filePath(u"settings.ini"_s));
    desktop.defaults.setValue(settings::targetLanguage, 3); // French
    const QString bundle = folder.filePath(u"Sample.app"_s);
    QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), bundle));
    DocumentWindow *window = desktop.documents->newDocument();
    window->show();
    QVERIFY(desktoptest::addBundleAndSelectFile(desktop, *window, bundle, u"Localizable.strings"_s));
    EntryTableModel &entries = window->entryPanel().model();
    QTRY_VERIFY(entries.rowCount() > 1);
    // Red is the one status expected in red; whatever other status a file has is expected in
    // black.
    const auto colourOf = [](StatusColor status) { return status == StatusColor::Red ? QColor(Qt::red) : QColor(Qt::black); };

    const FileListModel &files = window->fileListModel();
    for (int row = 0; row < files.rowCount(); ++row) {
        const QModelIndex name = files.index(row, FileListModel::NameColumn);
        QCOMPARE(name.data(Qt::ForegroundRole).value<QColor>(), colourOf(files.fileAt(row)->color()));
        QVERIFY(!name.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!files.index(row, FileListModel::StatusColumn).data(Qt::DecorationRole).isValid());
    }

    // Stays -1 until an entry that is not done turns up, which also ends the loop: with rows done,
    // done, not done it becomes 2.
    int open = -1;
    for (int row = 0; row < entries.rowCount() && open < 0; ++row)
        open = entries.entryAt(row)->isDone() ? -1 : row;
    QVERIFY(open >= 0);
    LocEntry *entry = entries.entryAt(open);
    QCOMPARE(entry->color(), StatusColor::Red);
    QCOMPARE(entries.index(open, EntryTableModel::KeyColumn).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    window->entryTable()->selectRow(open);
    window->action(u"actionCheckLocalized"_s)->trigger();
    QVERIFY(entry->isDone());
    // The row is looked up again by entry, so the colour is read from the right row even if the
    // check moved it.
    const int row = entries.rowOfEntry(entry);
    QVERIFY(row >= 0);
    QCOMPARE(entries.index(row, EntryTableModel::KeyColumn).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    // Without the window, the same file's entries are texts alone.
    EntryTableModel headless;
    headless.setFile(entries.file());
    QVERIFY(headless.rowCount() > 0);
    QVERIFY(!headless.index(0, EntryTableModel::KeyColumn).data(Qt::ForegroundRole).isValid());
}

QM_TEST(CellDecorationsTest)
#include "tst_celldecorations.moc"
