#include "engine/locarchiving.h"
#include "engine/locfile.h"

#include <cstddef>
#include <cstdint>

// The files of a project as the project reader decodes them, in place, from any bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)qm::unarchiveFilesWithData(bytes, {}, bytes); // the entries' texts shared with the bytes
    (void)qm::unarchiveFilesWithData(bytes, {});        // and copied
    return 0;
}
