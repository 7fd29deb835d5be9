// Bytes moved a chunk (a machine register's width) or a wide copy at a time:
// the response writer's line parts and name copies. Chunks are read in the
// machine's own (little-endian) order, so the first byte in memory is the
// lowest.
#pragma once
#include <stdint.h>

using byte_chunk = uintptr_t;
constexpr uint16_t CHUNK = sizeof(byte_chunk);

// The index of the lowest set bit of a nonzero block mask (bit i for byte i
// of a block), pointer-wide, so that adding it to a pointer needs no
// widening.
inline uintptr_t lowest_set_bit(uint64_t x) { return static_cast<unsigned>(__builtin_ctzll(x)); }

// The wide paths (wide_blocks.h) move a name's bytes this many at a time.
constexpr uint16_t WIDE_COPY = 32;

// Copies `size` bytes, at most two wide copies' worth (a wide block), a
// wide copy at a time: up to WIDE_COPY - 1 bytes past them (WIDE_COPY when
// `size` is 0) are read and written too, so both sides need that room.
inline void copy_up_to_block(char* to, const void* from, uintptr_t size) {
    __builtin_memcpy(to, from, WIDE_COPY);
    if (size > WIDE_COPY) __builtin_memcpy(to + WIDE_COPY, static_cast<const char*>(from) + WIDE_COPY, WIDE_COPY);
}
