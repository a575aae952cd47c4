#include "interface/pretranslateaction.h"

#include "document/mydocument.h"
#include "document/pretranslate.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace qm {

PretranslateAction::PretranslateAction(QMainWindow *window, MyDocument &document, UserInterface &dialogs, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_dialogs(dialogs)
{
    // The window owns the action, so it may be destroyed before this object; that is why it is
    // held weakly.
    m_action = new QAction(localizedString(u"Pre-translate"_s), window);
    m_action->setObjectName(u"actionPretranslate"_s);
    if (auto *menu = window->findChild<QMenu *>(u"menuDictionary"_s))
        menu->addAction(m_action);
    else
        window->addAction(m_action);
    connect(m_action, &QAction::triggered, this, &PretranslateAction::pretranslate);
}

void PretranslateAction::pretranslate()
{
    const Result<PretranslationSummary> done = qm::pretranslate(m_document, defaultPretranslationScore, &m_dialogs);
    AlertRequest report(Question::ReportPretranslation);
    report.defaultButton = localizedString(u"OK"_s);
    report.sheet = true;
    if (done) {
        report.title = localizedString(u"Pre-translation finished"_s);
        report.message = done->text();
    } else {
        report.title = localizedString(u"The dictionary could not be read."_s);
        report.message = done.failure().text;
    }
    m_dialogs.runAlert(report);
}

} // namespace qm
