/*
 * Walks the action table and turns its declarations into Qt menus. buildWindowMenus() adds the
 * top-level menus, and fillMenu() adds their content, calling itself for a submenu. Menu titles
 * pass through titleWithMnemonic(), action texts do not.
 */
#include "interface/windowmenus.h"

#include "document/windowactiontable.h"
#include "engine/localizedstrings.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The title with its Alt letter marked: the letter where the title has it, else after the title in
// parentheses, as Japanese menus show it ("ファイル(&F)"); an ampersand of the title stays one.
QString titleWithMnemonic(const QString &title, QChar mnemonic)
{
    QString escaped = title;
    // Doubled before the marker goes in, or the marker would be doubled too.
    escaped.replace(u'&', u"&&"_s);
    if (mnemonic.isNull())
        return escaped;
    const qsizetype at = escaped.indexOf(mnemonic, 0, Qt::CaseInsensitive);
    // A letter right after an ampersand is not marked, as three ampersands in a row would be
    // ambiguous: "R&D" with D becomes "R&&D(&D)".
    if (at >= 0 && (at == 0 || escaped.at(at - 1) != u'&'))
        return escaped.insert(at, u'&');
    return escaped + u"(&"_s + mnemonic.toUpper() + u')';
}

QAction *makeAction(QMainWindow *window, const WindowAction &declared)
{
    auto *action = new QAction(localizedString(declared.textKey), window);
    action->setObjectName(declared.id);
    action->setCheckable(declared.checkable);
    if (!declared.shortcut.isEmpty())
        action->setShortcut(QKeySequence(declared.shortcut, QKeySequence::PortableText));
    return action;
}

void fillMenu(QMainWindow *window, QMenu *menu, const WindowMenu &declared)
{
    for (const QString &id : declared.items) {
        // An id is tried as separator, submenu and action in turn; one that is none of them adds
        // nothing. A menu must not contain itself, directly or through a submenu, or the recursion
        // would not end.
        if (id == WindowActionTable::separatorId()) {
            menu->addSeparator();
        } else if (const WindowMenu *submenu = WindowActionTable::menu(id)) {
            QMenu *child = menu->addMenu(titleWithMnemonic(localizedString(submenu->titleKey), submenu->mnemonic));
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
        QMenu *menu = bar->addMenu(titleWithMnemonic(localizedString(declared->titleKey), declared->mnemonic));
        menu->setObjectName(declared->id);
        fillMenu(window, menu, *declared);
    }
}

} // namespace qm
