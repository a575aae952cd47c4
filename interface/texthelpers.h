#pragma once

#include "dictionary/translationeditor.h"

#include <QString>
#include <QTextDocumentFragment>

class QTextCursor;
class QTextDocument;
class QUndoStack;

namespace qm {

// The text-view operations the dictionary panel relies on, over Qt's text document: a text view's
// content is its QTextDocument, its selection a QTextCursor, its undo manager the window's stack.

// The plain text inside the cursor's selection; the empty text for an insertion point.
QString selectedString(const QTextCursor &cursor);

// A snapshot of the whole text with its formats, as the undo of a whole-text replacement restores it.
using TextSnapshot = QTextDocumentFragment;

// Registers on `undoManager` an undo that puts back the document's whole text as it is now, formats
// included. It changes no text and sets no action name; the undo offers no redo.
void setAllTextToUndoManager(QTextDocument *document, QUndoStack *undoManager);
// Replaces the whole text with the snapshot, registering no undo.
void replaceCharactersWithRTFD(QTextDocument *document, const TextSnapshot &snapshot);

// The translation editor of a document window as the dictionary panel sees it.
class TextDocumentEditor : public TranslationEditor {
public:
    TextDocumentEditor(QTextDocument *document, QUndoStack *undoManager)
        : m_document(document)
        , m_undoManager(undoManager)
    {
    }

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const override { return m_editable; }
    void setAllTextToUndoManager() override;
    void setString(const QString &text) override;

private:
    QTextDocument *m_document;
    QUndoStack *m_undoManager;
    bool m_editable = true;
};

} // namespace qm
