#include "formats/xliffdocument.h"
#include "fuzz/xmlroundtrip.h"

// The XLIFF reader, then the writer on whatever it read, and the reader on that.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzXmlRoundTrip(data, size, qm::readXliff, qm::xliffData);
}
