// The file list reader: the list read a block at a time into the caller's
// block, the DOS text rules that hold for the text as a whole (a byte-order
// mark at the start, the Ctrl-Z that ends it) applied there; the names
// themselves are split by the writer as it writes them.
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

namespace {

// Where a Ctrl-Z stands in [at, end), or `end`: four wide blocks at a time
// where the processor has them (one test for all), then one, then byte by
// byte.
char* find_ctrl_z(char* at, char* end) {
    if (WIDE_BLOCKS)
        // By value, so that the loop keeps its place in a register.
        at = with_block_masks([at, end](auto masks) {
            using Masks = decltype(masks);
            char* p = at;
            // The four answers joined bitwise, not by ||: one branch for all.
            auto in = [](const char* block) { return static_cast<unsigned>(Masks::ctrl_z_in(block)); };
            for (; end - p >= 4 * WIDE_BLOCK; p += 4 * WIDE_BLOCK)
                if (in(p) | in(p + WIDE_BLOCK) | in(p + 2 * WIDE_BLOCK) | in(p + 3 * WIDE_BLOCK)) break;
            for (; end - p >= WIDE_BLOCK; p += WIDE_BLOCK)
                if (Masks::ctrl_z_in(p)) break;
            return p;
        });
    while (at < end && *at != static_cast<char>(CTRL_Z)) ++at;
    return at;
}

}  // namespace

list_status list_open(file_list* list, const char* path, char* block, uint32_t size) {
    if (size < LIST_MIN_BLOCK) return LIST_NO_MEMORY;
    int16_t handle = sys_open(path);
    if (handle < 0) return LIST_NOT_OPENED;
    // A plain file read to its end must have given all its bytes: DOS can
    // end a read early and say nothing (a cluster chain cut short). Where
    // the size is known, its last byte is the end: no read need find it.
    // Some files say 0 and have bytes, as Linux's /proc files do: there the
    // reads find the end, as a pipe's do.
    int64_t file_size = sys_file_size(handle);
    bool sized = file_size > 0;
    *list = file_list{handle, block, size, sized ? static_cast<uint64_t>(file_size) : UINT64_MAX, sized, false, false, false};
    return LIST_TEXT;
}

list_status list_next(file_list* list, text_piece* piece) {
    if (list->ended) return LIST_END;
    uint32_t used = 0;
    // The first piece holds three bytes, or the whole text where it is
    // shorter, so that a byte-order mark is seen whole.
    do {
        if (list->unread == 0) {
            list->ended = true;
            break;
        }
        uint32_t ask = list->size - used;
        if (list->unread < ask) ask = static_cast<uint32_t>(list->unread);
        int32_t got = sys_read(list->handle, list->block + used, ask);
        if (got < 0 || (got == 0 && list->sized)) return LIST_NOT_READ;
        list->unread -= static_cast<uint32_t>(got);
        list->drained = !list->sized && static_cast<uint32_t>(got) < ask;
        list->ended = got == 0;
        used += static_cast<uint32_t>(got);
    } while (!list->marked && used < 3 && !list->ended);
    char* text = list->block;
    if (!list->marked) {
        list->marked = true;
        int16_t mark = byte_order_mark(reinterpret_cast<const unsigned char*>(text), used);
        if (mark == MARK_UTF16) return LIST_UTF16;
        text += mark;
    }
    char* end = list->block + used;
    char* ctrl_z = find_ctrl_z(text, end);
    if (ctrl_z < end) list->ended = true;
    *piece = text_piece{text, ctrl_z};
    return LIST_TEXT;
}

void list_close(file_list* list) { sys_close(list->handle); }
