#include "interface/windowkeyboard.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTableView>
#include <QTextEdit>

namespace qm {

void bindWindowKeyboard(QMainWindow *window, QTableView *fileTable, QTableView *entryTable, QLineEdit *basewordField,
                        QTextEdit *entryField, QLineEdit *searchField)
{
    for (QAbstractItemView *list : window->findChildren<QAbstractItemView *>())
        list->setTabKeyNavigation(false);
    if (basewordField)
        basewordField->setFocusPolicy(Qt::ClickFocus);
    if (entryField)
        entryField->setTabChangesFocus(true);
    QWidget *previous = nullptr;
    for (QWidget *next : {static_cast<QWidget *>(fileTable), static_cast<QWidget *>(entryTable),
                          static_cast<QWidget *>(entryField), static_cast<QWidget *>(searchField)}) {
        if (!next)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
    if (searchField) {
        new QShortcut(
            QKeySequence(Qt::Key_Escape), searchField, [searchField] { searchField->clear(); }, Qt::WidgetShortcut);
    }
    QMenuBar *bar = window->menuBar();
    if (!bar->isNativeMenuBar()) {
        new QShortcut(
            QKeySequence(Qt::Key_F10), window,
            [bar] {
                if (!bar->actions().isEmpty())
                    bar->setActiveAction(bar->actions().constFirst());
            },
            Qt::WindowShortcut);
    }
}

} // namespace qm
