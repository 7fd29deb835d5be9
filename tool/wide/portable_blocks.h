// Byte classes of 64 bytes at a time, as bit masks (bit i for byte i), a
// byte at a time from their definition (byte_classes.h): where the processor
// has no byte vectors, the wide paths of the file list reader and the
// response writer are left out (WIDE_BLOCKS is false) and these only keep
// the calls well-formed; elsewhere they are the reference that a unit test
// holds a processor's vector forms to. The build includes this file or a
// processor's own (wide_blocks.h).
#pragma once
#include <stdint.h>

#include "../byte_chunks.h"
#include "../byte_classes.h"

constexpr bool WIDE_BLOCKS = false;
constexpr uint16_t WIDE_BLOCK = 64;
// Bytes past a text that the code here may read: none, as it reads the
// text a byte at a time (the DOS program's names take that room).
constexpr uint16_t BLOCK_SLACK = 0;

// See the x86-64 file for what these give.
inline bool has_ctrl_z(const char* at) {
    for (uint16_t i = 0; i < WIDE_BLOCK; ++i)
        if (defined_class(static_cast<unsigned char>(at[i])) == END_OF_TEXT) return true;
    return false;
}

struct text_masks {
    uint64_t separators;
    bool usable;
};
inline text_masks text_masks_of(const unsigned char* at) {
    text_masks m{0, true};
    for (uint16_t i = 0; i < WIDE_BLOCK; ++i) {
        if (mask_unusable(at[i], at[i + 1])) return text_masks{0, false};
        if (mask_separator(at[i])) m.separators |= uint64_t(1) << i;
    }
    return m;
}

struct portable_masks {
    static constexpr const char name[] = "portable";
    static void copy(char* to, const void* from, uintptr_t size) { copy_up_to_block(to, from, size); }
    static uintptr_t lowest(uint64_t x) { return lowest_set_bit(x); }
    static text_masks of(const unsigned char* at) { return text_masks_of(at); }
    static bool names_only(const unsigned char* at) {
        for (uint16_t i = 0; i < WIDE_BLOCK; ++i)
            if (mask_separator(at[i])) return false;
        return true;
    }
    static bool ctrl_z_in(const char* at) { return has_ctrl_z(at); }
};
template <typename Loop>
inline auto with_block_masks(Loop&& loop) {
    return loop(portable_masks{});
}
