#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace qm {

// One step of an UndoStack. A command marked obsolete by its own undo or redo leaves the stack.
class UndoCommand {
public:
    explicit UndoCommand(const QString &text = QString())
        : m_text(text)
    {
    }
    virtual ~UndoCommand() = default;

    virtual void undo() {}
    virtual void redo() {}
    // Pushed on a command of the same id (other than -1), a command is offered to mergeWith() first.
    virtual int id() const { return -1; }
    virtual bool mergeWith(const UndoCommand *other)
    {
        Q_UNUSED(other);
        return false;
    }

    const QString &text() const { return m_text; }
    bool isObsolete() const { return m_obsolete; }
    void setObsolete(bool obsolete) { m_obsolete = obsolete; }

private:
    QString m_text;
    bool m_obsolete = false;
};

// The undo history of one owner (a document, the dictionary browser, the translation editor), on
// QtCore alone so that the headless program has it too: the commands, the index of the next one to
// redo, and the clean index where the owner was saved. A push runs the command's redo(), drops what
// could have been redone and merges typing into the command on top, unless that is the saved state.
class UndoStack : public QObject {
    Q_OBJECT
public:
    explicit UndoStack(QObject *parent = nullptr);
    ~UndoStack() override;

    // Takes the command over.
    void push(UndoCommand *command);
    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < count(); }
    QString undoText() const;
    int count() const { return int(m_commands.size()); }
    int index() const { return m_index; }
    bool isClean() const { return m_index == m_cleanIndex; }
    void setClean();
    // Every command goes, and the empty stack is clean.
    void clear();

public slots:
    void undo();
    void redo();

signals:
    void indexChanged(int index);
    void cleanChanged(bool clean);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);

private:
    // Reports the new index (also when a merge left it where it was) and every state that changed.
    void moveTo(int index, bool wasClean, bool couldUndo, bool couldRedo);
    void removeObsolete(int at);

    std::vector<std::unique_ptr<UndoCommand>> m_commands;
    int m_index = 0;
    int m_cleanIndex = 0; // -1 once the saved state is no longer on the stack
};

} // namespace qm
