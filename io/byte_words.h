// Bytes tested and moved a machine word at a time: the fast paths of the
// reader and the output stream. Words are read in the machine's own (little-
// endian) order, so the first byte in memory is the lowest.
#pragma once
#include <stdint.h>

using byte_word = uintptr_t;

// How many bytes of `w`, from its first, come before the first byte below
// `limit` (at most 128); sizeof w when there is none. Only the lowest flag
// of the mask is exact, and only it is used.
inline uint16_t bytes_before_first_below(byte_word w, unsigned limit) {
    constexpr byte_word ones = ~byte_word(0) / 255;
    byte_word flags = (w - ones * limit) & ~w & (ones << 7);
    return flags == 0 ? sizeof w : static_cast<uint16_t>(__builtin_ctzl(flags) / 8);
}
