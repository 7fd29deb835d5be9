// Standard output as a DOS text stream: every line feed goes out as carriage
// return and line feed. Buffered in the platform's block size, except on a
// character device, where each call's text goes out at once.
#pragma once
#include <stdint.h>

// Writes a zero-terminated text (a null pointer writes nothing).
void out_text(const char* text);
// Writes zero-terminated texts one after another, then a line end; the
// texts hold no line feed.
void out_line(const char* const texts[], int16_t count);
// Writes each zero-terminated text in [texts, end) as a line: `prefix`, the
// text, `suffix`, a line end. None of them holds a line feed; `prefix` is at
// most a word long (sizeof(uintptr_t) bytes), `suffix` two bytes less, and a
// word past `end` must be readable.
void out_lines(const char* texts, const char* end, const char* prefix, const char* suffix);

// Writes out what is buffered. Returns 1 when every byte since the last
// out_flush reached the output, 0 when any write failed; the output's kind
// (device or not) is looked at again on the next write.
int16_t out_flush();
