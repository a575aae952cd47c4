#pragma once

#include <QtGlobal>

namespace qm {

// The length of the well-formed UTF-8 sequence that starts at p (a byte above 0x7F) and its code
// point, or 0: no overlong forms, no encoded surrogates, nothing past U+10FFFF, nothing cut off.
int utf8SequenceAt(const uchar *p, const uchar *end, char32_t &code);

} // namespace qm
