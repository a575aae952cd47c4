#pragma once

#include <QtGlobal>

namespace qm::typedstream {

// The bytes that open a value of a typed stream in place of a small integer.
enum Tag : quint8 {
    Integer16 = 0x81,
    Integer32 = 0x82,
    Real = 0x83,
    New = 0x84,
    Nil = 0x85,
    EndOfObject = 0x86,
    Integer64 = 0x87,
};

// A reference to the shared table's entry `number` is written as the integer number - 110.
inline constexpr qint64 kReferenceBase = 110;

} // namespace qm::typedstream
