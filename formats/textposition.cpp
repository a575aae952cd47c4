/*
 * Counts the line ends before an offset in one pass.
 */
#include "formats/textposition.h"

namespace qm {

TextPosition textPosition(QStringView text, qsizetype offset)
{
    TextPosition position;
    qsizetype lineStart = 0;
    const qsizetype end = qMin(offset, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
            ++position.line;
            lineStart = i + 1;
        }
    }
    position.column = int(qMin<qsizetype>(offset - lineStart, 0x7FFFFFFF)) + 1;
    return position;
}

} // namespace qm
