#pragma once

#include <QList>
#include <QtGlobal>

namespace qm {

class ArrayController;
class WindowActions;

// The key and click handling of the program's two table views, as functions of what an event
// carries, so that the views only translate their events.
namespace tableview {

constexpr int deleteKeyCode = 51; // the Delete key that deletes backwards
constexpr quint64 shiftKeyMask = quint64(1) << 17;

enum class KeyHandling {
    Handled,  // the table's own handling must not see the key
    PassedOn, // the table handles the key as usual
};

// Delete asks the delegate to remove the selected rows; without a delegate that can, the key stops here.
KeyHandling editableArrayTableViewKeyDown(int keyCode, quint64 modifiers, ArrayController *delegate);
// Delete asks the document to delete its current file, whatever is selected.
KeyHandling locFileTableViewKeyDown(int keyCode, quint64 modifiers, WindowActions *document);

// The selection after a right click on `row` (-1 below the last row): an unselected row is selected,
// added to the selection only with Shift in a table that allows several; otherwise it is unchanged.
// The table's context menu shows afterwards in every case.
QList<qsizetype> rightMouseDownSelection(qsizetype row, const QList<qsizetype> &selection, bool allowsMultipleSelection,
                                         quint64 modifiers);

} // namespace tableview
} // namespace qm
