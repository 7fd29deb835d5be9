// The file list reader, and the text of names it leaves for the writer.
#pragma once
#include <stdint.h>

#include "wide_blocks.h"

// The reader leaves the list's text where it read it, in one region of
// memory, and the writer splits it into names as it writes them: no name is
// copied before it is written. Every region holds this many readable bytes
// past its text, so that the block code can read a wide block and the
// bytes after it up to the text's end: none where it reads byte by byte.
constexpr uint32_t NAME_TEXT_SLACK = BLOCK_SLACK;

// The names, as a text by the file list's rules (byte_classes.h): in the
// file's own bytes where they fitted in memory as they came, squeezed where
// memory ran short (carriage returns dropped, each run of separators one
// zero byte), which splits into the same names. The text ends before any
// Ctrl-Z and begins after any UTF-8 byte-order mark; the memory is never
// released.
struct name_text {
    const char* text;
    const char* end;
    // The last name, [last_name, last_end) (carriage returns in it are
    // still to be dropped), which takes the last line's suffix; null where
    // the list holds no names. The names before it lie in [text, last_name).
    const char* last_name;
    const char* last_end;
};

enum list_status : uint8_t {
    LIST_READ,         // the text holds every name (perhaps none)
    LIST_NOT_OPENED,   // no such file, or not a file
    LIST_NOT_READ,     // reading failed partway, or ended short of the file's size
    LIST_NO_MEMORY,    // the names do not fit in memory
    LIST_UTF16,        // the text begins with a UTF-16 byte-order mark
};

// Reads the file list at `path` into `file_names`, each read asking for at
// most `read_size` bytes (at least 1; on DOS at most 65535), into one region
// of memory sized from the file's size where it has one, or from what the
// platform has left (the DOS segment's rest), made larger where the text
// outgrows it and memory allows, and squeezed where it does not. A UTF-8
// byte-order mark at the very start is skipped, a UTF-16 one (either byte
// order) there refuses the whole file, and the text ends at the first
// Ctrl-Z. A plain file read to its end must give all the bytes its size
// says. The file is closed again whatever happened; prints nothing.
list_status read_file_list(const char* path, name_text* file_names, uint32_t read_size);

// What a byte-order mark at the start of a file makes of it, from the
// `count` bytes in hand (the whole file where it is shorter than 3 bytes):
// the bytes of a UTF-8 mark to skip (3, or 0 where there is none), or
// MARK_UTF16 where the file begins with a UTF-16 mark (FF FE or FE FF).
constexpr int16_t MARK_UTF16 = -1;
int16_t byte_order_mark(const unsigned char* bytes, uint32_t count);

// Squeezes the text [from, to) in place by the file list's rules: carriage
// returns dropped, each run of separators made one zero byte (none where
// `after_separator` says the text before `from` ended in one), name bytes
// kept in order. Returns the new end; the text splits into the same names.
char* squeeze_text(char* from, char* to, bool after_separator = false);

// Sizes a larger region for a text of `used` bytes: twice as large, and
// never more than a 32-bit request can carry with the slack. Returns 0 when
// no larger region can be asked for.
uint32_t larger_region(uint32_t used);
