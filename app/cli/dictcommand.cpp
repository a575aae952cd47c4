/*
 * Carries out the dict verbs on the dictionary file of one language pair. runDictCommand() first
 * turns the two languages into the file's path, then hands the path and the remaining words to one
 * function a verb. Showing, importing and cleaning go through a DictWindowController, and the last
 * two stop when it is read-only; export and suggest read the pairs straight from the file, and the
 * backup verbs use DictionaryBackups. What these functions return is the exit status: 0, 1 when
 * the work fails, 2 for wrong arguments.
 */
#include "app/cli/dictcommand.h"
#include "app/cli/clidefaults.h"

#include "app/cli/cliformatenvironment.h"
#include "app/qmcontroller.h"
#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionarycleaner.h"
#include "dictionary/dictwindowcontroller.h"
#include "dictionary/suggestionindex.h"
#include "dictionary/tmxexchange.h"
#include "document/languagetable.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "formats/tmxdocument.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace qmcli {

namespace {

// The dictionary file of the pair, or an empty text after saying why there is none.
QString dictionaryPathFor(const QString &base, const QString &target, QTextStream &err)
{
    // Only the first unknown language is named, as the loop stops there. The caller takes the
    // empty text as failure and adds the usage.
    const std::optional<qm::PlistDictionary> table = qm::languageDictionary();
    QStringList keys;
    for (const QString &language : {base, target}) {
        const qm::Word key = qm::languageField(table, qm::languageNumberForText(language), u"key"_s);
        if (!key) {
            err << "quillmere-cli dict: unknown language \"" << language << "\"\n";
            return {};
        }
        keys << *key;
    }
    return qm::QMController::dictionaryPathrForBase(keys.at(0), keys.at(1));
}

// The BCP 47 codes of the pair, as the Language table's abbreviations.
QStringList languageCodesFor(const QString &base, const QString &target)
{
    const std::optional<qm::PlistDictionary> table = qm::languageDictionary();
    return {qm::wordText(qm::languageField(table, qm::languageNumberForText(base), u"abbreviation"_s)),
            qm::wordText(qm::languageField(table, qm::languageNumberForText(target), u"abbreviation"_s))};
}

// The pairs of the dictionary file; a missing file has none.
std::optional<qm::DictEntryList> readDictionaryPairs(const QString &path, CommandContext &context)
{
    // An empty list and nullopt mean different things to the callers: with no file yet, export and
    // suggest go on with no pairs, while a file that does not read stops them with status 1.
    if (!QFileInfo::exists(path))
        return qm::DictEntryList();
    const qm::Result<qm::PlistValue> read = qm::readPropertyListFile(path);
    // Two cases share this branch: a file that did not read, described by its failure, and one
    // that read but whose top value is no dictionary, which has no failure to describe.
    if (!read || !read->isDictionary()) {
        context.err << "quillmere-cli dict: " << (read ? path + u": not a dictionary of texts"_s : read.failure().describe())
                    << '\n';
        return std::nullopt;
    }
    return qm::dictEntriesOfMap(read->dictionary());
}

// The dictionary as a TMX translation memory.
int exportTmx(const QString &path, const QStringList &codes, const QStringList &options, CommandContext &context)
{
    // The ending is compared with case, so out.tmx is taken and out.TMX gets the usage.
    if (options.size() != 1 || QFileInfo(options.front()).suffix() != u"tmx")
        return usageError(context);
    const std::optional<qm::DictEntryList> entries = readDictionaryPairs(path, context);
    if (!entries)
        return 1;
    const qm::TmxDocument memory = qm::tmxForDictEntries(*entries, codes.at(0), codes.at(1), QStringLiteral(QM_VERSION));
    // The whole memory is turned into bytes before the target is touched, so a failure here leaves
    // an existing file as it was.
    const qm::Result<QByteArray> bytes = qm::tmxData(memory);
    if (!bytes) {
        context.err << "quillmere-cli dict: " << bytes.failure().describe() << "; nothing was written\n";
        return 1;
    }
    if (const qm::Status written = qm::writeFileAtomically(options.front(), *bytes); !written) {
        context.err << "quillmere-cli dict: " << written.failure().describe() << '\n';
        return 1;
    }
    context.out << "exported " << memory.units.size() << " pairs to " << options.front() << '\n';
    return 0;
}

// A missing word becomes null rather than an empty string, so a reader of the JSON can tell the
// two apart.
QJsonValue jsonWord(const qm::Word &word)
{
    return word ? QJsonValue(*word) : QJsonValue(QJsonValue::Null);
}

int show(const QString &path, const QStringList &options, CommandContext &context)
{
    QString search;
    bool json = false;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options.at(i) == u"--json") {
            json = true;
        } else if (options.at(i) == u"--search" && i + 1 < options.size()) {
            search = options.at(++i);
        } else {
            return usageError(context);
        }
    }
    qm::DictWindowController browser(path, qm::languageDictionary());
    // A read-only dictionary is still listed, but the status is 1. The reason goes to standard
    // error, which keeps the --json text on standard output parseable.
    if (browser.isReadOnly())
        context.err << "quillmere-cli dict: " << browser.readOnlyReason() << '\n';
    browser.search(search);
    QJsonArray pairs;
    // Each row is an index into the full entries() list, not a position among the rows found.
    for (int row : browser.arrangedRows()) {
        const qm::DictEntryPointer &entry = browser.entries().at(row);
        if (json)
            pairs.append(QJsonObject{{u"key"_s, jsonWord(entry->key())}, {u"value"_s, jsonWord(entry->value())}});
        else
            context.out << qm::stringsFileLine(qm::wordText(entry->key()), qm::wordText(entry->value()));
    }
    if (json)
        context.out << QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Indented));
    return browser.isReadOnly() ? 1 : 0;
}

