#include "interface/itembackground.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <utility>

namespace qm {

QStyle *drawItemBackground(QPainter *painter, QStyleOptionViewItem &cell)
{
    // Without a copy of the option: only its text is set aside while the style draws.
    const QString text = std::exchange(cell.text, QString());
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    cell.text = text;
    return style;
}

} // namespace qm
