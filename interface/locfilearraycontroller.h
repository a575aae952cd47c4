#pragma once

#include "document/windowactions.h"
#include "interface/filetablearraycontroller.h"

#include <QPointer>

namespace qm {

// The controller of a document window's file list: its objects are the document's files, and
// dropped or chosen files go to the document (drops together, 0.1 s later) instead of becoming rows.
class LocFileArrayController : public FileTableArrayController {
    Q_OBJECT
public:
    explicit LocFileArrayController(QObject *parent = nullptr);

    // The document's actions; the controller takes over their file list.
    void setDocument(WindowActions *document);
    WindowActions *document() const { return m_document; }

    QString dragRowTypeName() const override { return QStringLiteral("QMFileDraggableTableRowType"); }
    std::optional<QStringList> acceptableExtensions() const override;
    bool acceptDirectory() const override { return false; }
    void addFilePath(const QString &path) override;
    bool acceptDrop(const DraggingInfo &info, qsizetype row, DropOperation operation) override;
    void addFilesWithTimer(const QVariant &userInfo);
    void tableDoubleClickAction() override { openCurrentItem(); }

private:
    QPointer<WindowActions> m_document;
};

} // namespace qm
