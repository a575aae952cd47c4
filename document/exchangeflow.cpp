/*
 * Two menu-level flows that carry a document's translations out to an exchange file and back in.
 * Each asks for a path through the user interface, returns quietly when the user cancels, hands
 * the work to the XLIFF reader or writer and turns a failure into an alert. The import needs its
 * steps in order: the chosen path is read into an XLIFF document, and that document is then
 * applied to the open one. Neither flow keeps state between calls.
 */
#include "document/exchangeflow.h"

#include "document/mydocument.h"
#include "document/userinterface.h"
#include "document/xclocfolder.h"
#include "document/xliffexchange.h"
#include "engine/localizedstrings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// A notice with a single button, so the answer carries nothing and is dropped.
void report(UserInterface &userInterface, const QString &title, const QString &message)
{
    AlertRequest request(Question::ReportExchange);
    request.title = title;
    request.message = message;
    request.defaultButton = localizedString(u"OK"_s);
    request.sheet = true;
    (void)userInterface.runAlert(request);
}

} // namespace

void exportForTranslation(MyDocument &document, UserInterface &userInterface)
{
    SavePanelRequest request(Question::ChooseTranslationExport);
    request.title = localizedString(u"Export for Translation"_s);
    // A document titled Notes is offered as "Notes.xliff"; an untitled one takes the product's
    // name, so the suggestion isn't a bare extension.
    request.suggestedPath = (document.title().isEmpty() ? MyDocument::productName() : document.title()) + u".xliff"_s;
    request.fileTypeName = u"XLIFF"_s;
    request.extension = u"xliff"_s;
    const std::optional<QString> path = userInterface.runSavePanel(request);
    if (!path)
        return;
    const Status written = writeExchangeFile(document, *path, QCoreApplication::applicationVersion());
    // Success is silent here, unlike the import, which ends with a summary.
    if (!written)
        report(userInterface, localizedString(u"The translations could not be exported"_s), written.failure().describe());
}

void importTranslations(MyDocument &document, UserInterface &userInterface)
{
    OpenPanelRequest request(Question::ChooseTranslationsToImport);
    request.title = localizedString(u"Import Translations"_s);
    request.allowedExtensions = {u"xliff"_s, u"xlf"_s, u"xcloc"_s};
    request.canChooseDirectories = true; // a localization catalog is a folder
    request.sheet = true;
    const std::optional<QStringList> chosen = userInterface.runOpenPanel(request);
    // The emptiness check must come before front() below, which needs at least one path. Further
    // paths are ignored.
    if (!chosen || chosen->isEmpty())
        return;
    // Two steps, reading then applying; the import is one whole undo step and never stops halfway.
    userInterface.beginProgress(localizedString(u"Importing translations"_s), 2, false);
    const Result<XliffDocument> xliff = readXliffAtPath(chosen->front());
    userInterface.advanceProgress(1);
    // A failed read is passed on as the failure of the summary, so applying is skipped, the
    // progress still runs to its end, and one check below covers both steps.
    const Result<XliffImportSummary> summary =
        xliff ? importXliff(document, *xliff) : Result<XliffImportSummary>(xliff.failure());
    userInterface.advanceProgress(2);
    userInterface.endProgress();
    if (!summary) {
        report(userInterface, localizedString(u"The translations could not be imported"_s), summary.failure().describe());
        return;
    }
    report(userInterface, localizedString(u"Translations imported"_s), summary->text());
}

} // namespace qm
