#pragma once

class QWidget;

namespace qm {

// Puts a window that is about to be shown over the middle of the window it belongs to (the active
// window when none is given), kept on that window's screen; with neither, in the middle of the screen.
void centerOverWindow(QWidget *window, const QWidget *over = nullptr);

// The first size of a main window: about two thirds of its screen's free area, in its middle.
void placeFirstMainWindow(QWidget *window);

} // namespace qm
