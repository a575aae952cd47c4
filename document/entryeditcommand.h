#pragma once

#include "platform/undostack.h"

#include <QString>

#include <functional>
#include <vector>

namespace qm {

class LocEntry;

// One undoable change of entries' texts and done marks: what each entry held before and after.
// The change is made before the command is pushed, so its first redo does nothing. Typing in one
// entry is one command that grows with each keystroke until another edit comes between.
class EntryEditCommand final : public UndoCommand {
public:
    struct State {
        QString text;
        bool done = false;
    };
    struct Change {
        LocEntry *entry = nullptr;
        State before;
        State after;
    };
    enum class Kind {
        Typing,
        Other
    };

    // `restored` runs after each undo and redo with the entries that changed back.
    EntryEditCommand(const QString &actionText, std::vector<Change> changes, Kind kind,
                     std::function<void(const std::vector<Change> &)> restored);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const UndoCommand *other) override;

    static State stateOf(const LocEntry &entry);

private:
    void apply(bool after);

    std::vector<Change> m_changes;
    Kind m_kind;
    std::function<void(const std::vector<Change> &)> m_restored;
    bool m_made = true; // the change is in the entries already
};

} // namespace qm
