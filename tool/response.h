// The response writer: the file list's names as a librarian's response file,
// written as the text of names arrives, a piece at a time.
#pragma once
#include "../io/text_out.h"
#include "byte_chunks.h"

// The two style flags; every combination is valid.
struct response_style {
    bool microsoft_style;  // -m: every name continues the list, then ",,"
    bool watcom_style;     // -w: no name but the last continues the list
};

// A line's fixed parts, each stored as one chunk: `prefix` is at most a
// chunk long, and `suffix`, that of a name that is not the last with its
// CR LF, too.
struct line_parts {
    byte_chunk prefix, suffix;
    uint16_t prefix_size, suffix_size;
};

// A response being written. A name's line goes out as its bytes arrive, all
// but its end: only the next name shows that it was not the last, so each
// line's end waits until then (or until response_end).
struct response_writer {
    text_out* out;
    line_parts parts;
    response_style style;
    bool in_name;  // the last byte of the text so far was a name's
    bool named;    // a name's line is open (every line after the first name)
};

// A writer onto `out` in `style`; writes nothing.
response_writer response_start(text_out& out, response_style style);

// Writes the names in the text [text, end), which goes on from the pieces
// before it (a name may go on from one into the next), by the file list's
// rules. The caller keeps LIST_SLACK readable bytes after `end`.
void response_write(response_writer& w, const char* text, const char* end);

// Ends the response: the last name's line, then the Microsoft closing line.
// Returns false, having written nothing, where the text held no names. A
// failed write shows in the stream's next out_flush.
bool response_end(response_writer& w);
