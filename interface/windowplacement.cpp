/*
 * Works out a window's rectangle from the free screen area and, where there is one, its owner's
 * frame, then applies it with resize() and move().
 */
#include "interface/windowplacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace qm {

namespace {

QRect availableArea(const QWidget *widget)
{
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void centerOverWindow(QWidget *window, const QWidget *over)
{
    if (!window)
        return;
    if (!over)
        over = QApplication::activeWindow();
    // A window cannot be centred over itself; it goes to the middle of its screen instead.
    if (over == window)
        over = nullptr;
    const QRect area = availableArea(over ? over : window);
    const QRect target = over ? over->frameGeometry() : area;
    if (target.isEmpty())
        return;
    window->ensurePolished();
    // The minimum is applied first and the screen area after it, so on a small screen the area
    // wins.
    QSize size = window->size().expandedTo(window->minimumSizeHint());
    if (!area.isEmpty())
        size = size.boundedTo(area.size());
    QRect placed(QPoint(), size);
    placed.moveCenter(target.center());
    if (!area.isEmpty()) {
        // right() is left + width - 1, hence the + 1: in an area from 0 to 1919, a window 600 wide
        // starts at 1320 at the latest.
        placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height() + 1)));
    }
    window->resize(placed.size());
    window->move(placed.topLeft());
}

void placeFirstMainWindow(QWidget *window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    // An area of 1920 by 1080 gives 1280 by 720, unless the minimum size hint is larger.
    QRect placed(QPoint(), QSize(area.width() * 2 / 3, area.height() * 2 / 3).expandedTo(window->minimumSizeHint()));
    placed.moveCenter(area.center());
    window->resize(placed.size());
    window->move(placed.topLeft());
}

} // namespace qm
