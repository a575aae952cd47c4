#pragma once

namespace qm {

// The value of a hexadecimal digit of either case, or -1 for any other byte or character.
constexpr int hexDigitValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace qm
