/*
 * Turns the declarative menu table into real menus on a window's menu bar. buildWindowMenus()
 * creates the top-level menus in table order, and fillMenu() works through each one's items,
 * calling itself for submenus and makeAction() for actions.
 */
#include "interface/windowmenus.h"

#include "document/windowactiontable.h"
#include "engine/localizedstrings.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace qm {

namespace {

QAction *makeAction(QMainWindow *window, const WindowAction &declared)
{
    auto *action = new QAction(localizedString(declared.textKey), window);
    action->setObjectName(declared.id);
    action->setCheckable(declared.checkable);
    // The portable form reads the same in every user language. An empty string leaves the action
    // without a shortcut.
    if (!declared.shortcut.isEmpty())
        action->setShortcut(QKeySequence(declared.shortcut, QKeySequence::PortableText));
    return action;
}

void fillMenu(QMainWindow *window, QMenu *menu, const WindowMenu &declared)
{
    for (const QString &id : declared.items) {
        // An id is tried as separator, then as menu, then as action; one that is none of these
        // adds nothing. A menu must not contain itself, even through a submenu, or the recursion
        // would not end.
        if (id == WindowActionTable::separatorId()) {
            menu->addSeparator();
        } else if (const WindowMenu *submenu = WindowActionTable::menu(id)) {
            QMenu *child = menu->addMenu(localizedString(submenu->titleKey));
            child->setObjectName(submenu->id);
            fillMenu(window, child, *submenu);
        } else if (const WindowAction *action = WindowActionTable::action(id)) {
            menu->addAction(makeAction(window, *action));
        }
    }
}

} // namespace

void buildWindowMenus(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    for (const QString &id : WindowActionTable::menuBarIds()) {
        const WindowMenu *declared = WindowActionTable::menu(id);
        QMenu *menu = bar->addMenu(localizedString(declared->titleKey));
        menu->setObjectName(declared->id);
        fillMenu(window, menu, *declared);
    }
}

} // namespace qm
