#include "interface/suggestiondelegate.h"

#include "dictionary/suggestionlist.h"
#include "interface/itembackground.h"

#include <QPainter>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Serves as side margin, as gap between pieces and as the extra height of a row.
constexpr int margin = 4;

// Draws `text` from `x` on the line, elided at `right`; the x after it.
int drawPiece(QPainter *painter, const QFont &font, int x, int right, const QRect &line, const QString &text)
{
    if (x >= right || text.isEmpty())
        return x;
    const QFontMetrics metrics(font);
    // The width returned is that of the elided text, so the next piece follows what is really on
    // screen.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, right - x);
    painter->setFont(font);
    painter->drawText(QRect(x, line.top(), right - x, line.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    return x + metrics.horizontalAdvance(shown);
}

} // namespace

void SuggestionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    drawItemBackground(painter, cell);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QColor text = option.palette.color(QPalette::Active, textRole);
    QColor dimmed = text;
    dimmed.setAlphaF(0.6f);
    QFont bold = option.font;
    bold.setBold(true);
    const QRect line = option.rect.adjusted(margin, 0, -margin, 0);
    const int right = line.right();

    painter->save();
    painter->setPen(dimmed);
    int x = drawPiece(painter, option.font, line.left(), right, line, QString::number(index.row() + 1));
    x = drawPiece(painter, bold, x + margin, right, line, index.data(SuggestionList::ScoreRole).toString() + u'%');

    // The key, its differing words bold and in the link colour.
    const QString key = index.data(SuggestionList::KeyRole).toString();
    const QColor marked = selected ? text : option.palette.color(QPalette::Active, QPalette::Link);
    qsizetype at = 0;
    x += 2 * margin;
    for (const TextRange &range : index.data(SuggestionList::DifferingWordsRole).value<QList<TextRange>>()) {
        if (range.start < at || range.start + range.length > key.size())
            continue;
        painter->setPen(text);
        x = drawPiece(painter, option.font, x, right, line, key.mid(at, range.start - at));
        painter->setPen(marked);
        x = drawPiece(painter, bold, x, right, line, key.mid(range.start, range.length));
        at = range.start + range.length;
    }
    painter->setPen(text);
    x = drawPiece(painter, option.font, x, right, line, key.mid(at));
    painter->setPen(dimmed);
    x = drawPiece(painter, option.font, x, right, line, u"  →  "_s);
    painter->setPen(text);
    drawPiece(painter, option.font, x, right, line, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize SuggestionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // SuggestionPanel works out its maximum height from the same sum, font height plus 4, so the
    // two have to change together.
    return {200, option.fontMetrics.height() + margin};
}

} // namespace qm
