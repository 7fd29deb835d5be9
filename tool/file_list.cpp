// The file list reader: the list read whole into one region of memory, the
// DOS text rules that hold for the text as a whole (a byte-order mark at the
// start, the Ctrl-Z that ends it) applied there, and the last name found;
// the names themselves are split by the writer as it writes them.
#include "file_list.h"

#include "../platform/platform.h"
#include "byte_classes.h"
#include "wide_blocks.h"

int16_t byte_order_mark(const unsigned char* bytes, uint32_t count) {
    // The first bytes in hand as one number, bytes not in hand as zeros
    // (which no mark holds).
    uint32_t first = 0;
    for (uint32_t i = 0; i < count && i < 3; ++i) first |= static_cast<uint32_t>(bytes[i]) << 8 * i;
    // FF FE or FE FF: two bytes a character, which would split into names
    // no one wrote.
    uint32_t two = first & 0xFFFF;
    if (two == 0xFEFF || two == 0xFFFE) return MARK_UTF16;
    return first == 0xBFBBEF ? 3 : 0;
}

char* squeeze_text(char* from, char* to, bool after_separator) {
    char* kept = from;
    for (const char* at = from; at < to; ++at) {
        byte_class kind = class_of(static_cast<unsigned char>(*at));
        if (kind == NAME_BYTE) {
            *kept++ = *at;
            after_separator = false;
        } else if (kind == SEPARATOR && !after_separator) {
            *kept++ = '\0';
            after_separator = true;
        }
    }
    return kept;
}

uint32_t larger_region(uint32_t used) {
    constexpr uint32_t MOST = UINT32_MAX - NAME_TEXT_SLACK, HALF = MOST / 2;
    if (used >= MOST) return 0;
    return used >= HALF ? MOST : 2 * used + 2;
}

namespace {

// Where a Ctrl-Z stands in [at, end), or `end`: two wide blocks at a time
// where the processor has them (one test for both), then one, then byte by
// byte.
char* find_ctrl_z(char* at, char* end) {
    if (WIDE_BLOCKS)
        // By value, so that the loop keeps its place in a register.
        at = with_block_masks([at, end](auto masks) {
            using Masks = decltype(masks);
            char* p = at;
            for (; end - p >= 2 * WIDE_BLOCK; p += 2 * WIDE_BLOCK)
                if (Masks::ctrl_z_in(p) | Masks::ctrl_z_in(p + WIDE_BLOCK)) break;
            for (; end - p >= WIDE_BLOCK; p += WIDE_BLOCK)
                if (Masks::ctrl_z_in(p)) break;
            return p;
        });
    while (at < end && *at != static_cast<char>(CTRL_Z)) ++at;
    return at;
}

// The region the text is read into, and how much of it is taken.
struct region {
    char* start;
    uint32_t size;  // bytes for the text; NAME_TEXT_SLACK more are readable
    uint32_t used;

    // Memory for `size` bytes and the slack; false where there is none.
    bool take(uint32_t wanted) {
        start = static_cast<char*>(sys_memory(wanted + NAME_TEXT_SLACK));
        size = wanted;
        return start != nullptr;
    }
};

// Squeezes the bytes of `r` after `squeezed`, which then stands at the
// new end. A run of separators that goes on from the last pass adds no
// byte: separators never take the room names need.
void squeeze(region& r, uint32_t& squeezed, uint32_t text) {
    bool after_separator = squeezed == text || r.start[squeezed - 1] == '\0';
    r.used = static_cast<uint32_t>(squeeze_text(r.start + squeezed, r.start + r.used, after_separator) - r.start);
    squeezed = r.used;
}

// Whether most of the last few KB of [from, to) are separators, which
// squeezing would give back.
bool separators_first(const char* from, const char* to) {
    constexpr uint32_t SAMPLE = 4096;
    if (static_cast<uint32_t>(to - from) > SAMPLE) from = to - SAMPLE;
    uint32_t names = 0;
    for (const char* at = from; at < to; ++at) names += class_of(static_cast<unsigned char>(*at)) == NAME_BYTE;
    return 2 * names < static_cast<uint32_t>(to - from);
}

// The region's first size: the whole file where it has a size (and a byte
// more, so that a file that says 0 still has room to be read), a block
// where it has none; never more than the platform has left.
// Out of line: called twice, and inlined twice it cost the DOS program 20
// bytes.
__attribute__((noinline)) uint32_t first_size(int64_t file_size) {
    constexpr uint32_t UNKNOWN = uint32_t(1) << 16;
    uint64_t wanted = file_size < 0 ? UNKNOWN : static_cast<uint64_t>(file_size) + 1;
    uint32_t left = sys_memory_left();
    left = left > NAME_TEXT_SLACK ? left - NAME_TEXT_SLACK : 0;
    if (wanted > left) wanted = left;
    return static_cast<uint32_t>(wanted);
}

}  // namespace

