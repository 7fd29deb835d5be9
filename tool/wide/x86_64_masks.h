// Byte classes of 64 bytes at a time, as bit masks (bit i for byte i), with
// SSE2, which every x86-64 processor has, or AVX2 where the processor and
// the system have it: the wide paths of the file list reader and the
// response writer. The block code that picks between them, or takes one,
// includes this file (x86_64_blocks.h, sse2_blocks.h, avx2_blocks.h).
#pragma once
#include <immintrin.h>
#include <stdint.h>

#include "../byte_chunks.h"
#include "../byte_classes.h"

constexpr bool WIDE_BLOCKS = true;
constexpr uint16_t WIDE_BLOCK = 64;
// Bytes past a text that the wide paths may read: a block's masks read the
// byte after it, and a name's copy runs up to a wide block past its start.
constexpr uint16_t BLOCK_SLACK = 3 * WIDE_BLOCK;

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

// The separators as a block mask counts them (byte_classes.h, the carriage
// return among them), in two tests: zero or space (the byte with bit 5
// cleared is zero), and tab to carriage return (the byte less the tab,
// less the run's length but one with saturation, is zero). Checked against
// the definition, for every byte.
constexpr unsigned char FIRST_RUN = 0x09, RUN_LENGTH = 5, SPACE_BIT = 0x20;
constexpr bool in_separators(unsigned char c) {
    return (c & ~SPACE_BIT & 0xFF) == 0 || static_cast<unsigned char>(c - FIRST_RUN) < RUN_LENGTH;
}
constexpr bool separators_match_from(unsigned c) {
    return c > 0xFF ||
           (in_separators(static_cast<unsigned char>(c)) == mask_separator(static_cast<unsigned char>(c)) &&
            separators_match_from(c + 1));
}
static_assert(separators_match_from(0), "the vector separators are the defined ones");
inline bytes16 separators(bytes16 x) {
    // Unsigned, as the subtraction wraps.
    typedef unsigned char ubytes16 __attribute__((vector_size(16)));
    const bytes16 from_tab = reinterpret_cast<bytes16>(reinterpret_cast<ubytes16>(x) - FIRST_RUN);
    const bytes16 past_run = __builtin_ia32_psubusb128(from_tab, bytes16{} + (RUN_LENGTH - 1));
    return ((x & static_cast<char>(~SPACE_BIT)) == 0) | (past_run == 0);
}

// The carriage returns among 16 bytes.
inline bytes16 returns(bytes16 x) { return x == CARRIAGE_RETURN; }

}  // namespace wide_detail

// The separators among the 64 bytes of text at `at`, a carriage return
// counted as one; or, where that could split a name (a carriage return that
// is not right before a true separator, here or in the byte after the
// block: one inside a name, or before one, or before another carriage
// return, whose run may end in a name byte past the block), none: then
// `usable` is false. A list's text holds no Ctrl-Z: the reader cut it there.
struct text_masks {
    uint64_t separators;
    bool usable;
};
// Whether each carriage return among the block's `crs` stands right before
// a true separator: in the block (the separators' bits one byte on), or,
// for one at the block's end, in the byte after it, which is looked at only
// then (most blocks have none there).
inline bool returns_split_nothing(const unsigned char* at, uint64_t separating, uint64_t crs) {
    constexpr uint64_t LAST = uint64_t(1) << 63;
    uint64_t unsure = crs & ~((separating & ~crs) >> 1);
    return __builtin_expect(unsure == 0, 1) || (unsure == LAST && class_of(at[WIDE_BLOCK]) == SEPARATOR);
}
inline text_masks text_masks_of(const unsigned char* at) {
    using namespace wide_detail;
    bytes16 x0 = load16(at), x1 = load16(at + 16), x2 = load16(at + 32), x3 = load16(at + 48);
    uint64_t separating = bits_of(separators(x0), separators(x1), separators(x2), separators(x3));
    uint64_t crs = bits_of(returns(x0), returns(x1), returns(x2), returns(x3));
    return text_masks{separating, returns_split_nothing(at, separating, crs)};
}

