// The response writer: splits the text of names as the file list's rules
// say and writes each name as a line as it meets it, in one pass over the
// text, building the lines in the stream's block.
#include "response.h"

#include "byte_chunks.h"
#include "byte_classes.h"
#include "wide_blocks.h"

namespace {

// A line's fixed parts, each stored as one chunk: `prefix` is at most a
// chunk long and `suffix` two bytes less, CR LF following it.
struct line_parts {
    byte_chunk prefix, suffix;
    uint16_t prefix_size, suffix_size;  // the suffix's with its CR LF
};

line_parts parts_of(const char* prefix, const char* suffix) {
    line_parts p{0, 0, static_cast<uint16_t>(__builtin_strlen(prefix)), static_cast<uint16_t>(__builtin_strlen(suffix))};
    __builtin_memcpy(&p.prefix, prefix, p.prefix_size);
    __builtin_memcpy(&p.suffix, suffix, p.suffix_size);
    __builtin_memcpy(reinterpret_cast<char*>(&p.suffix) + p.suffix_size, "\r\n", 2);
    p.suffix_size = static_cast<uint16_t>(p.suffix_size + 2);
    return p;
}

// Where the lines are built: the place in the stream's window, whether a
// name's line is open (its prefix written, its suffix not yet), and the
// room tests, which compare with fixed places: past `line_room`, no room
// for a line's fixed parts; past `byte_room`, none for a name's next byte
// with a line's end after it.
struct lines {
    text_out& out;
    const line_parts p;
    char* to;
    char* const line_room;
    char* const byte_room;
    bool in_name;

    void open_line() {
        if (to > line_room) to = out_more_room(out, to);
        __builtin_memcpy(to, &p.prefix, CHUNK);
        to += p.prefix_size;
        in_name = true;
    }
    void close_line() {
        if (to > line_room) to = out_more_room(out, to);
        __builtin_memcpy(to, &p.suffix, CHUNK);
        to = out_line_end(out, to + p.suffix_size);
        in_name = false;
    }

    // The byte-at-a-time path over [at, end): a carriage return is dropped
    // wherever it stands.
    void narrow(const unsigned char* at, const unsigned char* end) {
        for (; at < end; ++at) {
            byte_class kind = class_of(*at);
            if (kind == NAME_BYTE) {
                if (!in_name) open_line();
                if (to > byte_room) to = out_more_room(out, to);
                *to++ = static_cast<char>(*at);
            } else if (kind == SEPARATOR && in_name) {
                close_line();
            }
        }
    }

    // The wide path: whole blocks of WIDE_BLOCK bytes while a block and
    // the byte after it lie before `end` and each needs nothing but a split
    // at separators (no lone carriage return), and the stream's block has
    // room for the most that one block of text can make. A name's bytes go
    // WIDE_COPY at a time, reading and writing past its end; a name that
    // goes on into the next block is copied there, once, from its start
    // (or, a long one, a block behind). Returns where it stopped.
    const unsigned char* wide(const unsigned char* at, const unsigned char* end) {
        // A block's lines take at most 3.5 bytes a byte of text (a name of
        // one byte and a separator make seven), the name carried in from
        // the block before up to a block more, and the copies run past.
        constexpr intptr_t BLOCK_ROOM = 5 * WIDE_BLOCK + WIDE_COPY + 2 * CHUNK;
        // The console takes each line as it is made: the byte-at-a-time
        // path sends them, as fast as the console shows them.
        if (line_room - out.block < BLOCK_ROOM || out.console) return at;
        // In locals, as every byte stored through `o` could otherwise change them.
        const byte_chunk prefix = p.prefix, suffix = p.suffix;
        const uint16_t prefix_size = p.prefix_size, suffix_size = p.suffix_size;
        char* const block_room = line_room - BLOCK_ROOM;
        return with_block_masks([&](auto masks) { return wide_loop(masks, at, end, prefix, suffix, prefix_size, suffix_size, block_room); });
    }

    static constexpr uint16_t PREFETCH_AHEAD = 4096;

