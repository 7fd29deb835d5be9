// The response writer. The names stand in their blocks one after another,
// each with its zero byte, so every block turns straight into lines.
#include "response.h"

#include "byte_chunks.h"
#include "wide_blocks.h"

namespace {

// A line's fixed parts, each stored as one chunk: `prefix` is at most a
// chunk long and `suffix` two bytes less, CR LF following it.
struct line_parts {
    byte_chunk prefix, suffix;
    uint16_t prefix_size, suffix_size;
};

line_parts parts_of(const char* prefix, const char* suffix) {
    line_parts p{0, 0, static_cast<uint16_t>(__builtin_strlen(prefix)), static_cast<uint16_t>(__builtin_strlen(suffix))};
    __builtin_memcpy(&p.prefix, prefix, p.prefix_size);
    __builtin_memcpy(&p.suffix, suffix, p.suffix_size);
    __builtin_memcpy(reinterpret_cast<char*>(&p.suffix) + p.suffix_size, "\r\n", 2);
    return p;
}

// The wide path of write_lines: the names of [names, end) whose zero bytes
// lie in whole blocks of WIDE_BLOCK bytes with WIDE_COPY more readable after
// them, each name copied WIDE_COPY bytes at a time. Stops early at a line
// that the stream's block cannot hold with that much to spare. Returns the
// first name not written; `window.at` is the place in the window.
const char* wide_lines(text_out& out, out_window& window, const char* names, const char* end, const line_parts& p) {
    // In locals, as every byte stored through `to` could otherwise change them.
    const byte_chunk prefix = p.prefix, suffix = p.suffix;
    const uint16_t prefix_size = p.prefix_size, suffix_size = p.suffix_size + 2;
    // A line writes at most this much more than its name's length.
    constexpr intptr_t SPARE = 3 * CHUNK + WIDE_COPY;
    const out_window w = window;
    char* to = w.at;
    const char* name = names;
    for (const char* block = names; end - block >= WIDE_BLOCK + WIDE_COPY; block += WIDE_BLOCK) {
        for (uint64_t zeros = zero_mask_of(block); zeros != 0; zeros &= zeros - 1) {
            const char* name_end = block + lowest_set_bit(zeros);
            intptr_t size = name_end - name;
            if (w.limit - to < size + SPARE) {
                to = out_more_room(out, to);
                if (w.limit - to < size + SPARE) {
                    window.at = to;
                    return name;
                }
            }
            __builtin_memcpy(to, &prefix, CHUNK);
            to += prefix_size;
            copy_wide(to, name, static_cast<uintptr_t>(size));
            to += size;
            __builtin_memcpy(to, &suffix, CHUNK);
            to = out_line_end(out, to + suffix_size);
            name = name_end + 1;
        }
    }
    window.at = to;
    return name;
}

// Writes each name in [names, end) as a line: the prefix, the name, the
// suffix, CR LF. The names lie in a name block, whose slack makes a chunk
// past `end` readable. Whole chunks go out, each followed by the next at
// the true end of what it held; the room asked for before each keeps that
// inside the stream's block (which holds at least TEXT_OUT_MIN_BLOCK bytes).
void write_lines(text_out& out, const char* names, const char* end, const char* prefix, const char* suffix) {
    const line_parts p = parts_of(prefix, suffix);
    // The room tests compare with fixed places: past `line_room`, no room
    // for a line's first chunks; past `chunk_room`, none for the next.
    out_window window = out_open_window(out);
    char* to = window.at;
    char* const line_room = window.limit - 3 * CHUNK;
    char* const chunk_room = window.limit - 2 * CHUNK;
    while (names < end) {
        // The wide path takes all it can; a name it leaves goes narrow.
        if (WIDE_BLOCKS) {
            window.at = to;
            names = wide_lines(out, window, names, end, p);
            to = window.at;
            if (names == end) break;
        }
        if (to > line_room) to = out_more_room(out, to);
        __builtin_memcpy(to, &p.prefix, CHUNK);
        to += p.prefix_size;
        for (;;) {
            if (to > chunk_room) to = out_more_room(out, to);
            uint16_t run = copy_chunk_run(to, names, 1);
            to += run;
            names += run;
            if (run < CHUNK) break;
        }
        ++names;
        __builtin_memcpy(to, &p.suffix, CHUNK);
        to = out_line_end(out, to + p.suffix_size + 2);
    }
    out_close_window(out, to);
}

}  // namespace

void write_response(text_out& out, const name_table& file_names, response_style style) {
    // Every name but the last continues the list unless in the Watcom style;
    // the last continues it only into the Microsoft closing line.
    const char* before_last = style.watcom_style ? "" : " &";
    const char* last_suffix = style.microsoft_style ? " &" : "";
    // The last name stands in the last block that holds any.
    const name_block* last = file_names.first;
    for (const name_block* b = last; b != nullptr; b = b->next)
        if (b->used > 0) last = b;
    for (const name_block* b = file_names.first;; b = b->next) {
        write_lines(out, b->bytes, b == last ? file_names.last_name : b->bytes + b->used, "-+", before_last);
        if (b == last) break;
    }
    write_lines(out, file_names.last_name, last->bytes + last->used, "-+", last_suffix);
    if (style.microsoft_style) out_text(out, ",,\n");
}
