/*
 * Paints a progress bar over the normal cell background, taking its length from the model's
 * progress role and its label from the display text.
 */
#include "interface/fileprogressdelegate.h"

#include "document/filelistmodel.h"
#include "interface/itembackground.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace qm {

void FileProgressDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The selection's background first, as every cell of the row has it.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    QStyle *style = drawItemBackground(painter, cell);

    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(2, 2, -2, -2);
    // Styles read the bar's orientation from this state flag; without it the bar could be drawn as
    // a vertical one.
    bar.state = option.state | QStyle::State_Horizontal;
    bar.direction = option.direction;
    bar.fontMetrics = option.fontMetrics;
    bar.palette = option.palette;
    bar.minimum = 0;
    bar.maximum = 100;
    // The role is read as a percentage to fit the range above; a value that is no number gives 0,
    // an empty bar.
    bar.progress = index.data(FileListModel::ProgressRole).toInt();
    bar.text = index.data(Qt::DisplayRole).toString();
    bar.textVisible = true;
    bar.textAlignment = Qt::AlignCenter;
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
}

QSize FileProgressDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Room for the bar's ends around the count.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A text 40 pixels wide asks for 72; less the 2-pixel inset on both sides, 14 remain on either
    // side of it.
    size.setWidth(option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 32);
    return size;
}

} // namespace qm
