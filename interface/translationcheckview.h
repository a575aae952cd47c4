#pragma once

#include "document/problemfilter.h"

#include <QAction>
#include <QLabel>
#include <QObject>
#include <QPointer>

class QMainWindow;
class QTextEdit;

namespace qm {

class EntryPanel;
class WindowActions;

// The checks of translations in a document window: the entry table's symbols, the menu switch
// "actionShowProblemsOnly" in the View menu, and under the translation editor the problems of the
// selected entry, kept current as the translator types.
class TranslationCheckView : public QObject {
    Q_OBJECT
public:
    TranslationCheckView(QMainWindow *window, EntryPanel &entryPanel, QTextEdit *entryField, WindowActions &actions,
                         QObject *parent = nullptr);

    ProblemFilter &filter() { return m_filter; }
    QAction *showProblemsOnlyAction() const { return m_switch; }
    QLabel *problemsLabel() const { return m_label; }

private:
    void showSelectedProblems();

    EntryPanel &m_entryPanel;
    ProblemFilter m_filter;
    QPointer<QAction> m_switch;
    QPointer<QLabel> m_label;
};

} // namespace qm
