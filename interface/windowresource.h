#pragma once

#include <QString>

class QWidget;

namespace qm {

// Loads the window layout ":/<name>.ui" (a Qt Designer file) with the program's own widget classes
// available, and shows every text of it through the localized string table. None when the resource
// is missing or broken.
QWidget *loadWindowResource(const QString &name, QWidget *parent = nullptr);

// Replaces every text of the widget tree (titles, labels, actions, menus, tool tips) by its entry
// in the localized string table.
void localizeWidgetTree(QWidget *root);

} // namespace qm
