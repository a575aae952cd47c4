/*
 * Finds the source files that a path on the command line stands for, and runs a project's export
 * with no person to answer its questions. sourcesToAdd turns a file or an application bundle into
 * a list that its caller reads and adds. runProjectExport selects the files, refuses early what it
 * can, and then lets qm::Exporter work against a scripted interface whose answers were set from
 * the options beforehand. Afterwards it reads that script back, because questions left unanswered
 * and alerts shown there supply part of the messages and of the exit code.
 */
#include "app/cli/projectflows.h"
#include "app/cli/clidefaults.h"

#include "app/cli/checkcommand.h"
#include "app/cli/cliformatenvironment.h"
#include "document/addfiles.h"
#include "document/bundletypes.h"
#include "document/exportcheck.h"
#include "document/exporter.h"
#include "document/mydocument.h"
#include "document/userinterface.h"
#include "engine/interfacetool.h"
#include "engine/locfile.h"
#include "platform/userdefaults.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qmcli {

namespace {

// The export's words: FILE, --to PATH, --all, --file NAME (repeatable), --yes, --force.
struct ExportArguments {
    // An empty to means that --to was not given, and empty names mean the whole project. Leaving
    // out both --all and --file therefore exports the same files as --all.
    QString project;
    QString to;
    QStringList names;
    bool all = false;
    bool yes = false;
    bool force = false; // export translations that would break the localized program
};

// Each --file adds a name, while a second --to replaces the first. On failure the result is empty
// and problem holds the reason.
std::optional<ExportArguments> parseExportArguments(const QStringList &words, QString &problem)
{
    ExportArguments parsed;
    QStringList positional;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (word == u"--to" || word == u"--file") {
            if (i + 1 >= words.size()) {
                problem = word + u" needs a value"_s;
                return std::nullopt;
            }
            if (word == u"--to")
                parsed.to = words.at(++i);
            else
                parsed.names.append(words.at(++i));
        } else if (word == u"--all") {
            parsed.all = true;
        } else if (word == u"--yes") {
            parsed.yes = true;
        } else if (word == u"--force") {
            parsed.force = true;
        } else if (word.startsWith(u"--")) {
            problem = u"unknown option "_s + word;
            return std::nullopt;
        } else {
            positional.append(word);
        }
    }
    // If both are wrong, the project file is the one asked for. An empty value after --to counts
    // as missing.
    if (positional.size() != 1 || parsed.to.isEmpty()) {
        problem = positional.size() != 1 ? u"give one project file"_s : u"give --to"_s;
        return std::nullopt;
    }
    // The two contradict each other, and without this check the names would quietly win.
    if (parsed.all && !parsed.names.isEmpty()) {
        problem = u"give --all or --file, not both"_s;
        return std::nullopt;
    }
    parsed.project = positional.front();
    return parsed;
}

// The files named on the command line (by file name or by path), in the project's order.
std::optional<QList<const qm::LocFile *>> filesToExport(const qm::MyDocument &document, const QStringList &names,
                                                        QString &problem)
{
    // Going through the document and not through the names gives the project's order and takes a
    // file once even if it is named twice. A file name shared by two folders selects both files.
    // The pointers belong to the document, which must outlive the list.
    QList<const qm::LocFile *> files;
    for (const std::unique_ptr<qm::LocFile> &file : document.files()) {
        if (names.isEmpty() || names.contains(file->fileName()) || names.contains(file->path()))
            files.append(file.get());
    }
    // A second pass, since the first cannot notice a name that matched nothing. One misspelled
    // name fails the whole request instead of exporting the rest without it.
    for (const QString &name : names) {
        const bool found = std::any_of(files.cbegin(), files.cend(), [&name](const qm::LocFile *file) {
            return file->fileName() == name || file->path() == name;
        });
        if (!found) {
            problem = name + u": no such file in the project"_s;
            return std::nullopt;
        }
    }
    return files;
}

