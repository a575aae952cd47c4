/*
 * Carries out the project subcommands, which make, show, fill and exchange a project file.
 * runProjectCommand looks up the first word in a table and calls that row's function with the
 * remaining words and a usage text of its own. The functions here check their words before they
 * open the project, work on the document in memory and save as the last step, so a failure on the
 * way leaves the file on disk as it was. Errors go to the error stream with exit code 1, wrong
 * usage goes through usageError, and the same table feeds projectForms.
 */
#include "app/cli/projectcommand.h"
#include "app/cli/clidefaults.h"

#include "app/cli/checkcommand.h"
#include "app/cli/cliformatenvironment.h"
#include "app/cli/projectflows.h"
#include "app/cli/sourcereport.h"
#include "document/languagetable.h"
#include "document/mydocument.h"
#include "document/pretranslate.h"
#include "document/xclocfolder.h"
#include "document/xliffexchange.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <future>

using namespace Qt::StringLiterals;

namespace qmcli {

namespace {

// A row of the table: the word to match exactly, the command line to show on wrong usage, and the
// function, which gets the words after the subcommand.
struct Subcommand {
    QString name;
    QString usage; // after "project "
    int (*run)(CommandContext &context);
};

// The words after the subcommand: --name VALUE options and the rest in order.
struct Arguments {
    // The keys of options and the members of flags keep their dashes, as in --min. A repeated
    // option keeps its last value.
    QStringList positional;
    QHash<QString, QString> options;
    QSet<QString> flags;
};

// Sorts the words by the two lists the caller accepts. With --min as a value option, the words
// p.qm --min 80 give the positional p.qm and the option --min with 80. On failure the result is
// empty and problem says why; on success problem is not touched.
std::optional<Arguments> parseArguments(const QStringList &words, const QStringList &valueOptions,
                                        const QStringList &flagOptions, QString &problem)
{
    Arguments parsed;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (valueOptions.contains(word)) {
            if (i + 1 >= words.size()) {
                problem = word + u" needs a value"_s;
                return std::nullopt;
            }
            // The next word is taken as it is, even if it begins with dashes, so --title --json
            // gives the title --json. Moving i past it keeps it from being read again as a word of
            // its own.
            parsed.options.insert(word, words.at(++i));
        } else if (flagOptions.contains(word)) {
            parsed.flags.insert(word);
        } else if (word.startsWith(u"--")) {
            problem = u"unknown option "_s + word;
            return std::nullopt;
        } else {
            parsed.positional.append(word);
        }
    }
    return parsed;
}

// Prints nothing and leaves the failure to the caller: runImportXliff needs it that way to choose
// which of two failures it reports. The format environment is set first so that it is in place
// while the file is read.
qm::Result<std::unique_ptr<qm::MyDocument>> readProject(const QString &path)
{
    auto document = std::make_unique<qm::MyDocument>(userDefaults());
    document->setFormatEnvironment(formatEnvironmentFromDefaults());
    if (const qm::Status read = document->readFromFile(path); !read)
        return read.failure();
    return document;
}

// A null result means the failure has already been printed, so callers just return 1.
std::unique_ptr<qm::MyDocument> openProject(CommandContext &context, const QString &path)
{
    qm::Result<std::unique_ptr<qm::MyDocument>> document = readProject(path);
    if (!document) {
        context.err << "quillmere-cli project: " << document.failure().describe() << '\n';
        return nullptr;
    }
    return std::move(*document);
}

// Returns the exit code, so a subcommand can end with this call. It belongs after all changes,
// because whatever is in the document at this moment reaches the disk.
int saveProject(CommandContext &context, qm::MyDocument &document, const QString &path)
{
    const qm::Status saved = document.writeToFile(path);
    if (!saved) {
        context.err << "quillmere-cli project: " << saved.failure().describe() << '\n';
        return 1;
    }
    return 0;
}

// Shows the number even when the table has no name for it, so that an unknown language still can
// be told from one that was not set: 999 (not in the Language table) against (none).
QString languageText(std::optional<qint64> language)
{
    if (!language)
        return u"(none)"_s;
    const qm::Word name = qm::languageField(qm::languageDictionary(), language, u"name"_s);
    return QString::number(*language) + u' ' + (name ? *name : u"(not in the Language table)"_s);
}

// Creates a project without files. The title may be left out, but both languages are required.
int runNew(CommandContext &context)
{
    QString problem;
    const std::optional<Arguments> arguments =
        parseArguments(context.arguments, {u"--title"_s, u"--base"_s, u"--target"_s}, {}, problem);
    if (!arguments)
        return usageError(context, problem);
    if (arguments->positional.size() != 1 || !arguments->options.contains(u"--base"_s)
        || !arguments->options.contains(u"--target"_s))
        return usageError(context);
    const QString path = arguments->positional.front();
    // An existing file of any kind stops the command, as saving would replace it.
    if (QFileInfo::exists(path)) {
        context.err << "quillmere-cli project: " << path << ": already exists; nothing was written\n";
        return 1;
    }
    // Comes before the language lookup so that Base gets this explanation rather than the short
    // message for an unknown language. Case does not matter, so base and BASE.LPROJ are caught
    // too.
    for (const QString &option : {u"--base"_s, u"--target"_s}) {
        const QString language = arguments->options.value(option);
        if (language.compare(u"Base"_s, Qt::CaseInsensitive) == 0 || language.compare(u"Base.lproj"_s, Qt::CaseInsensitive) == 0) {
            context.err << "quillmere-cli project: " << option << ' ' << language
                        << ": Base is not a language. Base.lproj holds the interface files of the development "
                           "language; give that language (usually --base English) and add the bundle: its Base "
                           "interface files are translated into the target folder's strings files\n";
            return 2;
        }
    }
    const std::optional<qint64> base = qm::languageNumberForText(arguments->options.value(u"--base"_s));
    const std::optional<qint64> target = qm::languageNumberForText(arguments->options.value(u"--target"_s));
    if (!base || !target) {
        // With a known base the target must be the bad one; if both are unknown, the base is
        // named.
        const QString unknown = arguments->options.value(base ? u"--target"_s : u"--base"_s);
        return usageError(context, u"unknown language \""_s + unknown
                                       + u"\" (give its number, key, name or abbreviation in the Language table)"_s);
    }
    qm::MyDocument document(userDefaults());
    if (arguments->options.contains(u"--title"_s))
        document.setTitle(arguments->options.value(u"--title"_s));
    document.setLocLangFrom(base);
    document.setLocLangTo(target);
    return saveProject(context, document, path);
}

// Prints the project and its files, as lines for people or as one JSON object, and saves nothing.
int runShow(CommandContext &context)
{
    QString problem;
    const std::optional<Arguments> arguments = parseArguments(context.arguments, {}, {u"--json"_s}, problem);
    if (!arguments)
        return usageError(context, problem);
    if (arguments->positional.size() != 1)
        return usageError(context);
    const std::unique_ptr<qm::MyDocument> document = openProject(context, arguments->positional.front());
    if (!document)
        return 1;
    if (arguments->flags.contains(u"--json"_s)) {
        // A JSON number is a double, hence the cast; a language that is not set becomes null
        // instead of a number that could be taken for a real one.
        auto language = [](std::optional<qint64> number) {
            return number ? QJsonValue(double(*number)) : QJsonValue(QJsonValue::Null);
        };
        QJsonArray files;
        for (const std::unique_ptr<qm::LocFile> &file : document->files()) {
            QJsonArray obsolete;
            for (const auto &[key, value] : file->obsoletePairs())
                obsolete.append(QJsonObject{{u"key"_s, key}, {u"translation"_s, value.text()}});
            files.append(QJsonObject{{u"path"_s, file->path()}, {u"status"_s, file->status()}, {u"obsolete"_s, obsolete}});
        }
        // A title that was never set gives null, while an empty one gives an empty text.
        // QJsonObject sorts its keys, so the order written here does not show in the output.
        const QJsonObject project{
            {u"title"_s, document->title().isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(document->title())},
            {u"base"_s, language(document->locLangFrom())},
            {u"target"_s, language(document->locLangTo())},
            {u"files"_s, files}};
        // toJson returns UTF-8 bytes that already end in a line break; they are decoded because
        // the stream takes text.
        context.out << QString::fromUtf8(QJsonDocument(project).toJson(QJsonDocument::Indented));
        return 0;
    }
    context.out << "Title: " << (document->title().isNull() ? u"(none)"_s : document->title()) << '\n'
                << "Base language: " << languageText(document->locLangFrom()) << '\n'
                << "Target language: " << languageText(document->locLangTo()) << '\n'
                << "Files: " << document->files().size() << '\n';
    for (const std::unique_ptr<qm::LocFile> &file : document->files()) {
        context.out << "  " << file->status() << "  " << file->path() << '\n';
        printObsoletePairs(*file, context.out, u"      ");
    }
    return 0;
}

// Files left out are reported as notes and do not change the exit code.
void printSkipped(CommandContext &context, const QList<qm::SkippedResource> &skipped)
{
    for (const qm::SkippedResource &file : skipped)
        context.err << "quillmere-cli project: not taken: " << file.path << ": " << file.reason << '\n';
}

// Works in two passes: the first reads all the sources into added, the second moves them into the
// document, which is then updated and saved once.
int runAdd(CommandContext &context)
{
    QString problem;
    const std::optional<Arguments> arguments = parseArguments(context.arguments, {u"--previous"_s}, {u"--force"_s}, problem);
    if (!arguments)
        return usageError(context, problem);
    // The project file and at least one source.
    if (arguments->positional.size() < 2)
        return usageError(context);
    const QString path = arguments->positional.front();
    const std::unique_ptr<qm::MyDocument> document = openProject(context, path);
    if (!document)
        return 1;
    const QString dictionary = qm::wordText(document->dictionaryPath());
    const QString previous = arguments->options.value(u"--previous"_s);
    // Every source is read before anything is added: one refused source leaves the project as it was.
    std::vector<std::pair<std::unique_ptr<qm::LocFile>, QString>> added;
    QList<qm::SkippedResource> skipped;
    for (const QString &source : arguments->positional.sliced(1)) {
        // One source can stand for many files when it is a bundle. Files left out pile up in
        // skipped across all the sources, to be printed once.
        const std::optional<QList<SourceToAdd>> sources = sourcesToAdd(*document, source, previous, problem, skipped);
        if (!sources) {
            // Printed before the reason because a bundle may have been refused for the very files
            // listed here.
            printSkipped(context, skipped);
            context.err << "quillmere-cli project: " << problem << '\n';
            return 1;
        }
        for (const SourceToAdd &one : *sources) {
            std::unique_ptr<qm::LocFile> file =
                readSourceFile(one.path, dictionary, one.previous, document->formatEnvironment());
            if (!file) {
                context.err << "quillmere-cli project: " << source << ": not a kind of file Quillmere reads (."
                            << qm::acceptedExtensions().join(u", ."_s) << ")\n";
                return 1;
            }
            // Printed ahead of the checks below, so the notes are seen even when the file is then
            // refused.
            printReadNotes(*file, u"quillmere-cli project: "_s, context.err);
            // A source that holds texts but yields none would come back in the base language.
            if (!file->initError().isEmpty()) {
                context.err << "quillmere-cli project: " << one.path << ": " << file->initError()
                            << "; nothing was added\n";
                return 1;
            }
            // The command's --force decides here whether inputs that could not be read may be
            // passed over.
            if (!mayGoOnDespiteUnreadableInputs(*file, arguments->flags.contains(u"--force"_s), u"project", context.err)) {
                context.err << "quillmere-cli project: nothing was added\n";
                return 1;
            }
            added.emplace_back(std::move(file), one.bundleName);
        }
    }
    printSkipped(context, skipped);
    QString bundle;
    for (auto &[file, bundleName] : added) {
        // Grouped under the bundle each belongs to.
        if (!bundleName.isEmpty() && bundleName != bundle)
            context.out << bundleName << ":\n";
        // Set for plain files too, with an empty name. For files of bundles A, A, none and A, the
        // heading A is printed before the first and again before the last, so the last does not
        // seem to belong to the plain file.
        bundle = bundleName;
        context.out << (bundleName.isEmpty() ? "" : "  ") << file->status() << "  " << file->path() << '\n';
        // Comes after the output line, since file is null once it has been moved into the
        // document.
        document->appendFile(std::move(file));
    }
    document->update();
    return saveProject(context, *document, path);
}

// Fills translations that score at least the minimum, which is qm::defaultPretranslationScore
// unless --min is given.
int runPretranslate(CommandContext &context)
{
    QString problem;
    const std::optional<Arguments> arguments = parseArguments(context.arguments, {u"--min"_s}, {}, problem);
    if (!arguments)
        return usageError(context, problem);
    if (arguments->positional.size() != 1)
        return usageError(context);
    int minimumScore = qm::defaultPretranslationScore;
    if (arguments->options.contains(u"--min"_s)) {
        bool isNumber = false;
        minimumScore = arguments->options.value(u"--min"_s).toInt(&isNumber);
        // isNumber is needed to tell a word from a number: toInt gives 0 for both abc and 0. Both
        // are refused here, as is 101.
        if (!isNumber || minimumScore < 1 || minimumScore > 100)
            return usageError(context, u"--min takes a score from 1 to 100"_s);
    }
    const QString path = arguments->positional.front();
    const std::unique_ptr<qm::MyDocument> document = openProject(context, path);
    if (!document)
        return 1;
    const qm::Result<qm::PretranslationSummary> summary = qm::pretranslate(*document, minimumScore);
    if (!summary) {
        context.err << "quillmere-cli project: " << summary.failure().describe() << "; nothing was filled\n";
        return 1;
    }
    context.out << summary->text() << '\n';
    // With nothing filled the project file is not rewritten and the command still succeeds.
    return summary->filled > 0 ? saveProject(context, *document, path) : 0;
}

// OUT.xliff: one XLIFF document; OUT.xcloc: Xcode's localization catalog folder.
int runExportXliff(CommandContext &context)
{
    // There are no options, so counting the words is the whole check: the project and the output.
    if (context.arguments.size() != 2)
        return usageError(context);
    const QString &out = context.arguments.at(1);
    const QString suffix = QFileInfo(out).suffix();
    // Checked before the project is opened, so a wrong name fails at once. The comparison heeds
    // case, so OUT.XLIFF is refused, and the suffix is what follows the last dot, so a.b.xliff
    // passes.
    if (suffix != u"xliff" && suffix != u"xcloc")
        return usageError(context, u"the output ends in .xliff (one XLIFF file) or .xcloc (a localization catalog)"_s);
    const std::unique_ptr<qm::MyDocument> document = openProject(context, context.arguments.front());
    if (!document)
        return 1;
    const qm::Status written = qm::writeExchangeFile(*document, out, QStringLiteral(QM_VERSION));
    if (!written) {
        context.err << "quillmere-cli project: " << written.failure().describe() << '\n';
        return 1;
    }
    // Counts the entries of all files for the message. The project itself is not saved, as an
    // export does not change it.
    qsizetype units = 0;
    for (const std::unique_ptr<qm::LocFile> &file : document->files())
        units += file->allEntries().size();
    context.out << "exported " << units << " units of " << document->files().size() << " files to " << out << '\n';
    return 0;
}

// Reads the whole exchange file before the project changes; a refused file leaves the project as it was.
// The file is read on a thread of its own while the project opens, the two being the bulk of the time.
int runImportXliff(CommandContext &context)
{
    if (context.arguments.size() != 2)
        return usageError(context);
    const QString &path = context.arguments.front();
    // launch::async forces a thread; the default policy could put the reading off until get and
    // lose the gain. std::async copies the path, so the thread shares nothing with the context.
    std::future<qm::Result<qm::XliffDocument>> reading =
        std::async(std::launch::async, qm::readXliffAtPath, context.arguments.at(1));
    // readProject and not openProject, as a failure printed here would come before the outcome of
    // the other reading is known.
    qm::Result<std::unique_ptr<qm::MyDocument>> opened = readProject(path);
    // Waits for the thread. With both results in hand the messages no longer depend on which
    // reading ended first: if both failed, the exchange file is the one reported.
    const qm::Result<qm::XliffDocument> xliff = reading.get();
    if (!xliff) {
        context.err << "quillmere-cli project: " << xliff.failure().describe() << "; nothing was imported\n";
        return 1;
    }
    if (!opened) {
        context.err << "quillmere-cli project: " << opened.failure().describe() << '\n';
        return 1;
    }
    const std::unique_ptr<qm::MyDocument> document = std::move(*opened);
    const qm::Result<qm::XliffImportSummary> summary = qm::importXliff(*document, *xliff);
    // A failed import returns without saving, so whatever it did to the document in memory is
    // dropped.
    if (!summary) {
        context.err << "quillmere-cli project: " << summary.failure().describe() << '\n';
        return 1;
    }
    context.out << summary->text() << '\n';
    // An import that updated nothing leaves the project file untouched.
    return summary->updated > 0 ? saveProject(context, *document, path) : 0;
}

// One row per subcommand; `project export` and `project check` join here.
const QList<Subcommand> &subcommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The row order is the order in which projectForms lists the command lines.
    static const QList<Subcommand> table = {
        {u"new"_s, u"new FILE --title T --base LANGUAGE --target LANGUAGE"_s, runNew},
        {u"show"_s, u"show FILE [--json]"_s, runShow},
        {u"add"_s, u"add FILE SOURCE... [--previous P] [--force]"_s, runAdd},
        {u"pretranslate"_s, u"pretranslate FILE [--min SCORE]"_s, runPretranslate},
        {u"check"_s, u"check FILE"_s, runProjectCheck},
        {u"export"_s, u"export FILE --to FOLDER|BUNDLE [--all | --file NAME...] [--yes] [--force]"_s, runProjectExport},
        {u"export-xliff"_s, u"export-xliff FILE OUT.xliff|OUT.xcloc"_s, runExportXliff},
        {u"import-xliff"_s, u"import-xliff FILE IN.xliff|IN.xcloc"_s, runImportXliff},
    };
    return table;
}

} // namespace

int runProjectCommand(CommandContext &context)
{
    if (!context.arguments.isEmpty()) {
        for (const Subcommand &subcommand : subcommands()) {
            if (subcommand.name == context.arguments.front()) {
                // A wrong argument shows the usage of this subcommand alone.
                const Command one{context.command.name, {u"project "_s + subcommand.usage}, context.command.summary, context.command.note, nullptr, context.command.writes};
                // Without the subcommand's own word, each function finds FILE as its first
                // argument. The output streams are the caller's, and one stays alive until run
                // returns.
                CommandContext rest{context.arguments.sliced(1), context.out, context.err, one};
                return subcommand.run(rest);
            }
        }
    }
    // Reached with no words, which shows the usage alone, or with a word that matches no row,
    // which is named in the message.
    return usageError(context, context.arguments.isEmpty() ? QString() : u"unknown subcommand \""_s + context.arguments.front() + u'"');
}

// Taken from the table that also dispatches, so a new row shows up in the help without a second
// edit.
QStringList projectForms()
{
    QStringList forms;
    for (const Subcommand &subcommand : subcommands())
        forms.append(u"project "_s + subcommand.usage);
    return forms;
}

} // namespace qmcli
