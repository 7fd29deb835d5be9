// An output handle as a text stream: every line feed goes out as carriage
// return and line feed (the DOS text rule), or as itself where the caller
// asks for plain line feeds. Buffered in a block that the caller owns,
// except on a character device, where each call's text goes out at once.
#pragma once
#include <stdint.h>

// The smallest block a stream takes: room for a writer that builds a few
// chunks at a time in the block itself.
constexpr uint16_t TEXT_OUT_MIN_BLOCK = 64;

struct text_out {
    int16_t handle;
    char* block;  // the caller's buffer
    uint16_t size;  // its size, at least TEXT_OUT_MIN_BLOCK
    uint16_t used;  // bytes of it waiting to be written
    bool device;  // a character device, asked once when the stream is made
    bool failed;  // a write failed since the last out_flush
    bool crlf;  // a line feed goes out as CR LF
};

// A stream on `handle` over `block`, `size` bytes (at least
// TEXT_OUT_MIN_BLOCK), writing line feeds as CR LF unless `crlf` is false.
// Whether the handle is a device is asked here, once.
text_out text_out_on(int16_t handle, char* block, uint16_t size, bool crlf = true);

// Writes a zero-terminated text (a null pointer writes nothing).
void out_text(text_out& out, const char* text);

// Writes out what is buffered. Returns true when every byte since the last
// out_flush reached the output, false when any write failed.
bool out_flush(text_out& out);

// For a writer that builds its bytes in the block itself, with no line-end
// translation: out_start gives the place to write at, out_full_block writes
// out everything up to `to` and gives the block's start as the new place
// (the writer calls it before the room left would run out), and out_end
// takes everything written up to `to` into the stream.
char* out_start(text_out& out);
char* out_full_block(text_out& out, char* to);
void out_end(text_out& out, char* to);
