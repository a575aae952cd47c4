#pragma once

#include "dictionary/translationeditor.h"

#include <QString>

#include <functional>

class QTextCursor;
class QTextDocument;

namespace qm {

// The text-view operations the dictionary panel relies on, over Qt's text document: a text view's
// content is its QTextDocument, its selection a QTextCursor.

// The plain text inside the cursor's selection; the empty text for an insertion point.
QString selectedString(const QTextCursor &cursor);

// The translation editor of a document window as the dictionary panel sees it. A whole text put in
// after setAllTextToUndoManager() goes to `replaceWhole`, whose owner makes it one undoable step of
// its own (the document's), apart from the typing around it; without one it is set as typed.
class TextDocumentEditor : public TranslationEditor {
public:
    using Replacement = std::function<void(const QString &text)>;

    explicit TextDocumentEditor(QTextDocument *document, Replacement replaceWhole = {})
        : m_document(document)
        , m_replaceWhole(std::move(replaceWhole))
    {
    }

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const override { return m_editable; }
    void setAllTextToUndoManager() override;
    void setString(const QString &text) override;

private:
    QTextDocument *m_document;
    Replacement m_replaceWhole;
    bool m_editable = true;
    bool m_stepAnnounced = false;
};

} // namespace qm
