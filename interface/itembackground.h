#pragma once

class QPainter;
class QStyle;
class QStyleOptionViewItem;

namespace qm {

// Draws a table cell's background, selection and focus as the style draws an item, without its
// text, for a delegate that draws the text itself; returns the style it drew with. The cell comes
// back as it was.
QStyle *drawItemBackground(QPainter *painter, QStyleOptionViewItem &cell);

} // namespace qm
