/*
 * Takes the store's recoverable records one by one, builds an alert for each and acts on the
 * answer before asking about the next. Restoring goes through the document controller, discarding
 * through the store, and the resulting windows are collected for the caller.
 */
#include "interface/recoveryoffer.h"

#include "document/recoverystore.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"
#include "interface/documentcontroller.h"

#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

QString shownName(const RecoveryRecord &record)
{
    // A path shows as its last part, so "/home/work/menu.strings" reads "menu.strings". The title
    // counts only for a record without a file name.
    if (!record.fileName.isEmpty())
        return QFileInfo(record.fileName).fileName();
    return record.title.isEmpty() ? localizedString(u"Untitled"_s) : record.title;
}

AlertRequest offerFor(const RecoveryRecord &record)
{
    AlertRequest request(Question::OfferRecovery);
    request.title = localizedString(u"Quillmere ended before the changes to “%@” were saved."_s);
    request.title.replace(u"%@"_s, shownName(record));
    request.message = localizedString(u"They were last saved automatically on %@. Do you want to restore them?"_s);
    // The saved time is turned into local time first, so that the user reads it by their own
    // clock.
    request.message.replace(u"%@"_s, QLocale().toString(record.savedAt.toLocalTime(), QLocale::LongFormat));
    request.defaultButton = localizedString(u"Restore"_s);
    // Escape answers the alternate button: it must lose nothing.
    request.alternateButton = localizedString(u"Decide Later"_s);
    request.otherButton = localizedString(u"Discard"_s);
    return request;
}

} // namespace

QList<DocumentWindow *> offerRecoveredDocuments(const RecoveryStore &store, DocumentController &documents,
                                                UserInterface &userInterface)
{
    QList<DocumentWindow *> restored;
    for (const RecoveryRecord &record : store.recoverableFiles()) {
        switch (userInterface.runAlert(offerFor(record))) {
        case AlertRequest::DefaultReturn:
            // A restore that gives no window adds nothing, so the result can be shorter than the
            // number of "Restore" answers.
            if (DocumentWindow *window = documents.restoreDocument(record))
                restored.append(window);
            break;
        case AlertRequest::OtherReturn:
            (void)RecoveryStore::discard(record);
            break;
        // Any other answer, "Decide Later" included, leaves the record untouched in the store.
        default:
            break;
        }
    }
    return restored;
}

} // namespace qm
