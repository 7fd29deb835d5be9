// Bytes tested and moved a chunk (a machine register's width) at a time:
// the fast paths of the file list reader and the response writer, private to
// them. Chunks are read in the machine's own (little-endian) order, so the
// first byte in memory is the lowest.
#pragma once
#include <stdint.h>

using byte_chunk = uintptr_t;
constexpr uint16_t CHUNK = sizeof(byte_chunk);

// The index of the lowest set bit of a nonzero chunk, whatever integer type
// a pointer's width is here: unsigned int on DOS, unsigned long on Linux,
// unsigned long long on 64-bit Windows (where long is 32 bits).
inline unsigned lowest_set_bit(unsigned int x) { return static_cast<unsigned>(__builtin_ctz(x)); }
inline unsigned lowest_set_bit(unsigned long x) { return static_cast<unsigned>(__builtin_ctzl(x)); }
inline unsigned lowest_set_bit(unsigned long long x) { return static_cast<unsigned>(__builtin_ctzll(x)); }

// How many bytes of `c`, from its first, come before the first byte below
// `limit` (at most 128); CHUNK when there is none. Only the lowest flag of
// the mask is exact, and only it is used.
inline uint16_t bytes_before_first_below(byte_chunk c, unsigned limit) {
    constexpr byte_chunk ones = ~byte_chunk(0) / 255;
    byte_chunk flags = (c - ones * limit) & ~c & (ones << 7);
    return flags == 0 ? CHUNK : static_cast<uint16_t>(lowest_set_bit(flags) / 8);
}

// Copies one whole chunk from `from` to `to` and returns how many of its
// bytes come before the first byte below `limit`: the bytes the caller keeps
// (the rest land past them, to be written over). Both sides need CHUNK bytes
// of room.
inline uint16_t copy_chunk_run(char* to, const void* from, unsigned limit) {
    byte_chunk c;
    __builtin_memcpy(&c, from, CHUNK);
    __builtin_memcpy(to, &c, CHUNK);
    return bytes_before_first_below(c, limit);
}

// The wide paths (wide_blocks.h) move a name's bytes this many at a time.
constexpr uint16_t WIDE_COPY = 32;

// Copies `size` bytes from `from` to `to`, WIDE_COPY at a time: up to
// WIDE_COPY - 1 bytes past them (WIDE_COPY when `size` is 0) are read and
// written too, so both sides need that much room.
inline void copy_wide(char* to, const void* from, uintptr_t size) {
    const char* bytes = static_cast<const char*>(from);
    __builtin_memcpy(to, bytes, WIDE_COPY);
    for (uintptr_t i = WIDE_COPY; i < size; i += WIDE_COPY) __builtin_memcpy(to + i, bytes + i, WIDE_COPY);
}
