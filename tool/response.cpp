// The response writer. The names stand in their blocks one after another,
// each with its zero byte, so every block turns straight into lines.
#include "response.h"

#include "byte_chunks.h"

namespace {

// Writes each name in [names, end) as a line: `prefix`, the name, `suffix`,
// CR LF. `prefix` is at most a chunk long and `suffix` two bytes less; the
// names lie in a name block, whose slack makes a chunk past `end` readable.
// Whole chunks go out, each followed by the next at the true end of what it
// held; the room asked for before each keeps that inside the stream's block
// (which holds at least TEXT_OUT_MIN_BLOCK bytes).
void write_lines(text_out& out, const char* names, const char* end, const char* prefix, const char* suffix) {
    uint16_t prefix_size = static_cast<uint16_t>(__builtin_strlen(prefix));
    uint16_t suffix_size = static_cast<uint16_t>(__builtin_strlen(suffix));
    byte_chunk prefix_chunk = 0, suffix_chunk = 0;
    __builtin_memcpy(&prefix_chunk, prefix, prefix_size);
    __builtin_memcpy(&suffix_chunk, suffix, suffix_size);
    __builtin_memcpy(reinterpret_cast<char*>(&suffix_chunk) + suffix_size, "\r\n", 2);
    // Held here, as the bytes written through `to` could otherwise be the
    // stream's own fields for all the compiler knows.
    // The room tests compare with fixed places: past `line_room`, no room
    // for a line's first chunks; past `chunk_room`, none for the next.
    out_window window = out_open_window(out);
    char* to = window.at;
    char* const line_room = window.limit - 3 * CHUNK;
    char* const chunk_room = window.limit - 2 * CHUNK;
    while (names < end) {
        if (to > line_room) to = out_more_room(out, to);
        __builtin_memcpy(to, &prefix_chunk, CHUNK);
        to += prefix_size;
        for (;;) {
            if (to > chunk_room) to = out_more_room(out, to);
            uint16_t run = copy_chunk_run(to, names, 1);
            to += run;
            names += run;
            if (run < CHUNK) break;
        }
        ++names;
        __builtin_memcpy(to, &suffix_chunk, CHUNK);
        to = out_line_end(out, to + suffix_size + 2);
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
