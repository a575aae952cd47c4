#pragma once

#include "formats/orderedjson.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>

namespace qm {

// What readJson does for the bytes of source from `from` to `to`; the objects and arrays lazyDepth
// levels down (none when -1) are checked and kept as their source text.
Result<JsonDocument> parseJson(const QByteArray &source, qsizetype from, qsizetype to, int lazyDepth);

// The white space of Xcode's layout: `newlines` line feeds (up to two), then `spaces` spaces; empty
// past the deepest nesting the reader accepts.
QByteArrayView xcodeLayoutSpace(int newlines, qsizetype spaces);

} // namespace qm
