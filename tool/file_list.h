// The file list reader and the name table it fills.
#pragma once
#include <stdint.h>

// Every block holds this many readable bytes past its `size`, so that its
// names can be read a chunk (tool/byte_chunks.h) at a time up to the end.
constexpr uint32_t NAME_BLOCK_SLACK = sizeof(uintptr_t);

// Names are kept in file order, one after another, each with its zero byte,
// in bytes [0, used) of a chain of blocks (some of which may be empty); the
// memory is never released, and a name never spans two blocks.
struct name_block {
    name_block* next;
    uint32_t used, size;  // bytes of `bytes` taken and available
    char* bytes;  // size + NAME_BLOCK_SLACK bytes
};

struct name_table {
    name_block* first;
    name_block* last;
    // Pointer-wide: every name takes at least two bytes of memory, so the
    // count cannot outgrow it (a 32-bit count would wrap at 2^32 names).
    uintptr_t count;
    // The last name, known as the reader ends it.
    const char* last_name;
};
static_assert(sizeof(name_table::count) >= sizeof(void*), "the name count is as wide as a pointer");

enum list_status : uint8_t {
    LIST_READ,         // the table holds every name (perhaps none)
    LIST_NOT_OPENED,   // no such file, or not a file
    LIST_NOT_READ,     // reading failed partway, or ended short of the file's size
    LIST_NO_MEMORY,    // the names do not fit in memory
    LIST_UTF16,        // the text begins with a UTF-16 byte-order mark
};

// Reads the names of the file list at `path` into `file_names`, in file
// order, each as its own copy, reading through `buffer` (`size` bytes, at
// least 3, the caller's; on DOS at most 65535): a UTF-8 byte-order mark at
// the very start is skipped, a UTF-16 one (either byte order) there refuses
// the whole file, carriage returns are dropped, the text ends at the first
// Ctrl-Z, and names are split at white space and zero bytes. A plain file
// read to its end must give all the bytes its size says. The file is closed
// again whatever happened; prints nothing.
list_status read_file_list(const char* path, name_table* file_names, char* buffer, uint32_t size);

// Blocks are asked for in this size, or all the platform has left where
// that is less (one block then takes the whole DOS segment, and no name is
// ever moved out of a block that is full); where even that is not to be
// had, smaller ones down to what the name in hand needs.
constexpr uint32_t BLOCK_REQUEST = uint32_t(1) << 20;

// The bytes a new block asks for, and the fewest it can do with.
struct block_request {
    uint32_t size, need;
};
// Sizes a new block that takes over an unfinished name of
// `unfinished_length` bytes with `coming` more bytes read: twice what is in
// hand, at least BLOCK_REQUEST, and never more than a 32-bit request can
// carry. Returns false when even the unfinished name cannot be held.
bool size_new_block(uint32_t unfinished_length, uint32_t coming, block_request* request);

// What a byte-order mark at the start of a file makes of it, from the
// `count` bytes in hand (the whole file where it is shorter than 3 bytes):
// the bytes of a UTF-8 mark to skip (3, or 0 where there is none), or
// MARK_UTF16 where the file begins with a UTF-16 mark (FF FE or FE FF).
constexpr int16_t MARK_UTF16 = -1;
int16_t byte_order_mark(const unsigned char* bytes, uint32_t count);
