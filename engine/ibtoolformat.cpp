#include "engine/ibtoolformat.h"

#include "engine/inputmap.h"
#include "engine/interfacetool.h"
#include "engine/interfacetooltext.h"
#include "engine/interfacewritetarget.h"
#include "engine/locfile.h"
#include "engine/toolstringsfiles.h"
#include "platform/files.h"
#include "formats/plisttextreader.h"
#include "formats/propertylist.h"
#include "formats/textfile.h"
#include "engine/textoperations.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// ibtool's extract step for one interface file: the generated strings text, or none when the tool
// left none. `files` holds the generated file until the caller has used it.
std::optional<QString> generatedStrings(const QString &tool, const QString &interfacePath, ToolStringsFiles &files,
                                        Result<QString> &run, const QStringList &options = {})
{
    const QFileInfo info(interfacePath);
    const QString generated = files.newPath();
    if (generated.isEmpty()) {
        run = failure(Failure::Kind::Unwritable, u"no place for ibtool's strings file"_s, interfacePath);
        return std::nullopt;
    }
    // Absolute paths: no file name reads as an option ("--ddash.xib").
    run = runInterfaceTool(tool,
                           QStringList{u"--generate-stringsfile"_s, generated} + options
                               + QStringList{info.absoluteFilePath()},
                           info.absolutePath());
    return stringFromUTF16DataFilePath(generated);
}

// The property as the strings line's key names it. The comment of a segment label repeats the
// object ID in front ("ID.ibShadowedLabels[0]"), the key does not.
QString keyProperty(const LocEntry &entry)
{
    const QString property = wordText(entry.wordType());
    const QString prefix = wordText(entry.objectID()) + u'.';
    return property.startsWith(prefix) ? property.sliced(prefix.size()) : property;
}

// A strings file of a Base interface file (the target folder's <name>.strings as its previous
// version, the base language's as its English side) is read as the text the tool would have generated.
std::optional<QString> stringsFileText(const QString &path, Status &read)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes) {
        read = bytes.failure();
        return std::nullopt;
    }
    const std::optional<QString> text = textFromFileData(*bytes);
    if (!text) {
        read = failure(Failure::Kind::Malformed, u"the strings file is in no known encoding"_s, path);
        return std::nullopt;
    }
    // The index finds a strings line after a line feed and its value before one.
    return u'\n' + replaceReturnCode(*text) + u'\n';
}

// The strings file of the base language's folder that belongs to a Base interface file, or none.
QString englishSidePath(const QString &interfacePath, const QStringList &baseLanguageFolders)
{
    const QFileInfo interface(interfacePath);
    const QDir resources(interface.dir().absoluteFilePath(u".."_s));
    for (const QString &folder : baseLanguageFolders) {
        const QString path = resources.filePath(folder + u'/' + nameWithoutExtension(interface.fileName()) + u".strings"_s);
        if (fileExistsAtPath(path))
            return path;
    }
    return {};
}

} // namespace

QStringList IbtoolFormat::extensions() const
{
    return {u"nib"_s, u"xib"_s, u"storyboard"_s};
}

bool IbtoolFormat::isBaseInterfaceFile(const QString &path)
{
    return isInterfaceFilePath(path) && QFileInfo(path).dir().dirName() == u"Base.lproj";
}

bool IbtoolFormat::writesStringsFile(const QString &sourcePath, const QString &folder)
{
    const QFileInfo source(sourcePath);
    // A target folder that holds a whole interface file of the name localizes it whole: a strings
    // file beside it would be shadowed by it.
    if (QFileInfo::exists(QDir(folder).filePath(source.fileName())))
        return false;
    const bool besideBase = QFileInfo::exists(QDir(folder).absoluteFilePath(u"../Base.lproj/"_s + source.fileName()));
    // A compiled Base nib exported into a plain folder is written whole, as the localized nibs of
    // bundles that override Base are; an interface document (xib, storyboard) never is.
    if (isBaseInterfaceFile(sourcePath))
        return besideBase || source.suffix() != u"nib";
    return besideBase;
}

