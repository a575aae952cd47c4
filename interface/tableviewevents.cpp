/*
 * Decides what the delete key and a right click mean for the tables, without touching a view. The
 * key functions call the given target and report whether the key is used up; the click function
 * returns the new selection for the caller to apply.
 */
#include "interface/tableviewevents.h"

#include "document/windowactions.h"
#include "document/arraycontroller.h"

#include <algorithm>

namespace qm::tableview {

KeyHandling editableArrayTableViewKeyDown(int keyCode, quint64 modifiers, ArrayController *delegate)
{
    Q_UNUSED(modifiers);
    // Modifiers play no part: Delete with Shift held does the same.
    if (keyCode != deleteKeyCode)
        return KeyHandling::PassedOn;
    if (delegate)
        delegate->remove();
    return KeyHandling::Handled;
}

KeyHandling locFileTableViewKeyDown(int keyCode, quint64 modifiers, WindowActions *document)
{
    Q_UNUSED(modifiers);
    if (keyCode != deleteKeyCode)
        return KeyHandling::PassedOn;
    if (document)
        document->deleteCurrentFile();
    return KeyHandling::Handled;
}

QList<qsizetype> rightMouseDownSelection(qsizetype row, const QList<qsizetype> &selection, bool allowsMultipleSelection,
                                         quint64 modifiers)
{
    // A click on a selected row keeps the whole selection, so that a menu can act on all of it.
    if (row < 0 || selection.contains(row))
        return selection;
    if (!allowsMultipleSelection || !(modifiers & shiftKeyMask))
        return {row};
    QList<qsizetype> extended = selection;
    extended.append(row);
    // The clicked row was appended last, and sorting restores ascending order: {2, 5} with row 3
    // becomes {2, 3, 5}.
    std::sort(extended.begin(), extended.end());
    return extended;
}

} // namespace qm::tableview
