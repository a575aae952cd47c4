#include "app/cli/localizecommand.h"

#include "app/cli/cliformatenvironment.h"
#include "app/cli/sourcereport.h"
#include "dictionary/dictionaryfile.h"
#include "dictionary/dictionarymerge.h"
#include "engine/locfile.h"
#include "formats/propertylist.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qmcli {

namespace {

// Merges the pairs into the dictionary file as an export does. A file that is there but does not read
// as a map of texts is left as it is rather than replaced by the new pairs alone.
qm::Status mergeIntoDictionary(const QString &path, const qm::PlistDictionary &pairs)
{
    qm::Status merged = qm::DictionaryFile(path).mergePairs(pairs);
    if (!merged && merged.failure().kind == qm::Failure::Kind::Malformed)
        return qm::failure(qm::Failure::Kind::Malformed,
                           u"the dictionary does not read as a strings file (%1); left unchanged"_s.arg(merged.failure().describe()),
                           path);
    return merged;
}

} // namespace

int runLocalizeCommand(CommandContext &context)
{
    QStringList sources;
    QString folder;
    QString dictionary;
    QString previous;
    bool force = false;
    const QStringList &arguments = context.arguments;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--force") {
            force = true;
        } else if ((argument == u"--to" || argument == u"--dictionary" || argument == u"--previous") && i + 1 < arguments.size()) {
            QString &target = argument == u"--to" ? folder : argument == u"--dictionary" ? dictionary
                                                                                         : previous;
            target = arguments.at(++i);
        } else if (!argument.startsWith(u"--")) {
            sources.append(argument);
        } else {
            return usageError(context, u"unexpected argument \""_s + argument + u'"');
        }
    }
    if (sources.isEmpty() || folder.isEmpty())
        return usageError(context);
    if (!QDir().mkpath(folder)) {
        context.err << "quillmere-cli localize: cannot make the folder " << folder << '\n';
        return 1;
    }

    int status = 0;
    qm::PlistDictionary pairs;
    for (const QString &source : sources) {
        const std::unique_ptr<qm::LocFile> file = readSourceFile(source, dictionary, previousVersionFor(source, previous));
        if (!file) {
            context.err << "quillmere-cli localize: " << source << ": not a nib, xib, strings or plist file\n";
            status = 1;
            continue;
        }
        // A source that could not be read would only put an empty file over the folder's own.
        if (!file->initError().isEmpty()) {
            context.err << "quillmere-cli localize: " << source << ": " << file->initError() << "; not written\n";
            status = 1;
            continue;
        }
        // Without its previous version the file would go out with the base texts over the translations.
        if (!mayGoOnDespiteUnreadableInputs(*file, force, u"localize", context.err)) {
            status = 1;
            continue;
        }
        const qm::Result<qm::PlistDictionary> written = file->makeLocalizedFileAt(folder);
        if (!written) {
            context.err << "quillmere-cli localize: " << written.failure().describe() << '\n';
            status = 1;
            continue;
        }
        qm::mergeTranslations(pairs, *written);
        context.out << QDir(folder).filePath(file->fileName()) << ": " << file->status() << '\n';
    }
    if (!dictionary.isEmpty()) {
        if (const qm::Status merged = mergeIntoDictionary(dictionary, pairs); !merged) {
            context.err << "quillmere-cli localize: " << merged.failure().describe() << '\n';
            status = 1;
        }
    }
    return status;
}

} // namespace qmcli
