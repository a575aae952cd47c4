#pragma once

#include "interface/draggabletablearraycontroller.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class UserInterface;

// A row controller whose rows are files: files dropped from the file manager or chosen in its file
// panel become objects of its object class, and the selected file can be revealed or opened.
class FileTableArrayController : public DraggableTableArrayController {
    Q_OBJECT
public:
    // `initWithPath:` of the object class.
    using PathObjectClass = std::function<std::unique_ptr<Object>(const QString &path)>;

    explicit FileTableArrayController(QObject *parent = nullptr);

    void setUserInterface(UserInterface *userInterface) { m_userInterface = userInterface; }
    void setPathObjectClass(PathObjectClass objectClass) { m_pathObjectClass = std::move(objectClass); }

    QString dragRowTypeName() const override { return QStringLiteral("FileItemDraggableTableRowType"); }
    QStringList registeredDraggedTypes() const override { return {dragRowTypeName(), Pasteboard::filenamesType()}; }
    // None accepts every extension; extensions compare exactly, letter case included.
    virtual std::optional<QStringList> acceptableExtensions() const { return std::nullopt; }
    virtual bool acceptDirectory() const { return true; }
    bool isAcceptablePath(const QString &path) const;

    virtual void addFilePath(const QString &path);
    // The file panel, then didEndOpenSheet with its answer.
    void add() override;
    void didEndOpenSheet(int returnCode, const QStringList &paths);

    DragOperation validateDrop(const DraggingInfo &info, qsizetype proposedRow, DropOperation operation) const override;
    bool acceptDrop(const DraggingInfo &info, qsizetype row, DropOperation operation) override;

    virtual void tableDoubleClickAction() { showCurrentItemWithFinder(); }
    // Both act on the first selected file and do nothing without one.
    void showCurrentItemWithFinder();
    void openCurrentItem();
    // Whether the two above have a file to act on: the context menu enables them by it.
    bool canShowCurrentItem() const { return !selectedObjects().isEmpty(); }
    // Every object's "path", in content order; objects without one are skipped.
    QStringList filesPathArray() const;

protected:
    bool acceptRowDrop(const DraggingInfo &info, qsizetype row);
    UserInterface *userInterface() const { return m_userInterface; }

private:
    QString firstSelectedPath() const;

    UserInterface *m_userInterface = nullptr;
    PathObjectClass m_pathObjectClass;
};

} // namespace qm
