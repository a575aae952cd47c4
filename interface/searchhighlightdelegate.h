#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace qm {

// Draws the cells of a table with every occurrence of the search text (in any case) on a
// highlight, so that the translator sees why a row matched. Without a search text, or in a cell
// without a match, it draws as the plain delegate does.
class SearchHighlightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setSearchText(const QString &text) { m_searchText = text; }
    const QString &searchText() const { return m_searchText; }
    static QColor highlightColor() { return QColor(0xff, 0xd8, 0x4d); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString m_searchText;
};

} // namespace qm
