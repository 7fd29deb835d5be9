// The file list reader: DOS text rules applied to the raw bytes (so the
// same code serves every platform), names split at white space.
#include "file_list.h"

#include "../platform/platform.h"
#include "byte_chunks.h"
#include "byte_classes.h"
#include "wide_blocks.h"

namespace {

// Where the names go in the last block: the name being read begins at
// `name`, and its bytes so far end at `to`. Held apart from the block while
// bytes are stored through `to`, which the compiler must otherwise take as
// able to change them.
struct cursor {
    char* name;
    char* to;
    uintptr_t count;
    const char* last_name;

    void end_name() {
        *to++ = '\0';
        ++count;
        last_name = name;
        name = to;
    }
    // Copies the rest of a name, [from, end), and ends it.
    void finish_name(const unsigned char* from, const unsigned char* end) {
        copy_wide(to, from, static_cast<uintptr_t>(end - from));
        to += end - from;
        end_name();
    }
};

struct reader {
    name_table* names;
    uint32_t unfinished_length;  // bytes of the name being read, at the end of the last block

    // Bytes free in the last block after the unfinished name.
    uint32_t free_bytes() const {
        const name_block* last = names->last;
        return last == nullptr ? 0 : last->size - last->used - unfinished_length;
    }

    // Starts a new block with the unfinished name moved into it: large
    // enough for `coming` more bytes where memory allows, at least for one
    // more byte.
    bool new_block(uint32_t coming) {
        block_request request;
        if (!size_new_block(unfinished_length, coming, &request)) return false;
        uint32_t size = request.size;
        // What is left, where that is less, so that the last block takes it all.
        uint32_t left = sys_memory_left() - sizeof(name_block) - NAME_BLOCK_SLACK;
        if (left < size && left >= request.need && left <= sys_memory_left()) size = left;
        void* memory;
        while ((memory = sys_memory(sizeof(name_block) + size + NAME_BLOCK_SLACK)) == nullptr) {
            if (size == request.need) return false;
            size = size / 2 > request.need ? size / 2 : request.need;
        }
        name_block* block = static_cast<name_block*>(memory);
        *block = name_block{nullptr, 0, size, reinterpret_cast<char*>(block + 1)};
        name_block* last = names->last;
        if (last != nullptr) {
            __builtin_memcpy(block->bytes, last->bytes + last->used, unfinished_length);
            last->next = block;
        } else {
            names->first = block;
        }
        names->last = block;
        return true;
    }

    // Takes the text rules over [at, stop), whose bytes the last block has
    // room for: each name's zero byte takes the place of the separator after
    // it, so what is written never outgrows what is read. Returns where it
    // stopped: at `stop`, or on the Ctrl-Z that ends the text.
    const unsigned char* scan(const unsigned char* at, const unsigned char* stop) {
        name_block* last = names->last;
        cursor c{last->bytes + last->used, nullptr, names->count, names->last_name};
        c.to = c.name + unfinished_length;
        // Below this place a whole chunk is left before `stop`.
        const unsigned char* const chunks_end = stop - at >= CHUNK ? stop - CHUNK + 1 : at;
        // The wide path is tried again only past the block it stopped on.
        const unsigned char* narrow_until = at;
        while (at < stop) {
            if (WIDE_BLOCKS && at >= narrow_until) {
                at = wide_scan(c, at, stop);
                narrow_until = at + WIDE_BLOCK;
                continue;
            }
            // Name bytes go a chunk at a time, up to the first byte below
            // 0x21 (the chunk goes whole; bytes past that one are written
            // over later, and the block's slack has room for them).
            if (at < chunks_end) {
                uint16_t run = copy_chunk_run(c.to, at, FIRST_NAME_ONLY);
                c.to += run;
                at += run;
                if (run == CHUNK) continue;
            }
            byte_class kind = class_of(*at);
            if (kind == DROPPED && stop - at >= 2 && at[1] == LINE_FEED) kind = class_of(*++at);  // a DOS line end
            if (kind == NAME_BYTE) {
                *c.to++ = static_cast<char>(*at);
            } else if (kind == SEPARATOR) {
                if (c.to != c.name) c.end_name();
            } else if (kind == END_OF_TEXT) {
                break;
            }
            // A dropped carriage return joins the bytes around it.
            ++at;
        }
        names->count = c.count;
        names->last_name = c.last_name;
        last->used = static_cast<uint32_t>(c.name - last->bytes);
        unfinished_length = static_cast<uint32_t>(c.to - c.name);
        return at;
    }