QString IbtoolFormat::localizedStringsText(const QList<LocEntry *> &entries, PlistDictionary &pairs)
{
    // The pairs as the tool's strings file gives them; the text is made anew from each entry's comment
    // and words, since the last entry's text may still end with the generated text's own line end.
    (void)ibtoolMakeStringsText(entries, pairs);
    QStringList blocks;
    for (const LocEntry *entry : entries) {
        const QString &text = entry->entry();
        const qsizetype commentEnd = text.startsWith(u"/*") ? text.indexOf(u"*/\n\"") : -1;
        const QString comment = commentEnd >= 0 ? text.first(commentEnd + 3) : QString();
        const qsizetype keyStart = commentEnd >= 0 ? commentEnd + 4 : 1;
        const qsizetype keyEnd = text.indexOf(u"\" = \"", keyStart);
        const QString key = keyEnd >= keyStart ? text.sliced(keyStart, keyEnd - keyStart) : QString();
        blocks.append(comment + u'"' + key + u"\" = \""_s + wordText(entry->localizedWord()) + u"\";"_s);
    }
    return blocks.isEmpty() ? QString() : blocks.join(u"\n\n"_s) + u'\n';
}

void IbtoolFormat::read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
                        const FormatEnvironment &environment) const
{
    // The dictionary is read while the tools run, and recorded (for a source the tool reads) after
    // everything else, as if read last.
    std::future<InputMap> dictionaryRead = readAside(dictionaryPath, readInputMap);
    ToolStringsFiles sourceFiles;
    Result<QString> sourceRun = QString();
    const std::optional<QString> text = generatedStrings(environment.ibtoolPath, file.path(), sourceFiles, sourceRun);

    std::optional<ToolStringsFiles> previousFiles;
    std::optional<QString> previousText;
    if (!previousPath.isEmpty() && QFileInfo(previousPath).suffix() == u"strings") {
        Status previousRead = success();
        if (fileExistsAtPath(previousPath))
            previousText = stringsFileText(previousPath, previousRead);
        if (!previousRead) {
            file.addUnreadableInput(previousRead.failure());
            file.setPreviousVersionError(previousRead.failure().text);
        }
    } else if (!previousPath.isEmpty() && fileExistsAtPath(previousPath)) {
        previousFiles.emplace();
        Result<QString> previousRun = QString();
        // A localized .nib may exist only in compiled form: the stand-in names its objects after the
        // source's interface file.
        const QStringList naming = QFileInfo(file.path()).isDir()
                                       ? QStringList{u"--object-ids-from"_s, QFileInfo(file.path()).absoluteFilePath()}
                                       : QStringList();
        previousText = generatedStrings(environment.ibtoolPath, previousPath, *previousFiles, previousRun, naming);
        std::optional<Failure> unreadable;
        if (!previousRun)
            unreadable = previousRun.failure();
        else if (!previousText)
            unreadable = failure(Failure::Kind::ProcessFailed, u"ibtool wrote no strings file"_s);
        else
            file.addToolMessages(*previousRun);
        if (unreadable) {
            unreadable->path = previousPath;
            file.addUnreadableInput(*unreadable);
            file.setPreviousVersionError(unreadable->text);
        }
    }

    if (!sourceRun)
        file.setInitError(sourceRun.failure().text);
    else if (!text)
        file.setInitError(u"ibtool wrote no strings file for "_s + file.fileName());
    else
        file.addToolMessages(*sourceRun);

    std::optional<QString> englishText;
    if (const QString english = isBaseInterfaceFile(file.path())
                                    ? englishSidePath(file.path(), environment.baseLanguageFolders)
                                    : QString();
        !english.isEmpty()) {
        Status englishRead = success();
        englishText = stringsFileText(english, englishRead);
        if (!englishRead)
            file.addUnreadableInput(englishRead.failure());
    }

    if (text) {
        const std::optional<PlistDictionary> dictionary = recordedInput(file, dictionaryRead.get());
        for (std::unique_ptr<LocEntry> &entry :
             ibtoolParseEntries(*text, previousText, dictionary ? &*dictionary : nullptr, englishText))
            file.appendEntry(std::move(entry));
    }
    sourceFiles.removeAll();
    if (previousFiles)
        previousFiles->removeAll();
}

