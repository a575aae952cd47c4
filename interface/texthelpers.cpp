#include "interface/texthelpers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QUndoCommand>
#include <QUndoStack>

namespace qm {

namespace {

// Puts back a snapshot; pushed after the fact, so its first redo does nothing, and once undone it
// leaves the stack.
class RestoreTextCommand : public QUndoCommand {
public:
    RestoreTextCommand(QTextDocument *document, TextSnapshot snapshot)
        : m_document(document)
        , m_snapshot(std::move(snapshot))
    {
    }
    void redo() override {}
    void undo() override
    {
        replaceCharactersWithRTFD(m_document, m_snapshot);
        setObsolete(true);
    }

private:
    QTextDocument *m_document;
    TextSnapshot m_snapshot;
};

} // namespace

QString selectedString(const QTextCursor &cursor)
{
    const QTextDocument *document = cursor.document();
    if (!document || !cursor.hasSelection())
        return {};
    return document->toPlainText().mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

void setAllTextToUndoManager(QTextDocument *document, QUndoStack *undoManager)
{
    if (!document || !undoManager)
        return;
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    undoManager->push(new RestoreTextCommand(document, TextSnapshot(all)));
}

void replaceCharactersWithRTFD(QTextDocument *document, const TextSnapshot &snapshot)
{
    if (!document)
        return;
    // The document's own undo must not record this: the window's stack holds the undo.
    const bool recording = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.insertFragment(snapshot);
    document->setUndoRedoEnabled(recording);
}

void TextDocumentEditor::setAllTextToUndoManager()
{
    qm::setAllTextToUndoManager(m_document, m_undoManager);
}

void TextDocumentEditor::setString(const QString &text)
{
    if (m_document)
        m_document->setPlainText(text);
}

} // namespace qm