// The export's questions answered by the options: --to chooses the folder, --yes writes into a
// language folder the bundle already has, --force exports translations with errors.
qm::ScriptedUserInterface exportAnswers(const ExportArguments &arguments, const QString &to)
{
    // Questions given no answer here are not decided silently: they turn up in unanswered() after
    // the run, and runProjectExport reports the first of them.
    qm::ScriptedUserInterface script;
    script.answer(qm::Question::ChooseExportFolder, to);
    if (arguments.yes)
        script.answer(qm::Question::ConfirmOverwriteLanguageFolder, qm::AlertRequest::DefaultReturn);
    if (arguments.force)
        script.answer(qm::Question::ConfirmExportWithErrors, qm::AlertRequest::AlternateReturn); // "Export Anyway"
    // A localized file that could not be read is kept unless forced: the export would put the base
    // language in its place.
    script.answer(qm::Question::ConfirmReplaceUnreadableFiles,
                  arguments.force ? qm::AlertRequest::AlternateReturn : qm::AlertRequest::DefaultReturn);
    return script;
}

// The hint for the end of the message about an unanswered question. Questions that no option
// settles give an empty text, so the message simply stops there.
QString optionAnswering(qm::Question question)
{
    switch (question) {
    case qm::Question::ConfirmOverwriteLanguageFolder: return u"; give --yes to write into that folder"_s;
    case qm::Question::ConfirmExportWithErrors: return u"; give --force to export them anyway"_s;
    default: return {};
    }
}

// What the question said: the alert's message or the panel's.
QString askedText(const qm::ScriptedUserInterface &script, qm::Question question)
{
    // A request is either an alert or a file panel, so both kinds are tried. The first one that
    // asked this question supplies the text; if none did, the text is empty.
    for (const qm::ScriptedUserInterface::Request &request : script.requests()) {
        if (const auto *alert = std::get_if<qm::AlertRequest>(&request); alert && alert->question == question)
            return alert->message;
        if (const auto *panel = std::get_if<qm::OpenPanelRequest>(&request); panel && panel->question == question)
            return panel->message;
    }
    return {};
}

} // namespace

// An empty result means failure, with the reason in problem. The list skipped is added to and not
// cleared, so a caller can gather it over several sources.
std::optional<QList<SourceToAdd>> sourcesToAdd(qm::MyDocument &document, const QString &source,
                                               const QString &previous, QString &problem,
                                               QList<qm::SkippedResource> &skipped)
{
    // The project outlives the working folder.
    const QString full = QFileInfo(source).absoluteFilePath();
    const QStringList bundleTypes = qm::bundleTypesResource();
    // A folder counts as a bundle by its suffix alone. Other folders fall through to the check for
    // interface files below.
    if (QFileInfo(source).isDir() && bundleTypes.contains(QFileInfo(source).suffix())) {
        // The adder wants an interface to ask through; this one holds no answers.
        qm::ScriptedUserInterface nobody;
        qm::FileAdder adder(document, nobody, bundleTypes);
        // An empty text means that no earlier bundle was given, which the adder is told by nullopt
        // and not by a path.
        const qm::Word previousBundle = previous.isEmpty() ? std::nullopt : qm::Word(QFileInfo(previous).absoluteFilePath());
        const qm::BundleContents contents = adder.bundleSources(full, previousBundle);
        // Taken over before the check for sources, so that the caller can show what was left out
        // even when nothing remains.
        skipped += contents.skipped;
        if (contents.sources.isEmpty()) {
            problem = source + u": the bundle has no source in a folder of the base language or in Base.lproj"_s;
            return std::nullopt;
        }
        QList<SourceToAdd> sources;
        for (const qm::BundleSource &one : contents.sources)
            sources.append({one.path, qm::wordText(one.previous), one.bundleName});
        return sources;
    }
    // An interface file may be a folder (a .nib: designable.nib beside the compiled keyedobjects.nib).
    if (!QFileInfo(source).isFile() && !(QFileInfo(source).isDir() && qm::isInterfaceFilePath(full))) {
        problem = source + u": neither a file nor an application bundle"_s;
        return std::nullopt;
    }
    // The bundle name stays empty for a single file, and the caller then prints no heading for it.
    return QList<SourceToAdd>{{full, previousVersionFor(full, previous), {}}};
}