std::vector<std::unique_ptr<LocEntry>> IbtoolFormat::ibtoolParseEntries(const QString &text,
                                                                        const std::optional<QString> &previousText,
                                                                        const PlistDictionary *dictionary,
                                                                        const std::optional<QString> &englishText)
{
    const PreviousVersionIndex previous(previousText.value_or(QString()));
    const PreviousVersionIndex english(englishText.value_or(QString()));
    std::vector<std::unique_ptr<LocEntry>> entries;
    for (const QString &entryText : ibtoolEntryTexts(text)) {
        std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(entryText);
        if (englishText) {
            const std::optional<QString> base =
                english.stringForObjectIDWordType(wordText(entry->objectID()), keyProperty(*entry));
            if (base && base != entry->baseWord())
                entry->setInterfaceBaseWord(*base);
        }
        const std::optional<QString> translation =
            previousText ? previous.stringForObjectIDWordType(wordText(entry->objectID()), keyProperty(*entry))
                         : std::nullopt;
        // The previous version's value is the tool's escaped text: it goes in as the text it stands
        // for, so that an escaped backslash stays escaped.
        if (translation) {
            entry->setLocalizedText(unescapeStringsText(*translation));
        } else if (dictionary) {
            const Word base = entry->baseText();
            const PlistValue *found = base ? dictionary->value(*base) : nullptr;
            if (found && found->isString())
                entry->setLocalizedText(found->toString());
        }
        entry->checkNeedToLocalizeWithDictionary(dictionary);
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString IbtoolFormat::ibtoolMakeStringsText(const QList<LocEntry *> &entries, PlistDictionary &pairs)
{
    QString text;
    for (const LocEntry *entry : entries) {
        // The last block of a generated text keeps the tool's own line end before the "\";" the cut
        // adds; left in, it would end the file in an open string that the tool complains about.
        QString entryText = entry->entry();
        if (entryText.endsWith(u"\";\n\";"))
            entryText.chop(2);
        text += entryText;
        text += u"\n\n"_s;
        if (wordLength(entry->baseWord()) == 0 || wordLength(entry->localizedWord()) == 0)
            continue;
        pairs.insert(*entry->baseText(), *entry->localizedText());
    }
    return text;
}

Result<PlistDictionary> IbtoolFormat::write(const LocFile &file, const QString &folder,
                                            const FormatEnvironment &environment) const
{
    if (!isInterfaceFilePath(file.path()))
        return PlistDictionary();
    PlistDictionary pairs;
    if (writesStringsFile(file.path(), folder)) {
        // Base internationalization: the language folder holds the texts, the interface stays in Base.
        const QString target =
            QDir(folder).filePath(nameWithoutExtension(file.fileName()) + u".strings"_s);
        if (Status written = writeFileAtomically(target, localizedStringsText(file.allEntries(), pairs).toUtf8());
            !written)
            return written.failure();
        return pairs;
    }
    const QString text = ibtoolMakeStringsText(file.allEntries(), pairs);

    ToolStringsFiles files;
    const QString stringsPath = files.newPath();
    if (stringsPath.isEmpty())
        return failure(Failure::Kind::Unwritable, u"no place for the translation strings file"_s, file.path());
    if (Status written = writeFileAtomically(stringsPath, text.toUtf8()); !written)
        return written.failure();
    // The previous localized version, when it could be read, gives its layout: the translator's frames
    // survive. It is read from a copy, since it may be the very file this write replaces.
    QStringList incremental;
    QTemporaryDir previousCopy(temporaryFolderTemplate());
    if (!file.previousPath().isEmpty() && file.previousVersionError().isEmpty() && fileExistsAtPath(file.previousPath())
        && previousCopy.isValid()) {
        const QString copy = previousCopy.filePath(QFileInfo(file.previousPath()).fileName());
        if (copyItemAtPath(file.previousPath(), copy))
            incremental = {u"--incremental-file"_s, copy};
    }
    Result<InterfaceWriteTarget> target = InterfaceWriteTarget::inFolder(file.path(), folder);
    if (!target)
        return target.failure();
    const QFileInfo source(file.path());
    const Result<QString> run = runInterfaceTool(environment.ibtoolPath,
                                                 QStringList{source.absoluteFilePath(), u"--strings-file"_s, stringsPath}
                                                     + incremental + QStringList{u"--write"_s, target->toolPath()},
                                                 source.absolutePath());
    files.removeAll();
    if (!run)
        return run.failure();
    if (Status placed = target->commit(); !placed)
        return placed.failure();
    file.addToolMessages(*run);
    return pairs;
}

} // namespace qm
