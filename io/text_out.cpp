// The text stream over the platform's writes.
#include "text_out.h"

#include "../platform/platform.h"

// Text gathers in the caller's block up to `at`; a full block, a flush or, on the console, the end
// of a call sends it through write_block, whose failures stay noted until out_flush reports them.
text_out text_out_on(int16_t handle, char* block, uint32_t size, bool crlf, bool buffered) {
    return text_out{handle, block, block + size, block, !buffered && sys_is_console(handle), false, crlf};
}

namespace {

void write_block(text_out& out) {
    uint32_t size = static_cast<uint32_t>(out.at - out.block);
    // After a failure, later blocks are dropped unwritten until out_flush, yet `at` still goes
    // back, so writers find room.
    if (size > 0 && !out.failed && !sys_write(out.handle, out.block, size)) out.failed = true;
    out.at = out.block;
}

}  // namespace

out_window out_open_window(text_out& out) { return out_window{out.at, out.end}; }

char* out_more_room(text_out& out, char* at) {
    out.at = at;
    write_block(out);
    return out.block;
}

// The end of a call: the console gets its text at once.
void out_close_window(text_out& out, char* at) {
    out.at = at;
    if (out.console) write_block(out);
}

namespace {

char* put(text_out& out, char* to, char c) {
    // Checked for each byte, so a CR may end one block and its LF start the next.
    if (to == out.end) to = out_more_room(out, to);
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
    if (text != nullptr) out_close_window(out, copy_text(out, out_open_window(out).at, text));
}

bool out_flush(text_out& out) {
    write_block(out);
    bool all_written = !out.failed;
    // Cleared so that text after this flush is tried again.
    out.failed = false;
    return all_written;
}
