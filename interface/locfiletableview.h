#pragma once

#include "interface/locfilearraycontroller.h"

#include <QPointer>
#include <QTableView>

#include <optional>

class QMimeData;

namespace qm {

// The document window's file table: file drops and row drags go through its controller's rules,
// Delete asks the document to delete the current file, double click and the context menu reveal or
// open the selected file.
class LocFileTableView : public QTableView {
    Q_OBJECT
public:
    explicit LocFileTableView(QWidget *parent = nullptr);

    LocFileArrayController *controller() const { return m_controller; }
    void setController(LocFileArrayController *controller);

    // The mime type of a row drag of a controller's row type.
    static QString rowDragMimeType(const QString &dragRowTypeName);
    // What a drop carries, as the controllers read it: file paths and the rows of a row drag.
    static Pasteboard pasteboardFromMimeData(const QMimeData *data, const QString &dragRowTypeName);
    // Where a drop at a position lands: the row and whether it is on that row or above it.
    std::pair<qsizetype, DropOperation> dropTarget(const QPoint &position) const;
    // The tags of the context menu: 11 reveals, 12 opens.
    QMenu *makeContextMenu();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    DraggingInfo draggingInfo(const QDropEvent *event, const Pasteboard &pasteboard) const;
    void validate(QDropEvent *event);

    QPointer<LocFileArrayController> m_controller;
};

} // namespace qm
