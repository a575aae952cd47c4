#include "interface/styledcelldecorations.h"

#include "interface/color.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <memory>

namespace qm {

namespace {

// A grey ring on white: a translation still to make, quieter than the warning and error signs, and
// seen on a selected row too.
QIcon untranslatedIcon(int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
    painter.setBrush(QColor(Qt::white));
    const qreal inset = size * 0.22;
    painter.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    return QIcon(pixmap);
}

} // namespace

CellDecorations styledCellDecorations(const QStyle &style)
{
    CellDecorations decorations;
    decorations.statusColor = [](StatusColor status) { return QVariant(colorForStatus(status).toQColor()); };
    // Each icon read once: a row of the Files list asks for its icon at every paint.
    decorations.icon = [icons = std::make_shared<QHash<QString, QIcon>>()](const QString &iconName) {
        auto found = icons->constFind(iconName);
        if (found == icons->cend())
            found = icons->insert(iconName, QIcon(iconName));
        return QVariant(*found);
    };
    decorations.untranslatedIcon = untranslatedIcon(style.pixelMetric(QStyle::PM_SmallIconSize));
    decorations.warningIcon = style.standardIcon(QStyle::SP_MessageBoxWarning);
    decorations.errorIcon = style.standardIcon(QStyle::SP_MessageBoxCritical);
    return decorations;
}

} // namespace qm
