/*
 * Converts dictionary entries to a translation memory and back. Export puts an entry's key and
 * value under two language codes; import first works out which of the memory's own codes stand for
 * the wanted pair, then picks the matching texts out of its units. The file variant checks the
 * size, reads and parses, then hands over to the in-memory one and puts the path into failures
 * that come from parsing or matching.
 */
#include "dictionary/tmxexchange.h"

#include "formats/languagecode.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qm {

TmxDocument tmxForDictEntries(const DictEntryList &entries, const QString &baseCode, const QString &targetCode,
                              const QString &toolVersion)
{
    TmxDocument memory;
    memory.sourceLanguage = baseCode;
    memory.toolName = u"Quillmere"_s;
    memory.toolVersion = toolVersion;
    memory.units.reserve(entries.size());
    for (const DictEntryPointer &entry : entries) {
        // A unit needs both texts, so an entry without a key or a value is left out and the memory
        // may hold fewer units than the list has entries.
        if (!entry->key() || !entry->value())
            continue;
        memory.units.append(TmxUnit{{{baseCode, *entry->key()}, {targetCode, *entry->value()}}});
    }
    return memory;
}

Result<DictEntryList> dictEntriesOfTmx(const TmxDocument &memory, const QString &baseCode, const QString &targetCode)
{
    QSet<QString> languages;
    for (const TmxUnit &unit : memory.units) {
        for (const TmxVariant &variant : unit.variants)
            languages.insert(variant.language);
    }
    const QStringList present(languages.begin(), languages.end());
    const std::optional<QString> base = matchingLanguageCode(present, baseCode);
    const std::optional<QString> target = matchingLanguageCode(present, targetCode);
    // When neither language is found, the message names the base.
    if (!base || !target)
        return failure(Failure::Kind::Unsupported,
                       u"the translation memory holds no texts in \"%1\" (it has: %2); nothing was imported"_s.arg(
                           base ? targetCode : baseCode, present.isEmpty() ? u"none"_s : present.join(u", "_s)));
    DictEntryList entries;
    entries.reserve(memory.units.size());
    for (const TmxUnit &unit : memory.units) {
        const TmxVariant *from = nullptr;
        const TmxVariant *to = nullptr;
        for (const TmxVariant &variant : unit.variants) {
            // The first variant in a language wins and a later one is passed over. If both sides
            // match the same code, the first such variant becomes the base text and the second the
            // translation.
            if (!from && variant.language == *base)
                from = &variant;
            else if (!to && variant.language == *target)
                to = &variant;
        }
        if (from && to)
            entries.append(std::make_shared<DictEntry>(from->text, to->text));
    }
    return entries;
}

Result<DictEntryList> dictEntriesOfTmxFile(const QString &path, const QString &baseCode, const QString &targetCode)
{
    const QFileInfo info(path);
    // A path that is no regular file skips this check and goes on to readFile.
    if (info.isFile() && info.size() > maximumTmxSize)
        return failure(Failure::Kind::LimitExceeded,
                       u"larger than the %1 MB a TMX file may have"_s.arg(QString::number(maximumTmxSize >> 20)), path);
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure();
    const Result<TmxDocument> memory = readTmx(*bytes);
    Result<DictEntryList> entries = memory ? dictEntriesOfTmx(*memory, baseCode, targetCode)
                                           : Result<DictEntryList>(memory.failure());
    if (!entries) {
        Failure problem = entries.failure();
        problem.path = path;
        return problem;
    }
    return entries;
}

} // namespace qm
