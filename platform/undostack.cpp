/*
 * Keeps a list of owned commands and an index counting those currently applied: undo steps the
 * index back, redo steps it forward, and push drops whatever lies beyond it. A second index marks
 * the clean state, with -1 once no position can reach it. Mutating methods record the clean, undo
 * and redo flags first, then hand them to moveTo, which signals the differences.
 */
#include "platform/undostack.h"

namespace qm {

UndoStack::UndoStack(QObject *parent)
    : QObject(parent)
{
}

// The commands go without a word: nobody may hear of a stack that ends.
UndoStack::~UndoStack() = default;

void UndoStack::push(UndoCommand *command)
{
    std::unique_ptr<UndoCommand> pushed(command);
    const bool wasClean = isClean(), couldUndo = canUndo(), couldRedo = canRedo();
    if (!pushed->isObsolete())
        pushed->redo();
    m_commands.resize(size_t(m_index));
    // With the clean index at 3 and a push at index 1, the clean state lay among the dropped
    // commands.
    if (m_cleanIndex > m_index)
        m_cleanIndex = -1;
    UndoCommand *top = m_index > 0 ? m_commands.back().get() : nullptr;
    // No merge happens at the clean index: the top command would change while the index still read
    // as clean.
    if (top && top->id() != -1 && top->id() == pushed->id() && m_index != m_cleanIndex && top->mergeWith(pushed.get())) {
        if (top->isObsolete()) {
            m_commands.pop_back();
            moveTo(m_index - 1, wasClean, couldUndo, couldRedo);
        } else {
            moveTo(m_index, wasClean, couldUndo, couldRedo);
        }
        return;
    }
    // An obsolete command is not stored, but the redo tail is already gone, so listeners hear of
    // that.
    if (pushed->isObsolete()) {
        if (couldRedo)
            moveTo(m_index, wasClean, couldUndo, couldRedo);
        return;
    }
    m_commands.push_back(std::move(pushed));
    moveTo(m_index + 1, wasClean, couldUndo, couldRedo);
}

QString UndoStack::undoText() const
{
    return canUndo() ? m_commands[size_t(m_index - 1)]->text() : QString();
}

void UndoStack::setClean()
{
    const bool wasClean = isClean();
    m_cleanIndex = m_index;
    if (!wasClean)
        emit cleanChanged(true);
}

void UndoStack::clear()
{
    const bool wasClean = isClean(), couldUndo = canUndo(), couldRedo = canRedo();
    m_commands.clear();
    m_cleanIndex = 0;
    moveTo(0, wasClean, couldUndo, couldRedo);
}

void UndoStack::undo()
{
    if (!canUndo())
        return;
    const bool wasClean = isClean(), couldUndo = canUndo(), couldRedo = canRedo();
    const int at = m_index - 1;
    UndoCommand &command = *m_commands[size_t(at)];
    if (!command.isObsolete())
        command.undo();
    if (command.isObsolete())
        removeObsolete(at);
    moveTo(at, wasClean, couldUndo, couldRedo);
}

void UndoStack::redo()
{
    if (!canRedo())
        return;
    const bool wasClean = isClean(), couldUndo = canUndo(), couldRedo = canRedo();
    int at = m_index;
    UndoCommand &command = *m_commands[size_t(at)];
    if (!command.isObsolete())
        command.redo();
    // Removal shifts the next command into this slot, so the index advances only when the command
    // stays.
    if (command.isObsolete())
        removeObsolete(at);
    else
        ++at;
    moveTo(at, wasClean, couldUndo, couldRedo);
}

// A clean state past the command removed is no longer reachable.
void UndoStack::removeObsolete(int at)
{
    m_commands.erase(m_commands.begin() + at);
    if (m_cleanIndex > at)
        m_cleanIndex = -1;
}

void UndoStack::moveTo(int index, bool wasClean, bool couldUndo, bool couldRedo)
{
    // The index is set before any signal, so slots see the new state.
    m_index = index;
    emit indexChanged(m_index);
    if (canUndo() != couldUndo)
        emit canUndoChanged(canUndo());
    if (canRedo() != couldRedo)
        emit canRedoChanged(canRedo());
    if (isClean() != wasClean)
        emit cleanChanged(isClean());
}

} // namespace qm