    // The wide path's loop, with the block masks of `Masks`.
    template <typename Masks>
    const unsigned char* wide_loop(Masks, const unsigned char* at, const unsigned char* end, const byte_chunk prefix,
                                   const byte_chunk suffix, const uint16_t prefix_size, const uint16_t suffix_size,
                                   char* const block_room) {
        char* o = to;
        uint64_t in = in_name;
        // Where the open name's bytes not yet copied begin: in the block at
        // hand or the one before (its line's prefix is written).
        const unsigned char* pending = at;
        for (; end - at > WIDE_BLOCK; at += WIDE_BLOCK) {
            // The text comes from memory, not the cache, where it is large:
            // asked for 4 KB ahead it is there in time (a prefetch never
            // faults, past the text's end too).
            __builtin_prefetch(at + PREFETCH_AHEAD);
            text_masks m = Masks::of(at);
            if (!m.usable) break;
            if (o > block_room) o = out_more_room(out, o);
            // A name starts at a name byte after a separator, and ends at a
            // separator after a name byte; `after_name` is bit i where byte
            // i - 1 is a name byte (`in`, for the block before's last byte).
            // The first eight bytes of a block, bit i under byte i, with a
            // name going on from the block before (in = 1):
            //
            //   bytes        a  b  _  _  c  d  \n e     (_ a blank)
            //   separators   0  0  1  1  0  0  1  0
            //   name_bytes   1  1  0  0  1  1  0  1
            //   after_name   1  1  1  0  0  1  1  0     (name_bytes one byte on, in at bit 0)
            //   starts       0  0  0  0  1  0  0  1     (name_bytes & ~after_name)
            //   ends         0  0  1  0  0  0  1  0     (separators & after_name)
            //
            // The first end (byte 2) closes the name from before with "ab";
            // then each start pairs with the next end ("cd", bytes 4 to 6);
            // the start left over (byte 7, "e") goes on into the next block.
            uint64_t name_bytes = ~m.separators, after_name = name_bytes << 1 | in;
            uint64_t starts = name_bytes & ~after_name, ends = m.separators & after_name;
            // A name that goes on from the block before: its bytes from
            // where they wait up to its end (less than two blocks); or, where
            // it fills this block too, those before the block.
            if (in != 0) {
                if (ends == 0) {
                    uintptr_t size = at - pending;
                    Masks::copy(o, pending, size);
                    o += size;
                    pending = at;
                    continue;
                }
                uintptr_t size = at + Masks::lowest(ends) - pending;
                Masks::copy(o, pending, size);
                if (size > WIDE_BLOCK) Masks::copy(o + WIDE_BLOCK, pending + WIDE_BLOCK, size - WIDE_BLOCK);
                o += size;
                __builtin_memcpy(o, &suffix, CHUNK);
                o += suffix_size;
                ends &= ends - 1;
            }
            // Each name that ends in the block began in it; then the one
            // that begins and goes on past it, if any.
            for (; ends != 0; starts &= starts - 1, ends &= ends - 1) {
                const unsigned char* from = at + Masks::lowest(starts);
                uintptr_t size = at + Masks::lowest(ends) - from;
                __builtin_memcpy(o, &prefix, CHUNK);
                o += prefix_size;
                Masks::copy(o, from, size);
                o += size;
                __builtin_memcpy(o, &suffix, CHUNK);
                o += suffix_size;
            }
            if (starts != 0) {
                pending = at + Masks::lowest(starts);
                __builtin_memcpy(o, &prefix, CHUNK);
                o += prefix_size;
            }
            in = name_bytes >> 63;
        }
        // The open name's bytes that wait, before the block it stopped at
        // (at most a block's; none where no block was taken, and then no
        // room was asked for them either).
        if (in != 0 && at != pending) {
            uintptr_t size = at - pending;
            Masks::copy(o, pending, size);
            o += size;
        }
        to = o;
        in_name = in != 0;
        return at;
    }
};

// Writes each name of the text [at, end) as a line: the prefix, the name,
// the suffix, CR LF. The text lies in a region whose slack keeps the reads
// past `end` readable.
void write_names(text_out& out, const char* text, const char* text_end, const char* prefix, const char* suffix) {
    out_window window = out_open_window(out);
    lines l{out, parts_of(prefix, suffix), window.at, window.limit - 3 * CHUNK, window.limit - 2 * CHUNK, false};
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = reinterpret_cast<const unsigned char*>(text_end);
    while (at < end) {
        // The wide path takes all it can; a block it leaves goes narrow.
        if (WIDE_BLOCKS) {
            at = l.wide(at, end);
            if (at == end) break;
        }
        const unsigned char* narrow_end = WIDE_BLOCKS && end - at > WIDE_BLOCK ? at + WIDE_BLOCK : end;
        l.narrow(at, narrow_end);
        at = narrow_end;
    }
    if (l.in_name) l.close_line();
    out_close_window(out, l.to);
}

}  // namespace

void write_response(text_out& out, const name_text& file_names, response_style style) {
    // Every name but the last continues the list unless in the Watcom style;
    // the last continues it only into the Microsoft closing line.
    write_names(out, file_names.text, file_names.last_name, "-+", style.watcom_style ? "" : " &");
    write_names(out, file_names.last_name, file_names.last_end, "-+", style.microsoft_style ? " &" : "");
    if (style.microsoft_style) out_text(out, ",,\n");
}
