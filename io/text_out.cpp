// The text stream over the platform's writes.
#include "text_out.h"

#include "../platform/platform.h"

text_out text_out_on(int16_t handle, char* block, uint16_t size, bool crlf) {
    return text_out{handle, block, size, 0, sys_is_device(handle), false, crlf};
}

namespace {

void write_block(text_out& out) {
    if (out.used > 0 && !out.failed && !sys_write(out.handle, out.block, out.used)) out.failed = true;
    out.used = 0;
}

}  // namespace

char* out_start(text_out& out) { return out.block + out.used; }

char* out_full_block(text_out& out, char* to) {
    out.used = static_cast<uint16_t>(to - out.block);
    write_block(out);
    return out.block;
}

// The end of a call: a device gets its text at once.
void out_end(text_out& out, char* to) {
    out.used = static_cast<uint16_t>(to - out.block);
    if (out.device) write_block(out);
}

namespace {

char* put(text_out& out, char* to, char c) {
    if (to == out.block + out.size) to = out_full_block(out, to);
    *to++ = c;
    return to;
}

char* copy_text(text_out& out, char* to, const char* text) {
    for (char c; (c = *text++) != '\0';) {
        if (c == '\n' && out.crlf) to = put(out, to, '\r');
        to = put(out, to, c);
    }
    return to;
}

}  // namespace

void out_text(text_out& out, const char* text) {
    if (text != nullptr) out_end(out, copy_text(out, out_start(out), text));
}

bool out_flush(text_out& out) {
    write_block(out);
    bool all_written = !out.failed;
    out.failed = false;
    return all_written;
}
