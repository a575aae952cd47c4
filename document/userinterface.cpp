/*
 * Gives questions their names and plays the user's part from prepared answers. Each panel, alert
 * or progress request is first appended to one log and then answered by its question; where an
 * answer is needed and none is left, the question is noted as unanswered and the caller gets a
 * fallback. The path and alert queries read that log back without changing it. A progress is one
 * log entry, updated in place from its begin to its end.
 */
#include "document/userinterface.h"

using namespace Qt::StringLiterals;

namespace qm {

// The switch has no default, so a compiler can warn when a new question lacks its case.
QString questionName(Question question)
{
    switch (question) {
    case Question::ChooseFilesToAdd: return u"ChooseFilesToAdd"_s;
    case Question::ChoosePreviousVersion: return u"ChoosePreviousVersion"_s;
    case Question::ChooseInterfaceFile: return u"ChooseInterfaceFile"_s;
    case Question::ChooseTranslationsTable: return u"ChooseTranslationsTable"_s;
    case Question::ChooseOriginalsTable: return u"ChooseOriginalsTable"_s;
    case Question::ChooseExportFolder: return u"ChooseExportFolder"_s;
    case Question::ChooseProjectsToOpen: return u"ChooseProjectsToOpen"_s;
    case Question::ChooseSaveLocation: return u"ChooseSaveLocation"_s;
    case Question::ChooseStringsFilesToImport: return u"ChooseStringsFilesToImport"_s;
    case Question::ChooseApplicationsToImport: return u"ChooseApplicationsToImport"_s;
    case Question::ChooseGlossariesToImport: return u"ChooseGlossariesToImport"_s;
    case Question::ChooseTranslationExport: return u"ChooseTranslationExport"_s;
    case Question::ChooseTranslationsToImport: return u"ChooseTranslationsToImport"_s;
    case Question::ConfirmExportWithErrors: return u"ConfirmExportWithErrors"_s;
    case Question::ConfirmOverwriteLanguageFolder: return u"ConfirmOverwriteLanguageFolder"_s;
    case Question::ConfirmDeleteFiles: return u"ConfirmDeleteFiles"_s;
    case Question::ConfirmOverwriteChangedProject: return u"ConfirmOverwriteChangedProject"_s;
    case Question::ConfirmRevert: return u"ConfirmRevert"_s;
    case Question::ConfirmSaveChanges: return u"ConfirmSaveChanges"_s;
    case Question::ConfirmReplaceUnreadableFiles: return u"ConfirmReplaceUnreadableFiles"_s;
    case Question::OfferRecovery: return u"OfferRecovery"_s;
    case Question::ReportDictionarySetAside: return u"ReportDictionarySetAside"_s;
    case Question::ReportDictionarySaveFailed: return u"ReportDictionarySaveFailed"_s;
    case Question::ReportDictionaryImportProblems: return u"ReportDictionaryImportProblems"_s;
    case Question::ReportOpenFailed: return u"ReportOpenFailed"_s;
    case Question::ReportRestoreFailed: return u"ReportRestoreFailed"_s;
    case Question::ReportSaveFailed: return u"ReportSaveFailed"_s;
    case Question::ReportBackupRestoreFailed: return u"ReportBackupRestoreFailed"_s;
    case Question::ReportPretranslation: return u"ReportPretranslation"_s;
    case Question::ReportExchange: return u"ReportExchange"_s;
    case Question::ReportExport: return u"ReportExport"_s;
    case Question::ConfirmAddWithoutUnreadableTranslations: return u"ConfirmAddWithoutUnreadableTranslations"_s;
    case Question::ConfirmCleanDictionary: return u"ConfirmCleanDictionary"_s;
    case Question::ReportReadProblems: return u"ReportReadProblems"_s;
    case Question::ReportToolMessages: return u"ReportToolMessages"_s;
    }
    // Reached only by a value without a case; 99 would give "question 99".
    return u"question %1"_s.arg(int(question));
}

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

// Alerts are logged before they are answered, so those that fell back to a default reply are found
// here as well.
QList<AlertRequest> ScriptedUserInterface::alerts(Question question) const
{
    QList<AlertRequest> found;
    for (const AlertRequest &alert : alerts()) {
        if (alert.question == question)
            found.append(alert);
    }
    return found;
}

std::optional<QStringList> ScriptedUserInterface::runOpenPanel(const OpenPanelRequest &request)
{
    m_requests.append(request);
    const auto answers = m_panelAnswers.find(request.question);
    // An answer list that has been used up counts the same as one never prepared: with two answers
    // queued, the third panel for that question is noted as unanswered.
    if (answers == m_panelAnswers.end() || answers->second.isEmpty()) {
        m_unanswered.append(request.question);
        return std::nullopt;
    }
    // Taking the answer out of the list makes each one serve a single panel, in the order they
    // were queued.
    return answers->second.takeFirst();
}

// Save panels draw on the same lists as open panels, so an answer is a list of paths here too, of
// which only the first is used.
std::optional<QString> ScriptedUserInterface::runSavePanel(const SavePanelRequest &request)
{
    m_requests.append(request);
    const auto answers = m_panelAnswers.find(request.question);
    if (answers == m_panelAnswers.end() || answers->second.isEmpty()) {
        m_unanswered.append(request.question);
        return std::nullopt;
    }
    const std::optional<QStringList> paths = answers->second.takeFirst();
    // An answer without a path acts as a cancelled panel. It was prepared, so unlike a missing
    // answer it is not noted as unanswered.
    if (!paths || paths->isEmpty())
        return std::nullopt;
    return paths->first();
}

int ScriptedUserInterface::runAlert(const AlertRequest &request)
{
    m_requests.append(request);
    // With one button there is nothing to choose, so the alert neither uses up a queued answer nor
    // counts as unanswered.
    if (request.alternateButton.isEmpty() && request.otherButton.isEmpty())
        return AlertRequest::DefaultReturn;
    // Queued answers go before the standing one and are used once. With one queued and one
    // standing, the first alert takes the queued answer and later ones the standing answer, which
    // stays in place.
    if (const auto answers = m_alertAnswers.find(request.question);
        answers != m_alertAnswers.end() && !answers->second.isEmpty())
        return answers->second.takeFirst();
    if (const auto standing = m_standingAlertAnswers.find(request.question); standing != m_standingAlertAnswers.end())
        return standing->second;
    m_unanswered.append(request.question);
    return AlertRequest::AlternateReturn;
}

void ScriptedUserInterface::beginProgress(const QString &title, qsizetype steps, bool cancellable)
{
    // The size before the append is the position of the new entry. A position stays right when
    // later requests make the list grow, where a pointer or reference might not.
    m_progressAt = m_requests.size();
    m_requests.append(Progress{title, steps, cancellable, 0, false});
}

bool ScriptedUserInterface::advanceProgress(qsizetype done)
{
    // Without a running progress there is nothing to update, and the caller is told to go on.
    if (m_progressAt < 0)
        return true;
    Progress &running = std::get<Progress>(m_requests[m_progressAt]);
    // Stored before the decision below, so the log also shows how far a cancelled run had come.
    running.done = done;
    // The limit is inclusive and is checked only when the caller reports. With a limit of 300 and
    // reports at 256 and 512, the first goes on and the second cancels.
    if (!running.cancellable || !m_cancelAfter || done < *m_cancelAfter)
        return true;
    // The limit works once; a later progress runs through unless a new one is set.
    m_cancelAfter.reset();
    return false;
}

void ScriptedUserInterface::endProgress()
{
    // Guarded so that an end without a begin, or a second end, leaves the log as it is.
    if (m_progressAt >= 0)
        std::get<Progress>(m_requests[m_progressAt]).ended = true;
    m_progressAt = -1;
}

} // namespace qm
