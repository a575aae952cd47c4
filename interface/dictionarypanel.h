#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QTableView;

namespace qm {

class DictController;
class DictEntryTableModel;

// The dictionary panel of a document window: a search field over the table of the dictionary's
// pairs. It is fed by its slots (the document's dictionary path, selection and text changes in the
// window) and answers by its signal; it holds nothing of the window.
class DictionaryPanel : public QWidget {
    Q_OBJECT
public:
    explicit DictionaryPanel(QWidget *parent = nullptr);
    ~DictionaryPanel() override;

    DictController *controller() const { return m_controller; }
    QLineEdit *searchField() const { return m_searchField; }
    QTableView *table() const { return m_table; }

    // The completion candidates for the translation editor's whole text.
    QStringList completions(const QString &editorText) const;

    // The dictionary file of the document's language pair; loaded at once.
    void setPath(const QString &path);
    // A text view or field of the window changed its selection; `watched` is whether the window's
    // focus is in that view, the base-word field or the translation editor.
    void lookupDictionaryWithSelection(const QString &selectedText, bool watched);
    // The translation editor's text changed.
    void lookupDictionaryWithText(const QString &editorText);
    // Whether the translation editor takes text: a double click does nothing while it does not.
    void setTranslationEditable(bool editable) { m_translationEditable = editable; }

    // The double click: the first selected pair's translation, if the editor is editable.
    void chooseTableRow();

signals:
    // The receiver makes the coming change undoable, then replaces the editor's whole text with
    // `value` (setAllTextToUndoManager(), then setString() of its TextDocumentEditor).
    void translationChosen(const QString &value);

private:
    // Look-ups come with every keystroke and selection change: the last one asked for runs once
    // they pause.
    void deferLookup(std::function<void()> lookup);
    void runLookup();

    DictController *m_controller;
    DictEntryTableModel *m_model;
    QLineEdit *m_searchField;
    QTableView *m_table;
    bool m_translationEditable = true;
    QTimer m_lookupTimer;
    std::function<void()> m_pendingLookup;
};

} // namespace qm