int import(const QString &path, const QStringList &codes, const QStringList &files, CommandContext &context)
{
    if (files.isEmpty()) {
        return usageError(context);
    }
    // A translation memory that cannot be taken is refused before the dictionary is opened for writing.
    for (const QString &file : files) {
        if (QFileInfo(file).suffix() != u"tmx")
            continue;
        // A trial read: the pairs are dropped, and importFiles() below gets the file names again.
        // One bad translation memory thus stops the whole import, also for the good files beside
        // it, before the dictionary changes.
        if (const qm::Result<qm::DictEntryList> pairs = qm::dictEntriesOfTmxFile(file, codes.at(0), codes.at(1)); !pairs) {
            context.err << "quillmere-cli dict: " << pairs.failure().describe()
                        << "\nquillmere-cli dict: the dictionary file is left as it is; nothing was imported\n";
            return 1;
        }
    }
    qm::UserDefaults &defaults = userDefaults();
    qm::QMController::initialize(defaults);
    const qm::QMController controller(defaults);
    qm::DictWindowController browser(path, qm::languageDictionary());
    if (browser.isReadOnly()) {
        context.err << "quillmere-cli dict: " << browser.readOnlyReason()
                    << "\nquillmere-cli dict: the dictionary file is left as it is; nothing was imported\n";
        return 1;
    }
    browser.importer().setFormatEnvironment(formatEnvironmentFromDefaults());
    browser.registerMyNotifications();
    // Taken before the import, since the count reported at the end is the growth of the list: 120
    // pairs before and 133 after give "added 13 pairs".
    const qsizetype before = browser.entries().size();
    const qm::DictImportReport report = browser.importer().importFiles(files, controller.bundleFileTypes());
    // Each file that cannot be imported whole is named; the others are imported all the same.
    for (const qm::Failure &refused : report.refused)
        context.err << "quillmere-cli dict: " << refused.describe() << '\n';
    const int status = report.refused.isEmpty() ? 0 : 1;
    // Interface files read by nibtool bring their pairs on the event loop.
    while (browser.importer().pendingImportCount() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Has to follow the wait above, as pairs that arrive on the event loop may leave the browser
    // edited. A save that failed during the import is reported as it is; otherwise the dictionary
    // is saved only when edited, and with nothing left to save the result is success.
    const qm::Status saved = !report.saved ? report.saved : browser.isEdited() ? browser.saveDictionary()
                                                                               : qm::success();
    if (!saved) {
        context.err << "quillmere-cli dict: " << saved.failure().describe() << '\n';
        return 1;
    }
    context.out << "added " << (browser.entries().size() - before) << " pairs; " << browser.entries().size()
                << " in " << path << '\n';
    // Still 1 when a file was refused, although the pairs of the others are kept.
    return status;
}

// Newest first, numbered as `restore` takes them.
int listBackups(const QString &path, CommandContext &context)
{
    const QList<qm::DictionaryBackup> backups = qm::DictionaryBackups(path).backups();
    if (backups.isEmpty())
        context.out << "no backups of " << path << '\n';
    for (qsizetype i = 0; i < backups.size(); ++i) {
        const qm::DictionaryBackup &backup = backups.at(i);
        // Numbers start at 1, so the newest backup is number 1. A backup without a pair count is
        // still listed, marked unreadable, and keeps its number.
        context.out << (i + 1) << "  " << backup.time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) << "  "
                    << (backup.pairCount ? QString::number(*backup.pairCount) + u" pairs"_s : u"unreadable"_s)
                    << "  " << backup.path << '\n';
    }
    return 0;
}

int restoreBackup(const QString &path, const QString &number, CommandContext &context)
{
    bool ok = false;
    // Only the form is tested here: a word such as "two" gets the usage, while a number that
    // restore() refuses gives its failure and status 1.
    const int n = number.toInt(&ok);
    if (!ok) {
        return usageError(context);
    }
    if (const qm::Status restored = qm::DictionaryBackups(path).restore(n); !restored) {
        context.err << "quillmere-cli dict: " << restored.failure().describe() << '\n';
        return 1;
    }
    context.out << "restored backup " << n << " to " << path << '\n';
    return 0;
}

