#pragma once

#include "document/arraycontroller.h"
#include "document/pasteboard.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm {

// The drop operations a table proposes and the answers a controller gives.
enum class DropOperation {
    On = 0,
    Above = 1
};
enum class DragOperation {
    None = 0,
    Move = 16
};

// A list controller whose table rows are reordered by dragging them and whose add action inserts
// the new row just below the selection. Row drags are taken only from this controller's own table
// and only with indices inside its content.
class DraggableTableArrayController : public ArrayController {
    Q_OBJECT
public:
    explicit DraggableTableArrayController(QObject *parent = nullptr);

    virtual QString dragRowTypeName() const { return QStringLiteral("DraggableTableRowType"); }
    // `awakeFromNib`: the types the table is to accept drags of.
    virtual QStringList registeredDraggedTypes() const { return {dragRowTypeName()}; }
    // The table's rows come from the arranged objects; as a data source the controller serves drags.
    int numberOfRowsInTableView() const { return 0; }

    // Below the first selected object (appending when it is the last, or with none selected).
    void add() override;

    bool writeRowsToPasteboard(const QList<qsizetype> &rows, Pasteboard &pasteboard) const;
    virtual DragOperation validateDrop(const DraggingInfo &info, qsizetype proposedRow, DropOperation operation) const;
    virtual bool acceptDrop(const DraggingInfo &info, qsizetype row, DropOperation operation);

signals:
    void reloadDataRequested();
    void scrollRowToVisibleRequested(qsizetype row);

protected:
    // The dragged rows of a drag from this controller's own table that all lie in the content, or none.
    std::optional<QList<qsizetype>> ownDraggedRows(const DraggingInfo &info) const;
    bool isOwnRowDrop(const DraggingInfo &info, qsizetype row) const;
    // Each dragged row moved to row + i in turn, as written at the start of the drag.
    void moveRows(const QList<qsizetype> &rows, qsizetype row);
};

} // namespace qm
