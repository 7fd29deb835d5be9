// Byte classes of 64 bytes at a time, as bit masks (bit i for byte i), a
// byte at a time from their definition (byte_classes.h): where the processor
// has no byte vectors, the wide paths of the file list reader and the
// response writer are left out (WIDE_BLOCKS is false) and these only keep
// the calls well-formed; elsewhere they are the reference that a unit test
// holds a processor's vector forms to. The build picks this file or a
// processor's own of the same name.
#pragma once
#include <stdint.h>

#include "../../byte_classes.h"

constexpr bool WIDE_BLOCKS = false;
constexpr uint16_t WIDE_BLOCK = 64;

// See the x86-64 file for what these give.
struct reader_masks {
    uint64_t separators;
    bool usable;
};
inline reader_masks reader_masks_of(const unsigned char* at) {
    reader_masks m{0, true};
    for (uint16_t i = 0; i < WIDE_BLOCK; ++i) {
        if (mask_unusable(at[i], at[i + 1])) return reader_masks{0, false};
        if (mask_separator(at[i], at[i + 1])) m.separators |= uint64_t(1) << i;
    }
    return m;
}

inline uint64_t zero_mask_of(const char* at) {
    uint64_t m = 0;
    for (uint16_t i = 0; i < WIDE_BLOCK; ++i)
        if (at[i] == 0) m |= uint64_t(1) << i;
    return m;
}
