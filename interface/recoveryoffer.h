#pragma once

#include <QList>

namespace qm {

class DocumentController;
class DocumentWindow;
class RecoveryStore;
class UserInterface;

// At start: each document an earlier run left unsaved (a crash, a kill) is offered, oldest first:
// restore it in a window, discard it, or decide at the next start. Gives the restored windows, not shown.
QList<DocumentWindow *> offerRecoveredDocuments(const RecoveryStore &store, DocumentController &documents,
                                                UserInterface &userInterface);

} // namespace qm