// Whether the 64 bytes at `at` are name bytes alone: no separator, and no
// carriage return (which the separators take in).
// Every separator (the carriage return too) lies below 0x21: 64 bytes
// whose least is 0x21 or more are name bytes alone. (A name byte below 0x21,
// a control byte, makes a block fail the test: it then goes the whole way,
// as the test is no more than a shortcut.)
inline bool names_only_in(const unsigned char* at) {
    auto load = [](const unsigned char* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); };
    __m128i least = _mm_min_epu8(_mm_min_epu8(load(at), load(at + 16)), _mm_min_epu8(load(at + 32), load(at + 48)));
    __m128i raised = _mm_max_epu8(least, _mm_set1_epi8(static_cast<char>(FIRST_NAME_ONLY)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(raised, least)) == 0xFFFF;
}

// Whether any of the 64 bytes at `at` is a Ctrl-Z.
inline bool has_ctrl_z(const char* at) {
    using namespace wide_detail;
    bytes16 x0 = load16(at), x1 = load16(at + 16), x2 = load16(at + 32), x3 = load16(at + 48);
    return __builtin_ia32_pmovmskb128((x0 == CTRL_Z) | (x1 == CTRL_Z) | (x2 == CTRL_Z) | (x3 == CTRL_Z)) != 0;
}

// The block masks by SSE2, and by AVX2 (32 bytes a compare), for
// with_block_masks.
struct sse2_masks {
    static constexpr const char name[] = "sse2";
    static void copy(char* to, const void* from, uintptr_t size) { copy_up_to_block(to, from, size); }
    // The lowest set bit of a nonzero mask, as a 64-bit number: g++ 12
    // widens __builtin_ctzll's int once more for each use, where BMI1 is not
    // asked for. TZCNT's encoding, which a processor without BMI1 runs as
    // BSF, the same for a nonzero mask.
    static uintptr_t lowest(uint64_t x) {
        uint64_t bit;
        asm("rep bsfq %1, %0" : "=r"(bit) : "rm"(x) : "cc");
        return bit;
    }
    static text_masks of(const unsigned char* at) { return text_masks_of(at); }
    static bool names_only(const unsigned char* at) { return names_only_in(at); }
    static bool ctrl_z_in(const char* at) { return has_ctrl_z(at); }
};