    // The wide path of scan: whole blocks of WIDE_BLOCK bytes, while each
    // needs nothing but a split at separators and a whole block more is left
    // before `stop` (a name's bytes go WIDE_COPY at a time, reading and
    // writing past its end). Returns where it stopped.
    static const unsigned char* wide_scan(cursor& c, const unsigned char* at, const unsigned char* stop) {
        // Where the bytes of the name in hand begin, when the name began in
        // an earlier block of this call; a name unfinished at the call's start
        // goes on at `at`.
        const unsigned char* from = at;
        uint64_t in_name = c.to != c.name;
        for (; stop - at >= 2 * WIDE_BLOCK; at += WIDE_BLOCK) {
            reader_masks m = reader_masks_of(at);
            if (!m.usable) break;
            uint64_t name_bytes = ~m.separators, after_name = name_bytes << 1 | in_name;
            uint64_t starts = name_bytes & ~after_name, ends = m.separators & after_name;
            if (in_name != 0) {
                if (ends == 0) continue;
                c.finish_name(from, at + lowest_set_bit(ends));
                ends &= ends - 1;
            }
            for (; starts != 0; starts &= starts - 1) {
                from = at + lowest_set_bit(starts);
                if (ends == 0) break;
                c.finish_name(from, at + lowest_set_bit(ends));
                ends &= ends - 1;
            }
            in_name = name_bytes >> 63;
        }
        // The bytes so far of a name that goes on past here join the block.
        if (in_name != 0 && from < at) {
            copy_wide(c.to, from, static_cast<uintptr_t>(at - from));
            c.to += at - from;
        }
        return at;
    }

    // The text ended inside a name: it gets its zero byte.
    void end_unfinished_name() {
        name_block* last = names->last;
        names->last_name = last->bytes + last->used;
        last->bytes[last->used + unfinished_length] = '\0';
        last->used += unfinished_length + 1;
        unfinished_length = 0;
        ++names->count;
    }
};

}  // namespace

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

bool size_new_block(uint32_t unfinished_length, uint32_t coming, block_request* request) {
    // The whole request, block header and slack included, must stay a
    // 32-bit size; every sum below is tested before it is made.
    constexpr uint32_t MOST = UINT32_MAX - sizeof(name_block) - NAME_BLOCK_SLACK, HALF = MOST / 2;
    if (unfinished_length > MOST - 2) return false;
    uint32_t wanted = unfinished_length + coming;
    uint32_t size = wanted < unfinished_length || wanted >= HALF ? MOST : 2 * (wanted + 1);
    *request = block_request{size < BLOCK_REQUEST ? BLOCK_REQUEST : size, unfinished_length + 2};
    return true;
}

list_status read_file_list(const char* path, name_table* file_names, char* buffer, uint32_t size) {
    *file_names = name_table{nullptr, nullptr, 0, nullptr};
    int16_t handle = sys_open(path);
    if (handle < 0) return LIST_NOT_OPENED;
    reader r{file_names, 0};
    list_status status = LIST_READ;
    // One loop, as TARNWICK.COM must stay small: each pass reads into the
    // buffer after what is left of it (`count` bytes, only while the first
    // bytes are gathered), and takes what it holds into the blocks. The
    // first bytes are gathered until three are in (or the text ends), so
    // that a byte-order mark, which editors put at the very start, is seen
    // whole: a UTF-8 one is no part of the first name.
    // A plain file read to its end must have given all its bytes: DOS can
    // end a read early and say nothing (a cluster chain cut short).
    int64_t unread = sys_file_size(handle);  // negative where there is no size
    int32_t count = 0;
    for (bool text_ended = false, first = true; !text_ended && status == LIST_READ;) {
        int32_t got = sys_read(handle, buffer + count, size - static_cast<uint32_t>(count));
        if (got < 0 || (got == 0 && unread > 0)) {
            status = LIST_NOT_READ;
            break;
        }
        unread -= got;
        count += got;
        const unsigned char* at = reinterpret_cast<const unsigned char*>(buffer);
        if (first) {
            if (count < 3 && got > 0) continue;
            first = false;
            int16_t mark = byte_order_mark(at, static_cast<uint32_t>(count));
            if (mark < 0) {
                status = LIST_UTF16;
                break;
            }
            at += mark;
        }
        if (count == 0) break;
        const unsigned char* end = reinterpret_cast<const unsigned char*>(buffer) + count;
        count = 0;
        while (at < end) {
            uint32_t room = r.free_bytes();
            if (room < 2) {
                if (!r.new_block(static_cast<uint32_t>(end - at))) {
                    status = LIST_NO_MEMORY;
                    break;
                }
                continue;
            }
            // One byte stays free for the zero byte of a name the text ends in.
            const unsigned char* stop = static_cast<uint32_t>(end - at) < room - 1 ? end : at + (room - 1);
            at = r.scan(at, stop);
            if (at < stop) {
                text_ended = true;
                break;
            }
        }
    }
    sys_close(handle);
    if (status == LIST_READ && r.unfinished_length > 0) r.end_unfinished_name();
    return status;
}
