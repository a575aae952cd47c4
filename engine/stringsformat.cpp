#include "engine/stringsformat.h"

#include "engine/locentry.h"
#include "engine/locfile.h"
#include "engine/textoperations.h"
#include "platform/files.h"
#include "formats/plisttextreader.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "formats/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

std::optional<PlistDictionary> mapAtPath(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    return dictionaryWithContentsOfFile(path);
}

// The key as the previous version's map holds it: the line's escapes undone.
QString lookUpKey(const LocEntry &entry)
{
    Word key = entry.keyWord();
    if (!key)
        key = entry.baseWord();
    return unescapeStringsText(wordText(key));
}

// The previous version by key, else the dictionary by base text; both hold texts as read.
void translate(LocEntry &entry, const PlistDictionary *previous, const PlistDictionary *dictionary)
{
    if (previous) {
        if (const PlistValue *value = previous->value(lookUpKey(entry)); value && value->isString()) {
            entry.setLocalizedText(value->toString());
            entry.checkNeedToLocalize();
            return;
        }
    }
    if (dictionary) {
        const Word base = entry.baseText();
        if (const PlistValue *value = base ? dictionary->value(*base) : nullptr; value && value->isString()) {
            entry.setLocalizedText(value->toString());
            entry.checkNeedToLocalize();
        }
    }
}

QString normalizedLine(QStringView line)
{
    return replaceStringFromTo(replaceStringFromTo(line.toString(), u"\"=", u"\" ="), u"=\"", u"= \"");
}

bool isBinaryPropertyList(const QByteArray &bytes)
{
    return bytes.startsWith("bplist");
}

} // namespace

QStringList StringsFormat::extensions() const
{
    return {u"strings"_s};
}

qsizetype StringsFormat::readText(LocFile &file, QStringView text, const PlistDictionary *previous,
                                  const PlistDictionary *dictionary)
{
    qsizetype pairs = 0;
    for (QStringView line : text.tokenize(u'\n')) {
        if (!line.contains(u'"') || !line.contains(u'=') || !line.contains(u"\";"))
            continue;
        const QString normal = normalizedLine(line);
        const QString key = wordText(LocEntry::baseWordOf(normal));
        const QString base = wordText(LocEntry::localizedWordOf(normal));
        QString entryText;
        entryText.reserve(key.size() + 3 * base.size() + 20);
        entryText.append(u"/* \"").append(key).append(u"\"=\"").append(base).append(u"\" */\n\"").append(base);
        entryText.append(u"\" = \"").append(base).append(u"\";");
        LocEntry *entry = file.appendEntry(LocEntry::initWithEntry(entryText));
        translate(*entry, previous, dictionary);
        ++pairs;
    }
    return pairs;
}

namespace {

// A .strings source whose first line is the header is a property list: read and written as one.
bool startsWithPropertyListHeader(const QString &source, const FormatEnvironment &environment)
{
    return !environment.plistHeader.isEmpty() && substringTo(source, u"\n") == environment.plistHeader;
}

} // namespace

void StringsFormat::read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
                         const FormatEnvironment &environment) const
{
    if (QFileInfo(file.path()).suffix() != u"strings")
        return;
    const Result<QByteArray> bytes = readFile(file.path());
    std::optional<QString> text;
    if (!bytes) {
        file.setInitError(bytes.failure().text);
    } else if (isBinaryPropertyList(*bytes)) {
        const Result<PlistValue> list = readPropertyList(*bytes);
        if (list && list->isDictionary())
            text = stringsFileStyleString(list->dictionary());
        else
            file.setInitError(u"binary property list that holds no map of texts"_s);
    } else {
        text = textFromFileData(*bytes);
        if (!text)
            file.setInitError(bytes->isEmpty() ? u"empty file"_s : u"text in no known encoding"_s);
    }
    if (!text) {
        file.finishReadingFile();
        return;
    }

    const QString source = replaceReturnCode(*text);
    if (startsWithPropertyListHeader(source, environment)) {
        if (const FileFormat *plist = formatForExtension(u"plist", environment)) {
            plist->read(file, dictionaryPath, previousPath, environment);
        } else {
            file.setInitError(u"a property list, and no reader for property lists"_s);
            file.finishReadingFile();
        }
        return;
    }

    const std::optional<PlistDictionary> previous = mapAtPath(previousPath);
    const std::optional<PlistDictionary> dictionary = mapAtPath(dictionaryPath);
    const qsizetype pairs = readText(file, source, previous ? &*previous : nullptr, dictionary ? &*dictionary : nullptr);
    if (pairs == 0)
        file.setInitError(u"no \"key\" = \"value\"; lines"_s);
    file.finishReadingFile();
}

QString StringsFormat::localizedText(const LocFile &file)
{
    QString text;
    for (const LocEntry *entry : file.allEntries()) {
        text += entry->entryBodyAsString();
        text += u'\n';
    }
    return text;
}

Result<PlistDictionary> StringsFormat::write(const LocFile &file, const QString &folder,
                                             const FormatEnvironment &environment) const
{
    if (const Result<QByteArray> bytes = readFile(file.path()); bytes && !isBinaryPropertyList(*bytes)) {
        const std::optional<QString> source = textFromFileData(*bytes);
        if (source && startsWithPropertyListHeader(replaceReturnCode(*source), environment)) {
            // Written as the property list it is, so that its keys survive.
            if (const FileFormat *plist = formatForExtension(u"plist", environment))
                return plist->write(file, folder, environment);
        }
    }
    const QString name = file.fileName();
    const QString target = QDir(folder).filePath(name);
    if (Status written = writeFileAtomically(target, localizedText(file).toUtf8()); !written)
        return written.failure();
    if (name == u"InfoPlist.strings")
        return PlistDictionary();
    std::optional<PlistDictionary> pairs = dictionaryWithContentsOfFile(target);
    if (!pairs)
        return failure(Failure::Kind::Malformed, u"the written file does not read back as a strings file"_s, target);
    return std::move(*pairs);
}

} // namespace qm
