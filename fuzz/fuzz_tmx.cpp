#include "formats/tmxdocument.h"
#include "fuzz/xmlroundtrip.h"

// The TMX reader, then the writer on whatever it read, and the reader on that.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzXmlRoundTrip(data, size, qm::readTmx, qm::tmxData);
}
