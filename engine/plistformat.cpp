#include "engine/plistformat.h"

#include "engine/inputmap.h"
#include "engine/locfile.h"
#include "formats/plisttextreader.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// A translation is a text with something in it: an empty text or another kind of value at the same
// place gives none, so that an entry is never marked done with nothing to write.
Word translationOf(const PlistValue *value)
{
    if (!value || !value->isString())
        return std::nullopt;
    QString text = value->toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void extractValue(const PlistValue &value, const PlistValue *previous, const PlistDictionary *dictionary,
                  PlistFormat::Entries &entries)
{
    switch (value.type()) {
    case PlistValue::Type::String: {
        const QString text = value.toString();
        // The dictionary wins over the previous version here.
        Word translation = dictionary ? translationOf(dictionary->value(text)) : std::nullopt;
        if (!translation)
            translation = translationOf(previous);
        // The base text goes in as read; a translation escaped, so that its entry reads back to it.
        std::unique_ptr<LocEntry> entry =
            LocEntry::initWithBaseWord(text, translation ? Word(escapeStringsText(*translation)) : std::nullopt);
        // A translation that differs has already made the entry done.
        if (translation && !entry->isDone())
            entry->checkNeedToLocalize();
        entries.push_back(std::move(entry));
        break;
    }
    case PlistValue::Type::Array:
        PlistFormat::extractBaseArray(value.array(), previous, dictionary, entries);
        break;
    case PlistValue::Type::Dictionary:
        PlistFormat::extractBaseDict(value.dictionary(), previous, dictionary, entries);
        break;
    default:
        break;
    }
}

// The value with its texts translated, or none when nothing in it changes (so that untouched parts
// of the tree stay shared instead of copied).
std::optional<PlistValue> changedValue(const PlistValue &value, const PlistFormat::Translations &translations)
{
    switch (value.type()) {
    case PlistValue::Type::String: {
        const QString text = value.toString();
        const auto found = translations.constFind(QStringView(text));
        if (found == translations.cend() || found->value.isEmpty())
            return std::nullopt;
        QString translation = found->text();
        if (translation == text)
            return std::nullopt;
        return PlistValue(std::move(translation));
    }
    case PlistValue::Type::Array: {
        PlistArray list = value.array();
        if (!PlistFormat::localizeArray(list, translations))
            return std::nullopt;
        return PlistValue(std::move(list));
    }
    case PlistValue::Type::Dictionary: {
        PlistDictionary map = value.dictionary();
        if (!PlistFormat::localizeDictionary(map, translations))
            return std::nullopt;
        return PlistValue(std::move(map));
    }
    default:
        return std::nullopt;
    }
}

// The value of a plain entry "base" = "value"; read to the end of the line, so that a text holding a
// quote and a semicolon of its own, put in unescaped, stays whole. None for any other text, and for
// one with a second quote, equals sign and quote, where base word and value cannot be told apart.
std::optional<QStringView> plainValue(QStringView text, QStringView base)
{
    constexpr QStringView open = u"\"";
    constexpr QStringView middle = u"\" = \"";
    constexpr QStringView end = u"\";";
    const qsizetype head = open.size() + base.size() + middle.size();
    if (text.size() < head + end.size() || !text.startsWith(open) || !text.sliced(open.size()).startsWith(base)
        || text.indexOf(middle) != open.size() + base.size() || text.indexOf(middle, head) >= 0
        || !text.endsWith(end))
        return std::nullopt;
    return text.sliced(head, text.size() - head - end.size());
}

// What a plain entry's value stands for: the text itself while it is the base word, else a
// translation, which is held escaped (LocEntry::localizedText).
PlistFormat::Replacement replacementOf(QStringView value, QStringView base)
{
    return {value, value != base};
}

// The key path of every text of the tree, in the order the reader makes their entries.
void collectKeyPaths(const PlistValue &value, const QString &path, QStringList &paths)
{
    const QString prefix = path.isEmpty() ? path : path + u'/';
    switch (value.type()) {
    case PlistValue::Type::String:
        paths.append(path);
        break;
    case PlistValue::Type::Array:
        for (qsizetype i = 0; i < value.array().size(); ++i)
            collectKeyPaths(value.array().at(i), prefix + QString::number(i), paths);
        break;
    case PlistValue::Type::Dictionary:
        for (const PlistDictionary::Entry &pair : value.dictionary())
            collectKeyPaths(pair.second, prefix + pair.first, paths);
        break;
    default:
        break;
    }
}

} // namespace

