// The standard-output text stream over the platform's writes.
#include "text_out.h"

#include "../platform/platform.h"
#include "byte_words.h"

static uint16_t used = 0;
static int16_t failed = 0;
static int16_t device = -1;  // unknown until the first write

static void write_block() {
    if (used > 0 && !failed && !sys_write(STDOUT_HANDLE, sys_out_block, used)) failed = 1;
    used = 0;
}

// Appends bytes as they are, writing out each block as it fills.
static void append(const char* data, uint32_t size) {
    while (size > 0) {
        if (used == SYS_OUT_BLOCK_SIZE) write_block();
        uint32_t room = SYS_OUT_BLOCK_SIZE - used;
        uint32_t part = size < room ? size : room;
        __builtin_memcpy(sys_out_block + used, data, part);
        used = static_cast<uint16_t>(used + part);
        data += part;
        size -= part;
    }
}

void out_bytes(const char* data, uint32_t size) {
    if (device < 0) device = sys_is_device(STDOUT_HANDLE);
    for (;;) {
        uint32_t run = 0;
        while (run < size && data[run] != '\n') ++run;
        append(data, run);
        if (run == size) break;
        append("\r\n", 2);
        data += run + 1;
        size -= run + 1;
    }
    if (device) write_block();
}

void out_text(const char* text) {
    if (text != nullptr) out_bytes(text, static_cast<uint32_t>(__builtin_strlen(text)));
}

namespace {

// The block position while a line is built; `used` is brought up to date
// before the block is written out.
char* at_full_block(char* to) {
    used = static_cast<uint16_t>(to - sys_out_block);
    write_block();
    return sys_out_block;
}

// Copies a zero-terminated text to `to`, writing out full blocks; `source`
// moves past the text's zero byte.
char* copy_text(char* to, const char*& source) {
    const char* from = source;
    for (char c; (c = *from++) != '\0'; *to++ = c)
        if (to == sys_out_block + SYS_OUT_BLOCK_SIZE) to = at_full_block(to);
    source = from;
    return to;
}

char* line_end(char* to) {
    for (const char* end = "\r\n"; *end != '\0'; ++end) {
        if (to == sys_out_block + SYS_OUT_BLOCK_SIZE) to = at_full_block(to);
        *to++ = *end;
    }
    return to;
}

void finish_line(char* to) {
    used = static_cast<uint16_t>(to - sys_out_block);
    if (device) write_block();
}

}  // namespace

void out_line(const char* const texts[], int16_t count) {
    if (device < 0) device = sys_is_device(STDOUT_HANDLE);
    char* to = sys_out_block + used;
    for (int16_t i = 0; i < count; ++i) {
        const char* text = texts[i];
        to = copy_text(to, text);
    }
    finish_line(line_end(to));
}

void out_lines(const char* texts, const char* end, const char* prefix, const char* suffix) {
    if (device < 0) device = sys_is_device(STDOUT_HANDLE);
    constexpr int32_t W = sizeof(byte_word);
    uint16_t prefix_size = static_cast<uint16_t>(__builtin_strlen(prefix));
    uint16_t suffix_size = static_cast<uint16_t>(__builtin_strlen(suffix));
    if (device || prefix_size > W || suffix_size + 2 > W) {
        for (const char* const line[] = {prefix, texts, suffix}; texts < end;) {
            out_line(line, 3);
            texts += __builtin_strlen(texts) + 1;
        }
        return;
    }
    // Whole words go out, each followed by the next at the true end of what
    // it held: the block keeps a few words of room, and the texts are
    // followed by a word of readable bytes.
    byte_word prefix_word = 0, suffix_word = 0;
    __builtin_memcpy(&prefix_word, prefix, prefix_size);
    __builtin_memcpy(&suffix_word, suffix, suffix_size);
    __builtin_memcpy(reinterpret_cast<char*>(&suffix_word) + suffix_size, "\r\n", 2);
    char* to = sys_out_block + used;
    char* const limit = sys_out_block + SYS_OUT_BLOCK_SIZE;
    while (texts < end) {
        if (limit - to < 3 * W) to = at_full_block(to);
        __builtin_memcpy(to, &prefix_word, W);
        to += prefix_size;
        for (;;) {
            if (limit - to < 2 * W) to = at_full_block(to);
            byte_word w;
            __builtin_memcpy(&w, texts, W);
            __builtin_memcpy(to, &w, W);
            uint16_t run = bytes_before_first_below(w, 1);
            to += run;
            texts += run;
            if (run < W) break;
        }
        ++texts;
        __builtin_memcpy(to, &suffix_word, W);
        to += suffix_size + 2;
    }
    used = static_cast<uint16_t>(to - sys_out_block);
}

int16_t out_flush() {
    write_block();
    int16_t all_written = failed ? 0 : 1;
    failed = 0;
    device = -1;
    return all_written;
}
