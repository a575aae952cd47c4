#include "interface/searchhighlightdelegate.h"

#include "interface/itembackground.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace qm {

void SearchHighlightDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_searchText.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = option.widget;
    // One line, as the plain delegate shows it.
    QString text = cell.text;
    text.replace(u'\n', u' ');
    if (!text.contains(m_searchText, Qt::CaseInsensitive)) {
        // As the plain delegate draws it, from the option already made.
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    QStyle *style = drawItemBackground(painter, cell);
    cell.text = text;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;

    // Cut short as the plain delegate cuts it; a match the cut reaches is highlighted up to it.
    const QString shown = QFontMetrics(cell.font).elidedText(text, Qt::ElideRight, textRect.width() - 2 * margin);
    const qsizetype kept = shown == text ? text.size() : std::max<qsizetype>(0, shown.size() - 1);
    QList<QTextLayout::FormatRange> matches;
    for (qsizetype at = text.indexOf(m_searchText, 0, Qt::CaseInsensitive); at >= 0 && at < kept;
         at = text.indexOf(m_searchText, at + m_searchText.size(), Qt::CaseInsensitive)) {
        QTextLayout::FormatRange range;
        range.start = int(at);
        range.length = int(std::min(m_searchText.size(), kept - at));
        range.format.setBackground(highlightColor());
        range.format.setForeground(QColor(Qt::black));
        matches.append(range);
    }
    QTextLayout layout(shown, cell.font);
    layout.setFormats(matches);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();

    const bool selected = cell.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setClipRect(textRect);
    painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(textRect.left() + margin, textRect.top() + (textRect.height() - line.height()) / 2));
    painter->restore();
}

} // namespace qm
