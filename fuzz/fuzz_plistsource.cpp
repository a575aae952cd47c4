#include "engine/plistformat.h"
#include "formats/propertylist.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any tree read from any bytes: its texts become entries (the tree is its own previous version and
// its texts their own dictionary), and a localized write with nothing translated gives the tree back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::PlistValue> tree = qm::readPropertyList(bytes);
    if (!tree)
        return 0;
    const qm::Result<qm::PlistFormat::Entries> entries = qm::PlistFormat::entriesOfTree(*tree, &*tree, nullptr);
    if (!entries)
        return 0;
    QList<qm::LocEntry *> pointers;
    for (const std::unique_ptr<qm::LocEntry> &entry : *entries)
        pointers.append(entry.get());
    QStringList texts;
    const qm::Result<qm::PlistValue> localized =
        qm::PlistFormat::localizedTree(*tree, qm::PlistFormat::translationsOfEntries(pointers, texts));
    if (localized && !(*localized == *tree))
        std::abort();
    if (localized)
        (void)qm::xmlPropertyListData(*localized);
    return 0;
}
