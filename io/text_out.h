// Standard output as a DOS text stream: every line feed goes out as carriage
// return and line feed. Buffered in the platform's block size, except on a
// character device, where each call's text goes out at once.
#pragma once
#include <stdint.h>

// Writes a zero-terminated text (a null pointer writes nothing).
void out_text(const char* text);
// Writes `size` bytes, line feeds translated like out_text.
void out_bytes(const char* data, uint32_t size);
// Writes out what is buffered; 1 when every byte so far reached the output,
// 0 once any write has failed.
int16_t out_flush();
