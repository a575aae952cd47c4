/*
 * Takes the sequence length and the range of the second byte from the lead byte, checks the
 * remaining bytes, then adds six bits from each to the code point.
 */
#include "formats/utf8sequence.h"

namespace qm {

int utf8SequenceAt(const uchar *p, const uchar *end, char32_t &code)
{
    const uchar lead = *p;
    int length = 0;
    uchar low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        // E0 80 80 would be an overlong U+0000, and ED A0 80 the surrogate U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // From here on a return of 0 leaves the lead's bits in code.
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (p[k] < 0x80 || p[k] > 0xBF)
            return 0;
    }
    for (int k = 1; k < length; ++k)
        code = (code << 6) | (p[k] & 0x3F);
    return length;
}

} // namespace qm
