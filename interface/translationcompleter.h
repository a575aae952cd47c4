#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QCompleter;
class QStringListModel;
class QTextEdit;

namespace qm {

// The completion popup of the translation editor: the completion keys (Escape, F5) offer the
// candidates for the editor's whole text, and the one chosen replaces the whole text (the
// candidates complete the translation, not the word being typed): through `replaceWhole` where the
// owner of the text makes that a step of its own, else in the editor.
class TranslationCompleter : public QObject {
    Q_OBJECT
public:
    using Candidates = std::function<QStringList(const QString &editorText)>;
    using Replacement = std::function<void(const QString &text)>;

    // A child of the editor; `candidates` is asked at each completion key.
    TranslationCompleter(QTextEdit *editor, Candidates candidates, Replacement replaceWhole = {});

    QCompleter *completer() const { return m_completer; }
    // Shows the candidates for the editor's text; false, showing nothing, when there are none.
    bool complete();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void insertCompletion(const QString &value);

    QTextEdit *m_editor;
    Candidates m_candidates;
    Replacement m_replaceWhole;
    QStringListModel *m_model;
    QCompleter *m_completer;
};

} // namespace qm
