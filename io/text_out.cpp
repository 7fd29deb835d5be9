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

namespace {

// While a call builds its text it keeps its place in `to`; `used` is
// brought up to date whenever the block is written out and at the end.
char* start() {
    if (device < 0) device = sys_is_device(STDOUT_HANDLE);
    return sys_out_block + used;
}

char* at_full_block(char* to) {
    used = static_cast<uint16_t>(to - sys_out_block);
    write_block();
    return sys_out_block;
}

char* put(char* to, char c) {
    if (to == sys_out_block + SYS_OUT_BLOCK_SIZE) to = at_full_block(to);
    *to++ = c;
    return to;
}

// Copies a zero-terminated text; `source` moves past its zero byte.
char* copy_text(char* to, const char*& source) {
    const char* from = source;
    for (char c; (c = *from++) != '\0';) {
        if (c == '\n') to = put(to, '\r');
        to = put(to, c);
    }
    source = from;
    return to;
}

// The end of a call: a device gets its text at once.
void finish(char* to) {
    used = static_cast<uint16_t>(to - sys_out_block);
    if (device) write_block();
}

}  // namespace

void out_text(const char* text) {
    if (text != nullptr) finish(copy_text(start(), text));
}

void out_line(const char* const texts[], int16_t count) {
    char* to = start();
    for (int16_t i = 0; i < count; ++i) {
        const char* text = texts[i];
        to = copy_text(to, text);
    }
    finish(put(put(to, '\r'), '\n'));
}

void out_lines(const char* texts, const char* end, const char* prefix, const char* suffix) {
    // Whole words go out, each followed by the next at the true end of what
    // it held: the checks keep a few words of room in the block, and the
    // texts are followed by a word of readable bytes.
    constexpr int32_t W = sizeof(byte_word);
    uint16_t prefix_size = static_cast<uint16_t>(__builtin_strlen(prefix));
    uint16_t suffix_size = static_cast<uint16_t>(__builtin_strlen(suffix));
    byte_word prefix_word = 0, suffix_word = 0;
    __builtin_memcpy(&prefix_word, prefix, prefix_size);
    __builtin_memcpy(&suffix_word, suffix, suffix_size);
    __builtin_memcpy(reinterpret_cast<char*>(&suffix_word) + suffix_size, "\r\n", 2);
    char* to = start();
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
        if (device) to = at_full_block(to);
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