namespace wide_detail {

typedef char bytes32 __attribute__((vector_size(32)));
typedef unsigned char ubytes32 __attribute__((vector_size(32)));

__attribute__((target("avx2,bmi"))) inline bytes32 load32(const void* at) {
    bytes32 x;
    __builtin_memcpy(&x, at, sizeof x);
    return x;
}
__attribute__((target("avx2,bmi"))) inline uint64_t bits_of(bytes32 f0, bytes32 f1) {
    return uint64_t(unsigned(__builtin_ia32_pmovmskb256(f0))) | uint64_t(unsigned(__builtin_ia32_pmovmskb256(f1))) << 32;
}
// With AVX2's byte shuffle, a byte is a separator where it equals the
// entry of SEPARATOR_OF for its low four bits, or is zero: the entry is the
// one separator with those low bits (space for 0, tab to carriage return
// for 9 to 13), and for the others a byte whose low bits differ, which no
// byte with those low bits can equal. A byte of 0x80 and above looks up 0
// and is no zero byte. Checked against the definition, for every byte.
constexpr unsigned char SEPARATOR_OF[16] = {0x20, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                            0x19, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1F, 0x10};
constexpr bool shuffle_matches_from(unsigned c) {
    return c > 0xFF || ((c < 0x80 && (c == SEPARATOR_OF[c & 15] || c == 0)) == mask_separator(static_cast<unsigned char>(c)) &&
                        shuffle_matches_from(c + 1));
}
static_assert(shuffle_matches_from(0), "the shuffled separators are the defined ones");
__attribute__((target("avx2,bmi"))) inline bytes32 separators(bytes32 x) {
    const bytes32 table = {
        0x20, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1F, 0x10,
        0x20, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1F, 0x10};
    return (x == __builtin_ia32_pshufb256(table, x)) | (x == 0);
}

// Whether the processor has AVX2 and the system saves its registers
// (CPUID leaf 1: OSXSAVE and AVX; XCR0: the SSE and AVX states; leaf 7:
// AVX2, and BMI1, which every processor with AVX2 has and the AVX2 code
// takes for its bit clearing); asked once, a race between threads asking first being harmless.
inline bool ask_avx2() {
    unsigned a, b, c, d;
    asm("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(0));
    if (a < 7) return false;
    asm("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(1), "c"(0));
    if ((c & (1u << 27)) == 0 || (c & (1u << 28)) == 0) return false;
    unsigned xcr0_low, xcr0_high;
    asm("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    if ((xcr0_low & 6) != 6) return false;
    asm("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(7), "c"(0));
    return (b & (1u << 5)) != 0 && (b & (1u << 3)) != 0;
}
inline int8_t avx2_known = -1;
inline bool has_avx2() {
    if (avx2_known < 0) avx2_known = ask_avx2() ? 1 : 0;
    return avx2_known != 0;
}

}  // namespace wide_detail

struct avx2_masks {
    static constexpr const char name[] = "avx2";
    // TZCNT by hand: the compiler clears the result register before each
    // of its own (a false dependency some processors have), two
    // instructions a name here.
    __attribute__((target("avx2,bmi"))) static uintptr_t lowest(uint64_t x) {
        uint64_t bit;
        asm("tzcntq %1, %0" : "=r"(bit) : "rm"(x) : "cc");
        return bit;
    }
    // As copy_up_to_block, a 32-byte move at a time (a memcpy of 32 bytes
    // is two 16-byte moves under the compiler's generic tuning).
    __attribute__((target("avx2,bmi"))) static void copy(char* to, const void* from, uintptr_t size) {
        typedef char moved __attribute__((vector_size(WIDE_COPY), aligned(1), may_alias));
        *reinterpret_cast<moved*>(to) = *static_cast<const moved*>(from);
        if (size > WIDE_COPY)
            reinterpret_cast<moved*>(to)[1] = static_cast<const moved*>(from)[1];
    }
    __attribute__((target("avx2,bmi"))) static text_masks of(const unsigned char* at) {
        using namespace wide_detail;
        bytes32 x0 = load32(at), x1 = load32(at + 32);
        uint64_t separating = bits_of(separators(x0), separators(x1));
        uint64_t crs = bits_of(x0 == CARRIAGE_RETURN, x1 == CARRIAGE_RETURN);
        return text_masks{separating, returns_split_nothing(at, separating, crs)};
    }
    // Every separator (the carriage return too) lies below 0x21: 64 bytes
    // whose least is 0x21 or more are name bytes alone. (A name byte below
    // 0x21, a control byte, makes a block fail the test: it then goes the
    // whole way, as the test is no more than a shortcut.)
    __attribute__((target("avx2,bmi"))) static bool names_only(const unsigned char* at) {
        __m256i least = _mm256_min_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32)));
        __m256i raised = _mm256_max_epu8(least, _mm256_set1_epi8(static_cast<char>(FIRST_NAME_ONLY)));
        return _mm256_movemask_epi8(_mm256_cmpeq_epi8(raised, least)) == -1;
    }
    __attribute__((target("avx2,bmi"))) static bool ctrl_z_in(const char* at) {
        using namespace wide_detail;
        bytes32 x0 = load32(at), x1 = load32(at + 32);
        return __builtin_ia32_pmovmskb256((x0 == CTRL_Z) | (x1 == CTRL_Z)) != 0;
    }
};

// Runs `loop(masks)`, a loop over blocks, with AVX2's masks: the whole
// loop is compiled for AVX2 here.
template <typename Loop>
__attribute__((target("avx2,bmi"), flatten)) inline auto run_with_avx2(Loop& loop) {
    return loop(avx2_masks{});
}
