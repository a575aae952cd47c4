/*
 * Sets up focus order and shortcuts in one call and keeps no state. The shortcut objects are
 * children of the widgets they serve and are destroyed with them; their handlers look at the model
 * and the menus when the key is pressed, not when it is bound. The table and field arguments may
 * be null, and what belongs to a missing one is left out.
 */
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
    // Finds views at any depth, but just those created before this call.
    for (QAbstractItemView *list : window->findChildren<QAbstractItemView *>())
        list->setTabKeyNavigation(false);
    // A click still focuses the field, so its text can be selected and copied.
    if (basewordField)
        basewordField->setFocusPolicy(Qt::ClickFocus);
    if (entryField)
        entryField->setTabChangesFocus(true);
    QWidget *previous = nullptr;
    for (QWidget *next : {static_cast<QWidget *>(fileTable), static_cast<QWidget *>(entryTable),
                          static_cast<QWidget *>(entryField), static_cast<QWidget *>(searchField)}) {
        // A missing widget does not break the chain: without the entry table, Tab goes from the
        // file table straight to the entry field.
        if (!next)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
    if (entryTable) {
        // Ctrl+Home and Ctrl+End of an extended selection only move the current cell: the first and
        // last entry are selected, as the arrows select.
        for (const auto &[keys, first] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Home), true},
                                          std::pair{QKeySequence(Qt::CTRL | Qt::Key_End), false}}) {
            // Qt::WidgetShortcut limits the keys to the focused table, so in the translation
            // editor they still move the text cursor.
            new QShortcut(
                keys, entryTable,
                [entryTable, first = first] {
                    const int rows = entryTable->model() ? entryTable->model()->rowCount() : 0;
                    if (rows == 0)
                        return;
                    // Not selectRow(): with Ctrl held it would add the row to the selection.
                    const QModelIndex row = entryTable->model()->index(first ? 0 : rows - 1, 0);
                    entryTable->selectionModel()->setCurrentIndex(
                        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    entryTable->scrollTo(row);
                },
                Qt::WidgetShortcut);
        }
    }
    if (searchField) {
        new QShortcut(
            QKeySequence(Qt::Key_Escape), searchField, [searchField] { searchField->clear(); }, Qt::WidgetShortcut);
    }
    QMenuBar *bar = window->menuBar();
    // A native menu bar is driven by the platform, so F10 is left alone there.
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
