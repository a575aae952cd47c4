#pragma once

class QLineEdit;
class QMainWindow;
class QTableView;
class QTextEdit;

namespace qm {

// The keys of a document window besides its menus' shortcuts. Tab goes from the Files list to the
// entry table, the translation editor and the search field, and leaves every list rather than
// walking its cells (the arrows do that); the base-word field is left out of it, read-only. Ctrl+Home
// and Ctrl+End in the entry table select its first and last entry. Escape in the search field clears
// it. F10 opens the first menu where the window has a menu bar of its own.
void bindWindowKeyboard(QMainWindow *window, QTableView *fileTable, QTableView *entryTable, QLineEdit *basewordField,
                        QTextEdit *entryField, QLineEdit *searchField);

} // namespace qm
