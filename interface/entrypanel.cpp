#include "interface/entrypanel.h"

#include "engine/locentry.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTextEdit>

namespace qm {

EntryPanel::EntryPanel(QTableView *entryTable, QLineEdit *basewordField, QTextEdit *entryField,
                       EntryTableModel &model, QObject *parent)
    : QObject(parent)
    , m_entryTable(entryTable)
    , m_basewordField(basewordField)
    , m_entryField(entryField)
    , m_model(model)
    , m_editor(entryField->document(), [this](const QString &text) { replaceTranslation(text); })
{
    entryTable->setModel(&model);
    // The view shows the model's own selection in place of the one it made.
    QItemSelectionModel *made = entryTable->selectionModel();
    entryTable->setSelectionModel(&model.selection());
    delete made;
    // A table of 100,000 rows stays fast only with rows of one height and no measuring of contents.
    entryTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    entryTable->verticalHeader()->setDefaultSectionSize(entryTable->fontMetrics().height() + 6);
    entryTable->verticalHeader()->hide();
    // No column measures its contents: the texts share the width, the key and the mark keep theirs.
    QHeaderView *header = entryTable->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(EntryTableModel::BaseWordColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(EntryTableModel::TranslationColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(EntryTableModel::DoneColumn, QHeaderView::Fixed);
    header->resizeSection(EntryTableModel::KeyColumn, 130);
    header->resizeSection(EntryTableModel::DoneColumn, 56);
    entryTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    entryTable->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(&model.selection(), &EntrySelection::selectedEntriesChanged, this, &EntryPanel::showSelectedEntry);
    connect(entryField, &QTextEdit::textChanged, this, &EntryPanel::editorTextChanged);
    // Undo and redo in the editor are the document's: typing is a step of its undo stack like every
    // other edit, and one history serves the editor, the table and the menus.
    entryField->setUndoRedoEnabled(false);
    entryField->installEventFilter(this);
    // The entry's own notification redraws its row; an edit of its text has none.
    connect(this, &EntryPanel::translationEdited, this, [this] { m_model.entryChanged(selectedEntry()); });
    showSelectedEntry();
}

void EntryPanel::showSelectedEntry()
{
    if (!m_entryField || !m_basewordField)
        return;
    const LocEntry *entry = selectedEntry();
    m_showing = true;
    m_basewordField->setText(entry ? wordText(entry->baseWord()) : QString());
    const QString translation = entry ? wordText(entry->localizedWord()) : QString();
    if (m_entryField->toPlainText() != translation)
        m_entryField->setPlainText(translation);
    m_entryField->setReadOnly(!entry);
    m_editor.setEditable(entry != nullptr);
    m_showing = false;
}

void EntryPanel::replaceTranslation(const QString &text)
{
    LocEntry *entry = selectedEntry();
    if (!entry || !m_editor.isEditable())
        return;
    emit translationReplaced(entry, text);
    showSelectedEntry();
    emit translationEdited(text);
}

void EntryPanel::editorTextChanged()
{
    if (m_showing)
        return;
    LocEntry *entry = selectedEntry();
    if (!entry)
        return;
    const QString text = m_entryField->toPlainText();
    emit translationTyped(entry, text);
    emit translationEdited(text);
}

bool EntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the editor also sends events while it is being destroyed.
    if (event->type() == QEvent::ShortcutOverride && watched == m_entryField) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // Left to the window's Undo and Redo.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void EntryPanel::focusTranslationEditor(bool selectAll)
{
    if (!m_entryField)
        return;
    m_entryField->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        m_entryField->selectAll();
}

} // namespace qm
