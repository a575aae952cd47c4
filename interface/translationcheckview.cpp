/*
 * Adds a checkable action that mirrors the problem filter, and a label that shows the selected
 * entry's problems under the translation editor. Selection changes and edits in the entry panel
 * both lead to showSelectedProblems(), which sets the label's text, colour and visibility
 * together. No problem state is kept here, so the label shows what the panel's model reports at
 * that moment.
 */
#include "interface/translationcheckview.h"

#include "document/entryproblemcache.h"
#include "document/windowactions.h"
#include "engine/localizedstrings.h"
#include "interface/entrypanel.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace qm {

TranslationCheckView::TranslationCheckView(QMainWindow *window, EntryPanel &entryPanel, QTextEdit *entryField,
                                           WindowActions &actions, QObject *parent)
    : QObject(parent)
    , m_entryPanel(entryPanel)
    , m_filter(actions)
{
    m_switch = new QAction(localizedString(u"Show Only Entries with Problems"_s), window);
    m_switch->setObjectName(u"actionShowProblemsOnly"_s);
    m_switch->setCheckable(true);
    if (auto *menu = window->findChild<QMenu *>(u"menuView"_s))
        menu->addAction(m_switch);
    else
        window->addAction(m_switch);
    connect(m_switch, &QAction::toggled, &m_filter, &ProblemFilter::setEnabled);
    // The loop between action and filter ends by itself: setChecked() with the state the action
    // already has emits no toggled().
    connect(&m_filter, &ProblemFilter::enabledChanged, m_switch, &QAction::setChecked);

    m_label = new QLabel(entryField->parentWidget());
    m_label->setObjectName(u"translationProblemsLabel"_s);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->hide();
    // rowCount() is one past the last row, so the label gets a new row at the bottom, in the field
    // column.
    if (auto *form = qobject_cast<QFormLayout *>(entryField->parentWidget()->layout()))
        form->setWidget(form->rowCount(), QFormLayout::FieldRole, m_label);

    connect(&entryPanel.model().selection(), &EntrySelection::selectedEntriesChanged, this,
            &TranslationCheckView::showSelectedProblems);
    connect(&entryPanel, &EntryPanel::translationEdited, this, &TranslationCheckView::showSelectedProblems);
    showSelectedProblems();
}

void TranslationCheckView::showSelectedProblems()
{
    // The label is a child of the editor's parent, which may be destroyed before this object; the
    // QPointer is then null.
    if (!m_label)
        return;
    const LocEntry *entry = m_entryPanel.selectedEntry();
    const QList<TranslationProblem> &problems = m_entryPanel.model().problemsOf(entry);
    m_label->setText(problemMessages(problems));
    const EntryTableModel::ProblemLevel level =
        entry ? m_entryPanel.model().problemLevel(entry) : EntryTableModel::ProblemLevel::None;
    m_label->setStyleSheet(level == EntryTableModel::ProblemLevel::Error     ? u"color: #c00000;"_s
                           : level == EntryTableModel::ProblemLevel::Warning ? u"color: #a05a00;"_s
                                                                             : u"color: #707070;"_s);
    m_label->setVisible(!problems.isEmpty());
}

} // namespace qm
