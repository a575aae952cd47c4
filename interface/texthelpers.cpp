#include "interface/texthelpers.h"

#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace qm {

QString selectedString(const QTextCursor &cursor)
{
    // A text view hands out a null cursor while its document is being replaced, and a null
    // cursor's document() dereferences nothing.
    if (cursor.isNull())
        return {};
    const QTextDocument *document = cursor.document();
    if (!document || !cursor.hasSelection())
        return {};
    return document->toPlainText().mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

void TextDocumentEditor::setAllTextToUndoManager()
{
    m_stepAnnounced = true;
}

void TextDocumentEditor::setString(const QString &text)
{
    if (std::exchange(m_stepAnnounced, false) && m_replaceWhole)
        m_replaceWhole(text);
    else if (m_document)
        m_document->setPlainText(text);
}

} // namespace qm
