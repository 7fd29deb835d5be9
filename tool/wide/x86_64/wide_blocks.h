// Byte classes of 64 bytes at a time, as bit masks (bit i for byte i), with
// SSE2, which every x86-64 processor has: the wide paths of the file list
// reader and the response writer. The build picks this file or the
// portable one of the same name.
#pragma once
#include <stdint.h>

#include "../../byte_classes.h"

constexpr bool WIDE_BLOCKS = true;
constexpr uint16_t WIDE_BLOCK = 64;

namespace wide_detail {

typedef char bytes16 __attribute__((vector_size(16)));

inline bytes16 load16(const void* at) {
    bytes16 x;
    __builtin_memcpy(&x, at, sizeof x);
    return x;
}

// Bit i is set where byte i of `flags` (each 0 or all ones) is set.
inline uint64_t bits_of(bytes16 f0, bytes16 f1, bytes16 f2, bytes16 f3) {
    return uint64_t(unsigned(__builtin_ia32_pmovmskb128(f0))) |
           uint64_t(unsigned(__builtin_ia32_pmovmskb128(f1))) << 16 |
           uint64_t(unsigned(__builtin_ia32_pmovmskb128(f2))) << 32 |
           uint64_t(unsigned(__builtin_ia32_pmovmskb128(f3))) << 48;
}

// The separators as a block mask counts them (byte_classes.h), in three
// compares: zero, space, and tab to carriage return, which holds the
// carriage return too; `others` sends the block narrow where one is not
// right before a line feed. Checked against the definition, for every byte.
constexpr unsigned char FIRST_RUN = 0x09, RUN_LENGTH = 5;
constexpr bool in_separators(unsigned char c) {
    return c == 0 || c == 0x20 || static_cast<unsigned char>(c - FIRST_RUN) < RUN_LENGTH;
}
constexpr bool separators_match_from(unsigned c) {
    return c > 0xFF || (in_separators(static_cast<unsigned char>(c)) == mask_separator(static_cast<unsigned char>(c), LINE_FEED) &&
                        separators_match_from(c + 1));
}
static_assert(separators_match_from(0), "the vector separators are the defined ones");
inline bytes16 separators(bytes16 x) {
    typedef unsigned char ubytes16 __attribute__((vector_size(16)));
    ubytes16 tab_on = reinterpret_cast<ubytes16>(x) - FIRST_RUN;
    return (x == 0) | (x == 0x20) | reinterpret_cast<bytes16>(tab_on < RUN_LENGTH);
}

// Where the text rules ask for more than a split at separators: a Ctrl-Z,
// or a carriage return that is not right before a line feed (`next` holds
// the bytes one place on).
inline bytes16 others(bytes16 x, bytes16 next) {
    return (x == CTRL_Z) | ((x == CARRIAGE_RETURN) & ~(next == LINE_FEED));
}

}  // namespace wide_detail

// The separators among the 64 bytes at `at`, or, where any of those bytes
// needs more than a split at separators (see `others`), none: then
// `usable` is false. Reads the byte after them too.
struct reader_masks {
    uint64_t separators;
    bool usable;
};
inline reader_masks reader_masks_of(const unsigned char* at) {
    using namespace wide_detail;
    bytes16 x0 = load16(at), x1 = load16(at + 16), x2 = load16(at + 32), x3 = load16(at + 48);
    bytes16 other = others(x0, load16(at + 1)) | others(x1, load16(at + 17)) | others(x2, load16(at + 33)) |
                    others(x3, load16(at + 49));
    if (__builtin_ia32_pmovmskb128(other) != 0) return reader_masks{0, false};
    return reader_masks{bits_of(separators(x0), separators(x1), separators(x2), separators(x3)), true};
}

// The zero bytes among the 64 bytes at `at`.
inline uint64_t zero_mask_of(const char* at) {
    using namespace wide_detail;
    bytes16 x0 = load16(at), x1 = load16(at + 16), x2 = load16(at + 32), x3 = load16(at + 48);
    return bits_of(x0 == 0, x1 == 0, x2 == 0, x3 == 0);
}
