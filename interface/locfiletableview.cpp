/*
 * Translates Qt's drag, key and mouse events into calls on the file list controller, which decides
 * what is allowed. An incoming drag becomes a pasteboard and a drop target, which go through
 * validateDrop() on entering, on moving and once more on the drop itself. An outgoing drag carries
 * row numbers as text that the same class reads back. The controller is held weakly, and without
 * one drags are refused and menu entries are disabled.
 */
#include "interface/locfiletableview.h"

#include "engine/localizedstrings.h"
#include "interface/locfilearraycontroller.h"
#include "interface/tableviewevents.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace qm {

LocFileTableView::LocFileTableView(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
}

void LocFileTableView::setController(LocFileArrayController *controller)
{
    m_controller = controller;
}

QString LocFileTableView::rowDragMimeType(const QString &dragRowTypeName)
{
    return u"application/x-quillmere-rows-"_s + dragRowTypeName.toLower();
}

Pasteboard LocFileTableView::pasteboardFromMimeData(const QMimeData *data, const QString &dragRowTypeName)
{
    Pasteboard pasteboard;
    if (!data)
        return pasteboard;
    const QString rowType = rowDragMimeType(dragRowTypeName);
    // Row numbers take precedence: once they are present, URLs in the same data are not looked at.
    if (data->hasFormat(rowType)) {
        PlistArray rows;
        for (const QByteArray &row : data->data(rowType).split(',')) {
            bool ok = false;
            const qint64 index = row.toLongLong(&ok);
            // Pieces that are not numbers are dropped. "0,2,5" gives three rows, and empty data,
            // which splits into one empty piece, gives none.
            if (ok)
                rows.append(PlistValue(index));
        }
        pasteboard.declareTypes({dragRowTypeName});
        pasteboard.setPropertyListForType(PlistValue(rows), dragRowTypeName);
        return pasteboard;
    }
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        // URLs that don't point to local files are skipped, so dragging a web link yields no file
        // names.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (!paths.isEmpty())
        pasteboard = Pasteboard::withFilenames(paths);
    return pasteboard;
}

std::pair<qsizetype, DropOperation> LocFileTableView::dropTarget(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    // A point over no cell means the end of the table: with three rows the answer is row 3, above.
    if (!index.isValid())
        return {model() ? model()->rowCount() : 0, DropOperation::Above};
    const QRect rect = visualRect(index);
    // The outer quarters of a row mean "between rows", the middle means "on it". For a row of
    // height 20 starting at y 100 the margin is 5 and bottom() is 119: y below 105 lands above
    // this row, y over 114 above the next one, and 105 to 114 on the row.
    const int margin = rect.height() / 4;
    if (position.y() < rect.top() + margin)
        return {index.row(), DropOperation::Above};
    if (position.y() > rect.bottom() - margin)
        return {index.row() + 1, DropOperation::Above};
    return {index.row(), DropOperation::On};
}

DraggingInfo LocFileTableView::draggingInfo(const QDropEvent *event, const Pasteboard &pasteboard) const
{
    DraggingInfo info;
    // The info keeps just the address, so the caller's pasteboard must outlive it; both callers
    // hold it in a local variable.
    info.draggingPasteboard = &pasteboard;
    // Qt gives a null source for a drag from another application, which leaves the dragging source
    // unset. The controller needs it to recognise its own rows.
    if (auto *source = qobject_cast<LocFileTableView *>(event->source()))
        info.draggingSource = source->controller();
    return info;
}

void LocFileTableView::validate(QDropEvent *event)
{
    if (!m_controller) {
        event->ignore();
        return;
    }
    const Pasteboard pasteboard = pasteboardFromMimeData(event->mimeData(), m_controller->dragRowTypeName());
    const auto [row, operation] = dropTarget(event->position().toPoint());
    // The answer depends on the row under the pointer, so it is worked out anew for each move
    // event.
    if (m_controller->validateDrop(draggingInfo(event, pasteboard), row, operation) == DragOperation::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void LocFileTableView::dragEnterEvent(QDragEnterEvent *event)
{
    validate(event);
}

void LocFileTableView::dragMoveEvent(QDragMoveEvent *event)
{
    validate(event);
}

void LocFileTableView::dropEvent(QDropEvent *event)
{
    if (!m_controller) {
        event->ignore();
        return;
    }
    const Pasteboard pasteboard = pasteboardFromMimeData(event->mimeData(), m_controller->dragRowTypeName());
    const auto [row, operation] = dropTarget(event->position().toPoint());
    const DraggingInfo info = draggingInfo(event, pasteboard);
    // Validation is repeated because acceptDrop() ignores the operation and relies on this check
    // to refuse drops onto a row.
    if (m_controller->validateDrop(info, row, operation) == DragOperation::None || !m_controller->acceptDrop(info, row, operation)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void LocFileTableView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    if (!m_controller)
        return;
    QList<qsizetype> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows() promises no order, so the rows are sorted into table order before they are
    // written.
    std::sort(rows.begin(), rows.end());
    Pasteboard pasteboard;
    // The controller can veto the drag here. The pasteboard is used just for this question; the
    // drag itself carries the numbers as text, such as "0,2,5".
    if (rows.isEmpty() || !m_controller->writeRowsToPasteboard(rows, pasteboard))
        return;
    QByteArrayList numbers;
    for (qsizetype row : rows)
        numbers.append(QByteArray::number(row));
    // The drag takes ownership of the mime data, and Qt disposes of the drag object after exec().
    auto *data = new QMimeData;
    data->setData(rowDragMimeType(m_controller->dragRowTypeName()), numbers.join(','));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // The result is ignored on purpose of the design: the receiving controller moves the rows in
    // acceptDrop(), so nothing is removed here, unlike in QAbstractItemView's own startDrag().
    drag->exec(Qt::MoveAction);
}

void LocFileTableView::keyPressEvent(QKeyEvent *event)
{
    // Both delete keys of a PC keyboard stand for the Mac's Delete (key code 51).
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        tableview::locFileTableViewKeyDown(tableview::deleteKeyCode, 0, m_controller ? m_controller->document() : nullptr);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QMenu *LocFileTableView::makeContextMenu()
{
    auto *menu = new QMenu(this);
    // The menu deletes itself once closed, so a caller that pops it up must not keep the pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(localizedString(u"Show in File Manager"_s), this, [this] {
        if (m_controller)
            m_controller->showCurrentItemWithFinder();
    });
    menu->addAction(localizedString(u"Open"_s), this, [this] {
        if (m_controller)
            m_controller->openCurrentItem();
    });
    // The entries are enabled by the selection at this moment and don't follow later changes, so
    // the selection must be settled before the menu is made.
    for (QAction *action : menu->actions())
        action->setEnabled(m_controller && m_controller->canShowCurrentItem());
    return menu;
}

void LocFileTableView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // A right click on a selected row keeps a multiple selection; on another row it selects that
    // row alone, so the menu acts on the file under the pointer.
    if (index.isValid() && !selectionModel()->isRowSelected(index.row(), {}))
        selectRow(index.row());
    makeContextMenu()->popup(event->globalPos());
}

void LocFileTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double click on the empty area below the rows must not act on a file that is still
    // selected.
    if (m_controller && indexAt(event->position().toPoint()).isValid())
        m_controller->tableDoubleClickAction();
}

} // namespace qm