QStringList PlistFormat::extensions() const
{
    return {u"plist"_s};
}

void PlistFormat::read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
                       const FormatEnvironment &environment) const
{
    Q_UNUSED(environment);
    extractPlistDataWithDictionary(file, dictionaryPath, previousPath);
}

Result<PlistDictionary> PlistFormat::write(const LocFile &file, const QString &folder,
                                           const FormatEnvironment &environment) const
{
    Q_UNUSED(environment);
    return makeLocalizedPlistFileAt(file, folder);
}

QStringList PlistFormat::exchangeIds(const LocFile &file) const
{
    const Result<PlistValue> tree = readPropertyListFile(file.path());
    QStringList paths;
    if (tree && (tree->isArray() || tree->isDictionary()))
        collectKeyPaths(*tree, QString(), paths);
    return paths.size() == file.allEntries().size() ? paths : entryKeys(file);
}

void PlistFormat::extractPlistDataWithDictionary(LocFile &file, const QString &dictionaryPath,
                                                 const QString &previousPath)
{
    const std::optional<PlistDictionary> dictionary = recordedInput(file, readInputMap(dictionaryPath));
    const std::optional<PlistValue> previous = recordedInput(
        file, readPreviousVersion(previousPath, [](const QString &path) { return readPropertyListFile(path); }));
    const Result<PlistValue> base = readPropertyListFile(file.path());
    if (!base) {
        file.setInitError(base.failure().describe());
    } else {
        Result<Entries> entries = entriesOfTree(*base, previous ? &*previous : nullptr,
                                                dictionary ? &*dictionary : nullptr);
        if (!entries) {
            Failure reason = entries.failure();
            reason.path = file.path();
            file.setInitError(reason.describe());
        } else {
            for (std::unique_ptr<LocEntry> &entry : *entries)
                file.appendEntry(std::move(entry));
        }
    }
    file.finishReadingFile();
}

Result<PlistDictionary> PlistFormat::makeLocalizedPlistFileAt(const LocFile &file, const QString &folder)
{
    const Result<PlistValue> base = readPropertyListFile(file.path());
    if (!base)
        return base.failure();
    QStringList texts;
    const Result<PlistValue> localized = localizedTree(*base, translationsOfEntries(file.allEntries(), texts));
    if (!localized) {
        Failure reason = localized.failure();
        reason.path = file.path();
        return reason;
    }
    const QString target = QDir(folder).filePath(QFileInfo(file.path()).fileName());
    const Status written = writeToFile(*localized, target, true);
    if (!written)
        return written.failure();
    return file.dictionaryWithEntries();
}

void PlistFormat::extractBaseArray(const PlistArray &base, const PlistValue *previous,
                                   const PlistDictionary *dictionary, Entries &entries)
{
    const PlistArray *previousList = previous && previous->isArray() ? &previous->array() : nullptr;
    for (qsizetype i = 0; i < base.size(); ++i) {
        const PlistValue *atPrevious = previousList && i < previousList->size() ? &previousList->at(i) : nullptr;
        extractValue(base.at(i), atPrevious, dictionary, entries);
    }
}

void PlistFormat::extractBaseDict(const PlistDictionary &base, const PlistValue *previous,
                                  const PlistDictionary *dictionary, Entries &entries)
{
    const PlistDictionary *previousMap = previous && previous->isDictionary() ? &previous->dictionary() : nullptr;
    for (const PlistDictionary::Entry &pair : base)
        extractValue(pair.second, previousMap ? previousMap->value(pair.first) : nullptr, dictionary, entries);
}

