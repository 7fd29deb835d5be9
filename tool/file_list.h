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
    int32_t count;
    // The last name, known as the reader ends it.
    const char* last_name;
};

enum list_status : uint8_t {
    LIST_READ,         // the table holds every name (perhaps none)
    LIST_NOT_OPENED,   // no such file, or not a file
    LIST_NOT_READ,     // reading failed partway
    LIST_NO_MEMORY,    // the names do not fit in memory
    LIST_UTF16,        // the text begins with a UTF-16 byte-order mark
};

// Reads the names of the file list at `path` into `file_names`, in file
// order, each as its own copy, reading through `buffer` (`size` bytes, at
// least 3, the caller's; on DOS at most 65535): a UTF-8 byte-order mark at
// the very start is skipped, a UTF-16 one (either byte order) refuses the
// whole file, carriage returns are dropped, the text ends at the first Ctrl-Z,
// and names are split at white space and zero bytes. The file is closed
// again whatever happened; prints nothing.
list_status read_file_list(const char* path, name_table* file_names, char* buffer, uint32_t size);

// Blocks are asked for in this size; where that much is not to be had,
// smaller ones down to what the name in hand needs.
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
