/*
 * Offers completions for the editor's whole text and puts the chosen one in its place. An event
 * filter on the editor turns a completion key into complete(), which asks the callback for
 * candidates, fills the model and opens the popup. The choice comes back from a key in the popup
 * or from the completer's activated signal, and both end in insertCompletion().
 */
#include "interface/translationcompleter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextCursor>
#include <QTextEdit>

namespace qm {

TranslationCompleter::TranslationCompleter(QTextEdit *editor, Candidates candidates, Replacement replaceWhole)
    : QObject(editor)
    , m_editor(editor)
    , m_candidates(std::move(candidates))
    , m_replaceWhole(std::move(replaceWhole))
    , m_model(new QStringListModel(this))
    , m_completer(new QCompleter(m_model, this))
{
    // The candidates are chosen already; the popup lists them as they are, in dictionary order.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setModelSorting(QCompleter::UnsortedModel);
    m_completer->setWidget(editor);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            &TranslationCompleter::insertCompletion);
    editor->installEventFilter(this);
    // Watched before the completer's own filter: it would hand Return to the editor first, which
    // takes it as a line break.
    m_completer->popup()->installEventFilter(this);
}

bool TranslationCompleter::complete()
{
    const QStringList candidates = m_candidates ? m_candidates(m_editor->toPlainText()) : QStringList();
    m_model->setStringList(candidates);
    if (candidates.isEmpty()) {
        m_completer->popup()->hide();
        return false;
    }
    QRect at = m_editor->cursorRect();
    QAbstractItemView *popup = m_completer->popup();
    // The popup takes its width from this rectangle, and a text cursor is far too narrow, so row
    // width and scroll bar are added up: 180 and 14 give 194.
    at.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    m_completer->complete(at);
    return true;
}

bool TranslationCompleter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent *>(event)->modifiers();
    // F5 works with modifiers held, Escape only without them. The key is consumed even when there
    // is nothing to offer, so the editor does not act on it.
    if (watched == m_editor && (key == Qt::Key_F5 || (key == Qt::Key_Escape && modifiers == Qt::NoModifier))) {
        complete();
        return true;
    }
    QAbstractItemView *popup = m_completer->popup();
    if (watched == popup && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        // Read before the popup closes; with no current row, Return just closes it.
        const QModelIndex chosen = popup->currentIndex();
        popup->hide();
        if (key != Qt::Key_Escape && chosen.isValid())
            insertCompletion(chosen.data().toString());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TranslationCompleter::insertCompletion(const QString &value)
{
    if (m_editor->isReadOnly())
        return;
    QTextCursor all(m_editor->document());
    if (m_replaceWhole) {
        m_replaceWhole(value);
    } else {
        all.select(QTextCursor::Document);
        // Inserting through a cursor keeps the editor's undo history, which setPlainText() would
        // clear.
        all.insertText(value);
    }
    // Selected anew because the text has changed; it stays selected, so typing replaces it.
    all.select(QTextCursor::Document);
    m_editor->setTextCursor(all);
}

} // namespace qm
