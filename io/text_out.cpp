// The standard-output text stream over the platform's writes.
#include "text_out.h"

#include "../platform/platform.h"

static uint16_t used = 0;
static int16_t failed = 0;
static int16_t device = -1;  // unknown until the first write

static void write_block() {
    if (used > 0 && !failed && !sys_write(STDOUT_HANDLE, sys_out_block, used)) failed = 1;
    used = 0;
}

void out_bytes(const char* data, uint32_t size) {
    if (device < 0) device = sys_is_device(STDOUT_HANDLE);
    const char* end = data + size;
    while (data < end) {
        // Copy the run up to the next line feed, as much as the block holds.
        uint16_t room = SYS_OUT_BLOCK_SIZE - used;
        const char* stop = end - data < room ? end : data + room;
        char* to = sys_out_block + used;
        while (data < stop && *data != '\n') *to++ = *data++;
        used = static_cast<uint16_t>(to - sys_out_block);
        if (data < stop) {
            if (SYS_OUT_BLOCK_SIZE - used < 2) {
                write_block();
                continue;
            }
            sys_out_block[used++] = '\r';
            sys_out_block[used++] = '\n';
            ++data;
        } else if (used == SYS_OUT_BLOCK_SIZE) {
            write_block();
        }
    }
    if (device) write_block();
}

void out_text(const char* text) {
    if (text == nullptr) return;
    const char* end = text;
    while (*end != '\0') ++end;
    out_bytes(text, static_cast<uint32_t>(end - text));
}

int16_t out_flush() {
    write_block();
    int16_t all_written = failed ? 0 : 1;
    failed = 0;
    device = -1;
    return all_written;
}
