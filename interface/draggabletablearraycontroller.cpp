/*
 * Reorders a list by dragging its rows and inserts new rows below the selection. A drag begins by
 * writing row indexes to the pasteboard; while it hovers and again when it drops, those indexes
 * are read back and checked against the current content before anything moves. The table is
 * reached only through signals, emitted after an add.
 */
#include "interface/draggabletablearraycontroller.h"

#include <algorithm>

namespace qm {

DraggableTableArrayController::DraggableTableArrayController(QObject *parent)
    : ArrayController(parent)
{
}

void DraggableTableArrayController::add()
{
    const QList<Object *> selected = selectedObjects();
    // With five objects, a first selected object at index 2 gives row 3 and an insert; one at
    // index 4 gives row 5, which equals the size and appends.
    qsizetype row = content().size();
    if (!content().isEmpty() && !selected.isEmpty())
        row = content().indexOf(selected.first()) + 1;
    if (row < content().size()) {
        // insert() takes no position, so the selection is set to the target row first.
        setSelectionIndex(row);
        insert();
    } else {
        ArrayController::add();
    }
    emit reloadDataRequested();
    emit scrollRowToVisibleRequested(row);
}

bool DraggableTableArrayController::writeRowsToPasteboard(const QList<qsizetype> &rows, Pasteboard &pasteboard) const
{
    PlistArray indexes;
    for (qsizetype row : rows)
        indexes.append(PlistValue(qint64(row)));
    pasteboard.declareTypes({dragRowTypeName()});
    pasteboard.setPropertyListForType(PlistValue(std::move(indexes)), dragRowTypeName());
    return true;
}

DragOperation DraggableTableArrayController::validateDrop(const DraggingInfo &info, qsizetype proposedRow,
                                                          DropOperation operation) const
{
    return operation == DropOperation::Above && isOwnRowDrop(info, proposedRow) ? DragOperation::Move : DragOperation::None;
}

bool DraggableTableArrayController::acceptDrop(const DraggingInfo &info, qsizetype row, DropOperation operation)
{
    Q_UNUSED(operation);
    const std::optional<QList<qsizetype>> rows = ownDraggedRows(info);
    // A row equal to the content size is valid: it is the gap below the last row.
    if (!rows || row < 0 || row > content().size())
        return false;
    // Active sort descriptors would override the dragged order once the objects are rearranged.
    setSortDescriptors({});
    moveRows(*rows, row);
    rearrangeObjects();
    return true;
}

std::optional<QList<qsizetype>> DraggableTableArrayController::ownDraggedRows(const DraggingInfo &info) const
{
    if (!info.draggingPasteboard || info.draggingSource != this)
        return std::nullopt;
    const std::optional<PlistValue> value = info.draggingPasteboard->propertyListForType(dragRowTypeName());
    if (!value || !value->isArray())
        return std::nullopt;
    QList<qsizetype> rows;
    // One index that is no integer or out of range rejects the whole drag, so no partial move
    // happens.
    for (const PlistValue &index : value->array()) {
        if (index.type() != PlistValue::Type::Integer || index.toInteger() < 0 || index.toInteger() >= content().size())
            return std::nullopt;
        rows.append(qsizetype(index.toInteger()));
    }
    return rows;
}

bool DraggableTableArrayController::isOwnRowDrop(const DraggingInfo &info, qsizetype row) const
{
    return row >= 0 && row <= content().size() && ownDraggedRows(info).has_value();
}

void DraggableTableArrayController::moveRows(const QList<qsizetype> &rows, qsizetype row)
{
    // With five objects, three rows dropped at 4 get targets 4, 5 and 5, the last capped at the
    // end.
    for (qsizetype i = 0; i < rows.size(); ++i)
        moveDataFromTo(rows.at(i), std::min(row + i, content().size()));
}

} // namespace qm
