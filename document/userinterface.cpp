#include "document/userinterface.h"

namespace qm {

QStringList ScriptedUserInterface::revealedPaths() const
{
    QStringList paths;
    for (const Reveal &reveal : requestsOf<Reveal>())
        paths.append(reveal.path);
    return paths;
}

QStringList ScriptedUserInterface::openedPaths() const
{
    QStringList paths;
    for (const Open &open : requestsOf<Open>())
        paths.append(open.path);
    return paths;
}

std::optional<QStringList> ScriptedUserInterface::runOpenPanel(const OpenPanelRequest &request)
{
    m_requests.append(request);
    if (m_panelAnswers.isEmpty())
        return std::nullopt;
    return m_panelAnswers.takeFirst();
}

int ScriptedUserInterface::runAlert(const AlertRequest &request)
{
    m_requests.append(request);
    if (!m_alertAnswers.isEmpty())
        return m_alertAnswers.takeFirst();
    return m_defaultAlertAnswer.value_or(AlertRequest::AlternateReturn);
}

} // namespace qm
