/*
 * Puts the texts and done marks of entries back and forth for undo and redo, from the states
 * before and after that each change holds. The entries are pointed to, not owned, so they must
 * outlive the command.
 */
#include "document/entryeditcommand.h"

#include "engine/locentry.h"

#include <utility>

namespace qm {

namespace {

constexpr int kTypingId = 0x7479;

} // namespace

EntryEditCommand::EntryEditCommand(const QString &actionText, std::vector<Change> changes, Kind kind,
                                   std::function<void(const std::vector<Change> &)> restored)
    : UndoCommand(actionText)
    , m_changes(std::move(changes))
    , m_kind(kind)
    , m_restored(std::move(restored))
{
}

EntryEditCommand::State EntryEditCommand::stateOf(const LocEntry &entry)
{
    return {entry.entry(), entry.isDone()};
}

void EntryEditCommand::undo()
{
    apply(false);
}

void EntryEditCommand::redo()
{
    if (std::exchange(m_made, false))
        return;
    apply(true);
}

void EntryEditCommand::apply(bool after)
{
    for (const Change &change : m_changes) {
        const State &state = after ? change.after : change.before;
        change.entry->setEntry(state.text);
        // Posts the entry's notification, which redraws its row and its file's status.
        change.entry->setCheck(state.done);
    }
    if (m_restored)
        m_restored(m_changes);
}

int EntryEditCommand::id() const
{
    // Only typing in a single entry gets an id shared with other commands; -1 marks a command that
    // takes no part in merging.
    return m_kind == Kind::Typing && m_changes.size() == 1 ? kTypingId : -1;
}

bool EntryEditCommand::mergeWith(const UndoCommand *other)
{
    // The cast needs the caller to offer only a command of the same id.
    const auto *typing = static_cast<const EntryEditCommand *>(other);
    if (typing->m_changes.size() != 1 || typing->m_changes.front().entry != m_changes.front().entry)
        return false;
    // The state before stays: "a" typed on to "ab" and "abc" goes back to "a" in one undo.
    m_changes.front().after = typing->m_changes.front().after;
    return true;
}

} // namespace qm
