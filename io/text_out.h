// An output handle as a text stream: every line feed goes out as carriage
// return and line feed (the DOS text rule), or as itself where the caller
// asks for plain line feeds. Buffered in a block that the caller owns,
// except on the console, where each call's text goes out at once.
#pragma once
#include <stdint.h>

// The smallest block a stream takes: room for a writer that builds a few
// chunks at a time in the block itself.
constexpr uint16_t TEXT_OUT_MIN_BLOCK = 64;

struct text_out {
    int16_t handle;
    char* block;  // the caller's buffer
    char* end;  // its end: at least TEXT_OUT_MIN_BLOCK bytes after `block`
    char* at;  // the end of the bytes waiting to be written
    bool console;  // the console, asked once when the stream is made
    bool failed;  // a write failed since the last out_flush
    bool crlf;  // a line feed goes out as CR LF
};

// A stream on `handle` over `block`, `size` bytes (at least
// TEXT_OUT_MIN_BLOCK), writing line feeds as CR LF unless `crlf` is false.
// Whether the handle is the console is asked here, once; a stream made
// `buffered` writes only when its block is full or flushed, console or not
// (so that a message goes out whole).
text_out text_out_on(int16_t handle, char* block, uint32_t size, bool crlf = true, bool buffered = false);

// Writes a zero-terminated text (a null pointer writes nothing).
void out_text(text_out& out, const char* text);

// Writes out what is buffered. Returns true when every byte since the last
// out_flush reached the output, false when any write failed.
bool out_flush(text_out& out);

// Forgets what waits in the block, unwritten.
inline void out_drop(text_out& out) { out.at = out.block; }

// A window onto the stream's block for a writer that builds its bytes in
// place, with no line-end translation: write from `at` up to `limit`; ask
// for more room before the room left runs out; end each line with
// out_line_end, which sends it at once where the stream is the console; and
// close the window with everything written up to `at`.
struct out_window {
    char* at;
    char* limit;
};
out_window out_open_window(text_out& out);
// Writes out everything up to `at`; returns the block's start, the new place.
char* out_more_room(text_out& out, char* at);
inline char* out_line_end(text_out& out, char* at) { return out.console ? out_more_room(out, at) : at; }
// The most a writer may build in the window between two asks for room:
// the whole block, or none on the console, which takes each line as it is
// made.
inline intptr_t out_window_room(const text_out& out) { return out.console ? 0 : out.end - out.block; }
void out_close_window(text_out& out, char* at);
