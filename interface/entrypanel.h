#pragma once

#include "document/entrytablemodel.h"
#include "interface/texthelpers.h"

#include <QObject>
#include <QPointer>
#include <QLineEdit>
#include <QTableView>
#include <QTextEdit>

namespace qm {

class DictController;
class LocEntry;

// The entry side of a document window: the table view of the entry table model, the base-word field
// and the translation editor, which show the model's selection. Typing in the editor, and a whole
// translation put in (from the dictionary, a suggestion, a completion, the base text), hand the
// selected entry and the text to the owner of the entries (the document, which makes each an undoable
// edit: one history for the editor, the table and the menus) and report the change; the editor
// offers itself to the dictionary panel.
class EntryPanel : public QObject {
    Q_OBJECT
public:
    EntryPanel(QTableView *entryTable, QLineEdit *basewordField, QTextEdit *entryField, EntryTableModel &model,
               QObject *parent = nullptr);

    EntryTableModel &model() { return m_model; }
    TranslationEditor &translationEditor() { return m_editor; }
    // The single selected entry, or none.
    LocEntry *selectedEntry() const { return m_model.selection().selectedEntry(); }
    void focusTranslationEditor(bool selectAll);

    // Shows the selected entry's texts again (after an undo or redo changed them).
    void showSelectedEntry();
    // Puts a whole translation into the selected entry, as one step of its own; nothing without one.
    void replaceTranslation(const QString &text);

signals:
    // The translator typed in the editor: the owner of the entries sets the translation.
    void translationTyped(qm::LocEntry *entry, const QString &text);
    // A whole translation was put in: the owner of the entries sets it as a step of its own.
    void translationReplaced(qm::LocEntry *entry, const QString &text);
    // Then, the translation changed (the platform's text-did-change).
    void translationEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void editorTextChanged();

    QPointer<QTableView> m_entryTable;
    QPointer<QLineEdit> m_basewordField;
    QPointer<QTextEdit> m_entryField;
    EntryTableModel &m_model;
    TextDocumentEditor m_editor;
    bool m_showing = false;
};

} // namespace qm
