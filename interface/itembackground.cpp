#include "interface/itembackground.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace qm {

QStyle *drawItemBackground(QPainter *painter, const QStyleOptionViewItem &cell)
{
    QStyleOptionViewItem background = cell;
    background.text.clear();
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    return style;
}

} // namespace qm
