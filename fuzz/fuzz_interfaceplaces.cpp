#include "engine/interfaceplaces.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes as an interface document: the places come back or none do, and a place never starts or
// ends with its separator.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QHash<QString, QString> places = qm::interfaceObjectPlaces(bytes);
    for (const QString &place : places) {
        if (place.startsWith(QStringLiteral(" > ")) || place.endsWith(QStringLiteral(" > ")))
            std::abort();
    }
    return 0;
}
