#pragma once

class QWidget;

namespace qm {

// Escape and Ctrl+W (Cmd+W) close the window, as they close a dialog. Escape closes it only when no
// widget inside took the key first (a cell being edited, an open pop-up list).
void closeWithStandardKeys(QWidget *window);

} // namespace qm
