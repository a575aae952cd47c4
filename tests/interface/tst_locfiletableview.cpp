/*
 * Checks what a file table makes of a drag's mime data, where a drop at a given point lands, and
 * what its context menu offers. The conversion to a pasteboard is static and gets the row type by
 * name, so it is tested without a view. The drop position depends on the rows as laid out, so that
 * test shows a real view over a three-row model.
 */
#include "interface/locfiletableview.h"
#include "tests/testsupport.h"

#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace qm;

class LocFileTableViewTest : public QObject {
    Q_OBJECT
private slots:
    void dropsBecomePasteboards()
    {
        const QString rowType = u"QMFileDraggableTableRowType"_s;
        QMimeData rows;
        // Row numbers travel as comma-separated text. The entry that is no number is left out and
        // the order is kept, so "2,0,x,5" gives 2, 0, 5.
        rows.setData(LocFileTableView::rowDragMimeType(rowType), "2,0,x,5");
        const Pasteboard rowDrag = LocFileTableView::pasteboardFromMimeData(&rows, rowType);
        QCOMPARE(rowDrag.types(), QStringList{rowType});
        QCOMPARE(*rowDrag.propertyListForType(rowType), PlistValue(PlistArray{PlistValue(2), PlistValue(0), PlistValue(5)}));

        QMimeData files;
        // Only the local URL becomes a file name; the https one is dropped without spoiling the
        // rest.
        files.setUrls({QUrl::fromLocalFile(u"/tmp/a.nib"_s), QUrl(u"https://example.com/b.strings"_s)});
        const Pasteboard fileDrag = LocFileTableView::pasteboardFromMimeData(&files, rowType);
        QCOMPARE(fileDrag.filenames(), QStringList{u"/tmp/a.nib"_s});

        QMimeData text;
        text.setText(u"/tmp/a.nib"_s);
        QVERIFY(LocFileTableView::pasteboardFromMimeData(&text, rowType).types().isEmpty());
    }

    void dropPositions()
    {
        QStandardItemModel model(3, 2);
        LocFileTableView view;
        view.setModel(&model);
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect second = view.visualRect(model.index(1, 0));
        // The edges of a row mean the gap beside it, its middle the row itself. For row 1 the top
        // gives the gap above 1 and the bottom the gap above 2; the space below the last row gives
        // 3, the end of the list.
        QCOMPARE(view.dropTarget(QPoint(5, second.top() + 1)), std::pair(qsizetype(1), DropOperation::Above));
        QCOMPARE(view.dropTarget(QPoint(5, second.center().y())), std::pair(qsizetype(1), DropOperation::On));
        QCOMPARE(view.dropTarget(QPoint(5, second.bottom() - 1)), std::pair(qsizetype(2), DropOperation::Above));
        QCOMPARE(view.dropTarget(QPoint(5, view.viewport()->height() - 2)), std::pair(qsizetype(3), DropOperation::Above));
    }

    void theContextMenuNeedsASelection()
    {
        LocFileTableView view;
        QMenu *menu = view.makeContextMenu();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), u"Show in File Manager"_s);
        QVERIFY(!menu->actions().at(0)->isEnabled()); // no controller, nothing selected
        delete menu;
    }
};

QM_TEST(LocFileTableViewTest)
#include "tst_locfiletableview.moc"