int runProjectExport(CommandContext &context)
{
    QString problem;
    const std::optional<ExportArguments> arguments = parseExportArguments(context.arguments, problem);
    if (!arguments)
        return usageError(context, problem);
    // Stands here for the whole function because the file pointers chosen below point into it.
    qm::MyDocument document(userDefaults());
    document.setFormatEnvironment(formatEnvironmentFromDefaults());
    if (const qm::Status read = document.readFromFile(arguments->project); !read) {
        context.err << "quillmere-cli project: " << read.failure().describe() << '\n';
        return 1;
    }
    const std::optional<QList<const qm::LocFile *>> files = filesToExport(document, arguments->names, problem);
    if (!files) {
        context.err << "quillmere-cli project: " << problem << '\n';
        return 1;
    }
    // A name without a match has already failed above, so an empty list means that the project
    // itself has no files.
    if (files->isEmpty()) {
        context.err << "quillmere-cli project: the project has no files; nothing was written\n";
        return 1;
    }
    // The folder goes on as a full path, while the error message repeats the words as they were
    // typed.
    const QString to = QFileInfo(arguments->to).absoluteFilePath();
    if (!QFileInfo(to).isDir()) {
        context.err << "quillmere-cli project: " << arguments->to << ": not a folder or bundle\n";
        return 1;
    }
    // A release build must not ship translations that crash the program: refuse unless forced.
    const qsizetype entriesWithErrors = qm::entriesWithErrors(*files);
    // Comes before the exporter exists, so a refusal leaves the target folder untouched. The count
    // is passed on to the exporter, which therefore need not be given the problems again.
    if (!arguments->force && entriesWithErrors > 0) {
        printProblems(*files, context.err);
        context.err << "quillmere-cli project: the files hold translations with errors; nothing was written. "
                       "Give --force to export them anyway.\n";
        return 1;
    }
    // Filled before the run and declared before the exporter, which works with it until the end.
    qm::ScriptedUserInterface script = exportAnswers(*arguments, to);
    qm::Exporter exporter(document, script);
    const qm::ExportReport report = exporter.makeLocalizedFiles(*files, entriesWithErrors);
    // Does not return yet: an unanswered question need not have stopped the whole export, so the
    // report still has to be read.
    if (!script.unanswered().isEmpty()) {
        const qm::Question question = script.unanswered().constFirst();
        context.err << "quillmere-cli project: no option answers the question " << qm::questionName(question) << " ("
                    << askedText(script, question) << ")" << optionAnswering(question) << '\n';
    }
    // Without a folder there is nothing to count or list, and the reason, if a question was the
    // cause, was printed just above.
    if (!report.folder) {
        context.err << "quillmere-cli project: nothing was written\n";
        return 1;
    }
    context.out << "Exported " << report.written << " of " << files->size() << " files into " << *report.folder << '\n';
    for (const qm::Failure &failure : report.failures)
        context.err << "quillmere-cli project: " << failure.describe() << '\n';
    // These alerts only inform and need no option, so their messages are passed on as they are.
    for (const qm::Question notice : {qm::Question::ReportDictionarySetAside, qm::Question::ReportToolMessages})
        for (const qm::AlertRequest &alert : script.alerts(notice))
            context.err << "quillmere-cli project: " << alert.message << '\n';
    // Without --force the answer was to keep those files, so the user learns here how to have them
    // replaced.
    if (!arguments->force && !script.alerts(qm::Question::ConfirmReplaceUnreadableFiles).isEmpty())
        context.err << "quillmere-cli project: give --force to replace the localized files that could not be read\n";
    if (report.dictionaryWrittenTo)
        context.out << "Dictionary: " << *report.dictionaryWrittenTo << '\n';
    // One failure or one unanswered question is enough for 1, even when other files were written,
    // so a script that calls this can notice a partial export.
    return report.failures.isEmpty() && script.unanswered().isEmpty() ? 0 : 1;
}

} // namespace qmcli
