#pragma once

class QMainWindow;

namespace qm {

// The document window's menu bar, built from the window's action table: each menu and submenu under
// its id as object name, each action a child of the window under its id, with its localized text,
// its shortcut and whether it is a switch. The handlers are connected by the window.
void buildWindowMenus(QMainWindow *window);

} // namespace qm
