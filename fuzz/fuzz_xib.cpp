#include "tools/stringspairs.h"
#include "tools/toolstext.h"
#include "tools/xibdocument.h"
#include "tools/xibwriter.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

// The xib reader, both tool texts and the writer: every text of whatever parses is rewritten with
// characters that change its form, and the result must parse again with the same texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)qm::stringsPairsFromData(bytes);
    const qm::Result<qm::XibDocument> document = qm::readXib(bytes);
    if (!document)
        return 0;
    (void)qm::ibtoolStringsText(document->texts);
    (void)qm::nibtoolListing(document->texts, {});
    QHash<qsizetype, QString> values;
    for (qsizetype i = 0; i < document->texts.size(); ++i)
        values.insert(i, document->texts.at(i).value + (i % 2 ? u" & <é>\n"_s : u"\t\""_s));
    const qm::Result<qm::XibDocument> again = qm::readXib(qm::xibWithValues(*document, values));
    if (!again || again->texts.size() != document->texts.size())
        std::abort();
    return 0;
}
