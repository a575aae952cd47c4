#pragma once

#include <QStyledItemDelegate>

namespace qm {

// Draws one suggestion of a SuggestionList on one line: its number (the key that takes it), its
// score, its key with the words that differ from the entry's base text marked, and its translation.
class SuggestionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace qm
