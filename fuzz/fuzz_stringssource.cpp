#include "engine/locfile.h"
#include "formats/plisttextreader.h"
#include "formats/textfile.h"
#include "platform/files.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The source reader's pairs are exactly the platform reader's: the same failures, and the same
// keys with the last value of each, in the order of their first place.
void comparePairsWithThePlatformReader(const QString &text)
{
    const qm::Result<qm::StringsFilePairs> pairs = qm::readStringsFilePairs(text);
    const qm::Result<qm::PlistValue> platform = qm::readTextPropertyList(text);
    if (pairs.ok() != (platform.ok() && platform->isDictionary()))
        std::abort();
    if (!pairs)
        return;
    qm::PlistDictionary texts;
    for (const auto &[key, value] : platform->dictionary()) {
        if (value.isString())
            texts.insert(key, value);
    }
    qm::PlistDictionary read;
    for (const qm::StringsPair &pair : pairs->pairs) {
        read.insert(pair.key, qm::PlistValue(pair.value));
        if (pair.valueStart < 0 || pair.valueLength < 0 || pair.valueStart + pair.valueLength > text.size())
            std::abort();
    }
    if (!(read == texts))
        std::abort();
    // The writer's faster reading gives the same pairs at the same places.
    const qm::Result<qm::StringsFilePairs> forWriting = qm::readStringsFilePairs(text, qm::StringsPairsUse::Writing);
    if (!forWriting || forWriting->pairs.size() != pairs->pairs.size())
        std::abort();
    for (qsizetype i = 0; i < pairs->pairs.size(); ++i) {
        const qm::StringsPair &one = pairs->pairs.at(i);
        const qm::StringsPair &other = forWriting->pairs.at(i);
        if (one.key != other.key || one.value != other.value || one.valueStart != other.valueStart
            || one.valueLength != other.valueLength)
            std::abort();
    }
}

} // namespace

// Any bytes as a strings source, read with themselves as previous version and dictionary, then
// localized. Nothing may crash, and the pairs read are the platform reader's.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static const QString source = QDir(folder.path()).filePath(QStringLiteral("Localizable.strings"));
    static const QString output = QDir(folder.path()).filePath(QStringLiteral("out"));
    static const bool ready = QDir().mkpath(output);
    if (!ready)
        std::abort();

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QString> text = qm::textFromFileData(bytes))
        comparePairsWithThePlatformReader(*text);
    if (!qm::writeFileAtomically(source, bytes))
        std::abort();
    qm::FormatEnvironment environment;
    environment.plistHeader = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(source, source, source, environment);
    if (!file)
        std::abort();
    (void)file->status();
    if (!file->allEntries().isEmpty())
        (void)file->makeLocalizedFileAt(output);
    return 0;
}