Result<PlistFormat::Entries> PlistFormat::entriesOfTree(const PlistValue &base, const PlistValue *previous,
                                                        const PlistDictionary *dictionary)
{
    Entries entries;
    if (base.isArray())
        extractBaseArray(base.array(), previous, dictionary, entries);
    else if (base.isDictionary())
        extractBaseDict(base.dictionary(), previous, dictionary, entries);
    else
        return failure(Failure::Kind::Unsupported, u"the property list's root is neither a list nor a map"_s);
    return entries;
}

PlistFormat::Translations PlistFormat::translationsOfEntries(const QList<LocEntry *> &entries, QStringList &texts)
{
    // The first entry with a base word decides for every place that holds the text, as a search of
    // the entries from the start would. An entry whose text no longer has the plain form of its base
    // word (a text holding " = " and quotes cuts into another base word) claims no text.
    Translations translations;
    translations.reserve(entries.size());
    const qsizetype count = entries.size();
    for (qsizetype i = 0; i < count; ++i) {
        const LocEntry *entry = entries.at(i);
        // Entries and their texts lie all over the heap: ask for them a few turns ahead.
        if (i + 16 < count)
            entries.at(i + 16)->prefetch();
        if (i + 8 < count)
            entries.at(i + 8)->prefetchText();
        const Word base = entry->baseWord();
        if (wordLength(base) == 0)
            continue;
        // An entry's own UTF-16 text is viewed where it lies; one held in UTF-8 is converted into
        // texts, whose characters stay where they are as the list grows.
        QString converted;
        QStringView text = entry->entryView(converted);
        if (!converted.isNull()) {
            texts.append(std::move(converted));
            text = texts.constLast();
        }
        const std::optional<QStringView> value = plainValue(text, *base);
        if (!value)
            continue;
        const QStringView key = QStringView(text).sliced(1, base->size());
        Replacement &replacement = translations[key]; // one probe: a new key gets a replacement with no value
        if (!replacement.value.data())
            replacement = replacementOf(*value, key);
    }
    return translations;
}

bool PlistFormat::localizeArray(PlistArray &list, const Translations &translations)
{
    bool changed = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (std::optional<PlistValue> value = changedValue(list.at(i), translations)) {
            list[i] = std::move(*value);
            changed = true;
        }
    }
    return changed;
}

bool PlistFormat::localizeDictionary(PlistDictionary &map, const Translations &translations)
{
    bool changed = false;
    for (qsizetype i = 0; i < map.size(); ++i) {
        if (std::optional<PlistValue> value = changedValue(map.at(i).second, translations)) {
            const QString key = map.at(i).first;
            map.insert(key, std::move(*value));
            changed = true;
        }
    }
    return changed;
}

Result<PlistValue> PlistFormat::localizedTree(const PlistValue &base, const Translations &translations)
{
    // An empty list is not written back; an empty map is, as the platform's two readers have it.
    if ((base.isArray() && !base.array().isEmpty()) || base.isDictionary())
        return changedValue(base, translations).value_or(base);
    if (base.isArray())
        return failure(Failure::Kind::Unsupported, u"the property list is an empty list"_s);
    return failure(Failure::Kind::Unsupported, u"the property list's root is neither a list nor a map"_s);
}

Word PlistFormat::propertyListText(const LocEntry &entry)
{
    const Word base = entry.baseWord();
    if (!base)
        return std::nullopt;
    const QString text = entry.entry();
    const std::optional<QStringView> value = plainValue(text, *base);
    if (!value || value->isEmpty())
        return std::nullopt;
    return replacementOf(*value, *base).text();
}

QString PlistFormat::Replacement::text() const
{
    return escaped ? unescapeStringsText(value) : value.toString();
}

} // namespace qm
