/*
 * Turns the scripting options of a start into a StartupScript and later plays them on a document
 * window. Reading shortens the caller's list, so what is left can be checked for unknown options
 * and then opened as files. The recovery answer is not used when the script is applied: main gives
 * it to the offer of recovered documents, which comes earlier.
 */
#include "app/desktop/startupscript.h"

#include "document/mydocument.h"
#include "document/userinterface.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/documentwindow.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Takes the first occurrence of the option with the word after it, whatever that word is; a second
// occurrence stays in the list. Gives nothing, and leaves the list alone, when the option is
// absent or last.
std::optional<QString> takeOptionValue(QStringList &arguments, const QString &option)
{
    const qsizetype at = arguments.indexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    const QString value = arguments.at(at + 1);
    arguments.remove(at, 2);
    return value;
}

} // namespace

StartupScript StartupScript::takeFrom(QStringList &arguments)
{
    StartupScript script;
    if (const std::optional<QString> answer = takeOptionValue(arguments, u"--recovery"_s)) {
        if (*answer == u"restore")
            script.recoveryAnswer = AlertRequest::DefaultReturn;
        else if (*answer == u"discard")
            script.recoveryAnswer = AlertRequest::OtherReturn;
        else
            script.recoveryAnswer = AlertRequest::AlternateReturn;
    }
    script.title = takeOptionValue(arguments, u"--set-title"_s);
    script.doneKey = takeOptionValue(arguments, u"--mark-done"_s);
    return script;
}

void StartupScript::applyTo(DocumentWindow &window) const
{
    if (title) {
        window.document().setTitle(*title);
        window.document().updateChangeCount(MyDocument::ChangeKind::Done);
    }
    if (doneKey) {
        // Matches are gathered from all the document's files first, so that they are marked in a
        // single call.
        QList<LocEntry *> entries;
        for (const std::unique_ptr<LocFile> &file : window.document().files()) {
            for (LocEntry *entry : file->allEntries()) {
                if (entry->lookUpKey() == *doneKey)
                    entries.append(entry);
            }
        }
        window.document().setEntriesDone(entries, true);
    }
}

} // namespace qm
