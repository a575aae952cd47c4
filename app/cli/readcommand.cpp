/*
 * Parses the words after `read`, has one source file read with its optional dictionary and
 * previous version, and prints the entries as JSON or text. A file of an unknown kind, or an extra
 * input that does not parse and is not waived with --force, ends the command before anything
 * reaches the output stream. The file's own initError is looked at only after printing, so status
 * 1 can come with a full listing. Notes and errors go to the error stream, which keeps the --json
 * output parseable.
 */
#include "app/cli/readcommand.h"

#include "app/cli/cliformatenvironment.h"
#include "app/cli/sourcereport.h"
#include "engine/locfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace qmcli {

namespace {

// A missing word becomes null and an empty one "", so a consumer of the JSON can tell them apart.
QJsonValue jsonWord(const qm::Word &word)
{
    return word ? QJsonValue(*word) : QJsonValue(QJsonValue::Null);
}

// The quotes do the same for the text form: an empty word shows as "", a missing one as (none).
QString shownWord(const qm::Word &word)
{
    return word ? u'"' + *word + u'"' : u"(none)"_s;
}

void printJson(const qm::LocFile &file, QTextStream &out)
{
    QJsonArray entries;
    for (const qm::LocEntry *entry : file.allEntries()) {
        entries.append(QJsonObject{{u"key"_s, jsonWord(entry->keyWord())},
                                   {u"base"_s, jsonWord(entry->baseWord())},
                                   {u"translation"_s, jsonWord(entry->localizedWord())},
                                   {u"comment"_s, entry->comment()},
                                   {u"done"_s, entry->isDone()}});
    }
    QJsonArray obsolete;
    for (const auto &[key, value] : file.obsoletePairs())
        obsolete.append(QJsonObject{{u"key"_s, key}, {u"translation"_s, value.text()}});
    const QJsonObject object{{u"path"_s, file.path()},
                             {u"status"_s, file.status()},
                             {u"initError"_s, file.initError()},
                             {u"entries"_s, entries},
                             {u"obsolete"_s, obsolete}};
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

void printText(const qm::LocFile &file, QTextStream &out)
{
    for (const qm::LocEntry *entry : file.allEntries()) {
        out << (entry->isDone() ? "[x] " : "[ ] ") << shownWord(entry->keyWord()) << ": "
            << shownWord(entry->baseWord()) << " -> " << shownWord(entry->localizedWord()) << '\n';
        if (!entry->comment().isEmpty())
            out << "    /* " << QString(entry->comment()).replace(u'\n', u" / "_s) << " */\n";
    }
    printObsoletePairs(file, out);
    out << file.fileName() << ": " << file.status() << '\n';
}

} // namespace

int runReadCommand(CommandContext &context)
{
    QString path;
    QString dictionary;
    QString previous;
    bool json = false;
    bool force = false;
    const QStringList &arguments = context.arguments;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // --dictionary and --previous take the next word whatever it looks like. As the last word
        // they have no value, fail this test and the file name test, and end in the usage error. A
        // repeated option keeps its last value.
        const QString &argument = arguments.at(i);
        if (argument == u"--json") {
            json = true;
        } else if (argument == u"--force") {
            force = true;
        } else if ((argument == u"--dictionary" || argument == u"--previous") && i + 1 < arguments.size()) {
            (argument == u"--dictionary" ? dictionary : previous) = arguments.at(++i);
        } else if (path.isEmpty() && !argument.startsWith(u"--")) {
            // Only the first word without leading dashes becomes the file; a second one is refused
            // as unexpected.
            path = argument;
        } else {
            return usageError(context, u"unexpected argument \""_s + argument + u'"');
        }
    }
    if (path.isEmpty())
        return usageError(context);
    const std::unique_ptr<qm::LocFile> file = readSourceFile(path, dictionary, previousVersionFor(path, previous));
    if (!file) {
        context.err << "quillmere-cli read: " << path << ": not a nib, xib, strings or plist file\n";
        return 1;
    }
    if (!mayGoOnDespiteUnreadableInputs(*file, force, u"read", context.err))
        return 1;
    if (json)
        printJson(*file, context.out);
    else
        printText(*file, context.out);
    printReadNotes(*file, u"quillmere-cli read: "_s, context.err);
    // The JSON object carries the same initError, but the text form does not, so it is printed
    // here for both.
    if (!file->initError().isEmpty()) {
        context.err << "quillmere-cli read: " << path << ": " << file->initError() << '\n';
        return 1;
    }
    return 0;
}

} // namespace qmcli
