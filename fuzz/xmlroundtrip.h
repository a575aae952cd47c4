#pragma once

#include "platform/result.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// An XML exchange file's reader, then its writer on whatever it read, and the reader on that.
template<typename Read, typename Write>
int fuzzXmlRoundTrip(const uint8_t *data, size_t size, Read read, Write write)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto document = read(bytes);
    if (!document.ok())
        return 0;
    const qm::Result<QByteArray> written = write(*document);
    // A decoder of an odd declared encoding can give characters XML cannot hold: refused, never
    // written. Whatever is written reads back the same.
    if (!written.ok())
        return 0;
    const auto again = read(*written);
    if (!again.ok() || !(*again == *document))
        std::abort();
    return 0;
}
