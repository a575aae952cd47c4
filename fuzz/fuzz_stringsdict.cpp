#include "formats/stringsdict.h"

#include <cstddef>
#include <cstdint>

// A plural rules file read and written back with its own rules.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::StringsDict> file = qm::StringsDict::fromData(bytes);
    if (file)
        (void)file->dataWithRules(file->rules());
    return 0;
}
