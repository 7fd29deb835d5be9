// The file list reader: the list read a block at a time, with the text
// rules that hold for the text as a whole (a byte-order mark at the start,
// the Ctrl-Z that ends it); the writer splits each piece into names.
#pragma once
#include <stdint.h>

#include "wide_blocks.h"

// Readable bytes past the end of the block the list is read into, so that
// the block code can read a wide block and the bytes after it up to the
// text's end: none where it reads byte by byte.
constexpr uint32_t LIST_SLACK = BLOCK_SLACK;
// The smallest block: room for a byte-order mark.
constexpr uint32_t LIST_MIN_BLOCK = 3;

enum list_status : uint8_t {
    LIST_END,          // the text has ended: every piece was handed out
    LIST_NOT_OPENED,   // no such file, or not a file
    LIST_NOT_READ,     // reading failed partway, or ended short of the file's size
    LIST_NO_MEMORY,    // no room for a block to read into
    LIST_UTF16,        // the text begins with a UTF-16 byte-order mark
    LIST_TEXT,         // list_open: the list is open; list_next: a piece is in hand
};

struct file_list {
    int16_t handle;
    char* block;
    uint32_t size;
    // Bytes of a plain file's size at open not yet read (reads stop there,
    // so a list never reads output appended to it); where it has no size,
    // more than any list holds.
    uint64_t unread;
    bool sized;   // a plain file with a size: its reads must reach it
    bool marked;  // the start was looked at for a byte-order mark
    bool ended;
    // The last read of a list with no size gave less than it asked for: the
    // next may wait for its writer.
    bool drained;
};

// A piece of the text, [text, end), in the list's block: valid until the
// next list_next.
struct text_piece {
    const char* text;
    const char* end;
};

// Opens the list at `path`, to be read into `block`: `size` bytes (at least
// LIST_MIN_BLOCK; on DOS at most 65535), LIST_SLACK more readable after
// them. Returns LIST_TEXT where it is open, else why not (nothing is left
// open then). Prints nothing.
list_status list_open(file_list* list, const char* path, char* block, uint32_t size);

// Reads the next piece of the text: LIST_TEXT with a piece (perhaps empty),
// LIST_END once the text has ended (the file's end, a plain file's size at
// open reached, the first Ctrl-Z), or what went wrong. A UTF-8 byte-order
// mark at the very start is skipped, and a UTF-16 one (either byte order)
// there refuses the whole file. A plain file must give all the bytes its
// size says.
list_status list_next(file_list* list, text_piece* piece);

void list_close(file_list* list);

// What a byte-order mark at the start of a file makes of it, from the
// `count` bytes in hand (the whole file where it is shorter than 3 bytes):
// the bytes of a UTF-8 mark to skip (3, or 0 where there is none), or
// MARK_UTF16 where the file begins with a UTF-16 mark (FF FE or FE FF).
constexpr int16_t MARK_UTF16 = -1;
int16_t byte_order_mark(const unsigned char* bytes, uint32_t count);
