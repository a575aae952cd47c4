#pragma once

#include <QStyledItemDelegate>

namespace qm {

// Draws a file's status cell as a bar of the share done, with its "done/all" on it.
class FileProgressDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace qm
