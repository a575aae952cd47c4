#include "engine/locfile.h"
#include "platform/files.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes as a strings source, read with themselves as previous version and dictionary, then
// localized. Nothing may crash; a source whose lines hold escapes the reader does not know may
// give a localized file that does not read back, which the write reports.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static const QString source = QDir(folder.path()).filePath(QStringLiteral("Localizable.strings"));
    static const QString output = QDir(folder.path()).filePath(QStringLiteral("out"));
    static const bool ready = QDir().mkpath(output);
    if (!ready)
        std::abort();

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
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