list_status read_file_list(const char* path, name_text* file_names, uint32_t read_size) {
    *file_names = name_text{nullptr, nullptr, nullptr, nullptr};
    int16_t handle = sys_open(path);
    if (handle < 0) return LIST_NOT_OPENED;
    // A plain file read to its end must have given all its bytes: DOS can
    // end a read early and say nothing (a cluster chain cut short). Where
    // the size is known, its last byte is the end: no read need find it.
    // (Some files say 0 and have bytes, as Linux's /proc files do: there the
    // reads find the end.)
    int64_t file_size = sys_file_size(handle), unread = file_size;
    // Where memory for the whole file cannot be had, it is read as a pipe
    // is: from a small region, squeezed as it goes.
    region r{nullptr, 0, 0};
    list_status status = (r.take(first_size(file_size)) || r.take(first_size(-1))) && r.size > 0 ? LIST_READ : LIST_NO_MEMORY;
    // Bytes before `searched` hold no Ctrl-Z, those before `squeezed` are
    // squeezed already, and `text` is where the text begins, after a
    // byte-order mark (known once three bytes are in, or the file ends).
    uint32_t searched = 0, squeezed = 0, text = 0;
    bool marked = false;
    while (status == LIST_READ && !(file_size > 0 && unread == 0)) {
        if (r.used == r.size) {
            // Full: the region grows where memory allows, and is squeezed
            // where it does not. Where the bytes lately read are mostly
            // separators, they are squeezed first, in place, and it grows
            // only where that gave nothing back (so a pipe of nothing but
            // zeros runs in one small region for ever).
            uint32_t size = larger_region(r.size);
            bool names = !marked || !separators_first(r.start + squeezed, r.start + r.used);
            for (int pass = 0; pass < 2 && r.used == r.size; ++pass) {
                void* grown = size != 0 && (names || pass == 1)
                                  ? sys_memory_grow(r.start, r.size + NAME_TEXT_SLACK, size + NAME_TEXT_SLACK)
                                  : nullptr;
                if (grown != nullptr) {
                    r.start = static_cast<char*>(grown);
                    r.size = size;
                } else if (marked) {
                    squeeze(r, squeezed, text);
                }
            }
            searched = r.used;
            if (r.used == r.size) {
                status = LIST_NO_MEMORY;
                break;
            }
        }
        uint32_t room = r.size - r.used;
        int32_t got = sys_read(handle, r.start + r.used, room < read_size ? room : read_size);
        if (got < 0 || (got == 0 && unread > 0)) {
            status = LIST_NOT_READ;
            break;
        }
        unread -= got;
        r.used += static_cast<uint32_t>(got);
        if (!marked) {
            if (r.used < 3 && got > 0 && unread != 0) continue;
            marked = true;
            int16_t mark = byte_order_mark(reinterpret_cast<const unsigned char*>(r.start), r.used);
            if (mark == MARK_UTF16) {
                status = LIST_UTF16;
                break;
            }
            text = squeezed = searched = static_cast<uint32_t>(mark);
        }
        char* ctrl_z = find_ctrl_z(r.start + searched, r.start + r.used);
        searched = r.used;
        if (ctrl_z < r.start + r.used) {
            r.used = static_cast<uint32_t>(ctrl_z - r.start);
            break;
        }
        if (got == 0) break;
    }
    sys_close(handle);
    if (status != LIST_READ) return status;

    // The last name: back over the separators and carriage returns at the
    // end, then over its bytes (a carriage return inside joins them).
    const char* start = r.start + text;
    const char* at = r.start + r.used;
    while (at > start && class_of(static_cast<unsigned char>(at[-1])) != NAME_BYTE) --at;
    const char* last_end = at;
    while (at > start && class_of(static_cast<unsigned char>(at[-1])) != SEPARATOR) --at;
    *file_names = name_text{start, r.start + r.used, last_end > start ? at : nullptr, last_end};
    return LIST_READ;
}