// Removes what earlier versions merged that translates no text (identifier keys, class names,
// untranslated pairs), the file kept as a backup first; --dry-run only lists them.
int clean(const QString &path, const QStringList &options, CommandContext &context)
{
    if (options.size() > 1 || (options.size() == 1 && options.front() != u"--dry-run"))
        return usageError(context);
    const bool dryRun = !options.isEmpty();
    qm::DictWindowController browser(path, qm::languageDictionary());
    if (browser.isReadOnly()) {
        context.err << "quillmere-cli dict: " << browser.readOnlyReason()
                    << "\nquillmere-cli dict: the dictionary file is left as it is; nothing was removed\n";
        return 1;
    }
    // Gathered and listed in both modes, before cleanDictionary() changes the list.
    const QList<qm::DictEntryPointer> polluted = browser.pollutedEntries();
    for (const qm::DictEntryPointer &entry : polluted) {
        const QString key = qm::wordText(entry->key());
        const QString value = qm::wordText(entry->value());
        // The dereference relies on dictionaryPollutionOf() naming a kind for each entry that
        // pollutedEntries() gives; the two have to judge by the same rules. Escaping keeps a quote
        // inside a text from ending it in the printed line.
        context.out << "\"" << qm::escapeStringsText(key) << "\" = \"" << qm::escapeStringsText(value) << "\";  ("
                    << qm::dictionaryPollutionName(*qm::dictionaryPollutionOf(key, value)) << ")\n";
    }
    // A dry run ends here, before the only call that removes pairs, and gives 0 however many were
    // listed.
    if (dryRun) {
        context.out << polluted.size() << " of " << browser.entries().size() << " pairs would be removed from " << path << '\n';
        return 0;
    }
    const qm::Result<qsizetype> removed = browser.cleanDictionary();
    if (!removed) {
        context.err << "quillmere-cli dict: " << removed.failure().describe() << '\n';
        return 1;
    }
    context.out << "removed " << *removed << " pairs; " << browser.entries().size() << " left in " << path << '\n';
    const QList<qm::DictionaryBackup> backups = qm::DictionaryBackups(path).backups();
    // With nothing removed, the newest backup would come from some earlier write, so it is not
    // named.
    if (*removed > 0 && !backups.isEmpty())
        context.out << "the file as it was is kept as " << backups.front().path << '\n';
    return 0;
}

// The pairs whose keys are like TEXT, best first, with their scores; a missing dictionary has none.
int suggest(const QString &path, const QStringList &options, CommandContext &context)
{
    // Optional, so that an empty TEXT still counts as given. Words are not joined: with Open File
    // unquoted, Open becomes the text and File brings the usage error, so a text with spaces has
    // to be quoted.
    std::optional<QString> text;
    bool json = false;
    for (const QString &option : options) {
        if (option == u"--json") {
            json = true;
        } else if (!text) {
            text = option;
        } else {
            return usageError(context);
        }
    }
    if (!text) {
        return usageError(context);
    }
    const std::optional<qm::DictEntryList> entries = readDictionaryPairs(path, context);
    if (!entries)
        return 1;
    QJsonArray suggestions;
    for (const qm::Suggestion &suggestion : qm::SuggestionIndex(*entries).suggestionsFor(*text)) {
        const QString key = qm::wordText(suggestion.entry->key());
        const QString value = qm::wordText(suggestion.entry->value());
        if (json)
            suggestions.append(QJsonObject{{u"key"_s, key}, {u"value"_s, value}, {u"score"_s, suggestion.score}});
        else
            context.out << suggestion.score << "  " << qm::stringsFileLine(key, value);
    }
    if (json)
        context.out << QString::fromUtf8(QJsonDocument(suggestions).toJson(QJsonDocument::Indented));
    return 0;
}

} // namespace

int runDictCommand(CommandContext &context)
{
    const QStringList &arguments = context.arguments;
    if (arguments.size() < 3) {
        return usageError(context);
    }
    // Resolved before the verb is looked at, so an unknown language is reported first, even with a
    // wrong verb.
    const QString path = dictionaryPathFor(arguments.at(1), arguments.at(2), context.err);
    if (path.isEmpty())
        return usageError(context);
    const QString &verb = arguments.at(0);
    // The verbs path, backups and restore test the exact number of words here, and a wrong number
    // falls through to the usage at the end. The other verbs get the words from index 3 on and
    // check them themselves.
    if (verb == u"path" && arguments.size() == 3) {
        context.out << path << '\n';
        return 0;
    }
    if (verb == u"show")
        return show(path, arguments.mid(3), context);
    if (verb == u"import")
        return import(path, languageCodesFor(arguments.at(1), arguments.at(2)), arguments.mid(3), context);
    if (verb == u"export")
        return exportTmx(path, languageCodesFor(arguments.at(1), arguments.at(2)), arguments.mid(3), context);
    if (verb == u"suggest")
        return suggest(path, arguments.mid(3), context);
    if (verb == u"clean")
        return clean(path, arguments.mid(3), context);
    if (verb == u"backups" && arguments.size() == 3)
        return listBackups(path, context);
    if (verb == u"restore" && arguments.size() == 4)
        return restoreBackup(path, arguments.at(3), context);
    return usageError(context);
}

} // namespace qmcli
