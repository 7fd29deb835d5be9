// The file list reader and the name table it fills.
#pragma once
#include <stdint.h>

// Names are kept in file order, one after another, each with its zero byte,
// in bytes [0, used) of a chain of blocks (some of which may be empty); the
// memory is never released, and a name never spans two blocks. A block has
// sizeof(uintptr_t) readable bytes past `size`, for reading a word at a time.
struct name_block {
    name_block* next;
    uint32_t used, size;  // bytes of `bytes` taken and available
    char* bytes;
};

struct name_table {
    name_block* first;
    name_block* last;
    int32_t count;
};

// Reads the names of the file list at `path` into `file_names`, in file
// order, each as its own copy: carriage returns are dropped, the text ends at
// the first Ctrl-Z, and names are split at white space and zero bytes. When
// the list cannot be opened or read, or memory runs out, prints the message
// and ends the run with status 1; an empty list leaves a count of 0.
void read_file_list(const char* path, name_table* file_names);

// Blocks are asked for in this size; where that much is not to be had,
// smaller ones down to what the name in hand needs.
constexpr uint32_t BLOCK_REQUEST = uint32_t(1) << 20;

// The bytes a new block asks for, and the fewest it can do with.
struct block_request {
    uint32_t size, need;
};
// Sizes a new block that takes over an unfinished name of `open_length`
// bytes with `coming` more bytes read: twice what is in hand, at least
// BLOCK_REQUEST, and never more than a 32-bit request can carry. Returns
// false when even the unfinished name cannot be held.
bool size_new_block(uint32_t open_length, uint32_t coming, block_request* request);
