// The response writer: splits the text of names as the file list's rules
// say and writes each name as a line as it meets it, in one pass over each
// piece of the text, building the lines in the stream's block.
#include "response.h"

#include "byte_chunks.h"
#include "byte_classes.h"
#include "file_list.h"
#include "wide_blocks.h"

namespace {

// Where the lines are built: the place in the stream's window, and the
// room tests, which compare with fixed places: past `line_room`, no room
// for a line's end and the next prefix; past `byte_room`, none for a name's
// next byte.
struct lines {
    text_out& out;
    const line_parts p;
    char* to;
    char* const line_room;
    char* const byte_room;
    bool in_name;
    bool named;

    // A name begins: the line before it (if any) was not the last, so it
    // ends with the suffix that continues the list.
    void start_name() {
        if (to > line_room) to = out_more_room(out, to);
        if (named) {
            __builtin_memcpy(to, &p.suffix, CHUNK);
            to = out_line_end(out, to + p.suffix_size);
        }
        __builtin_memcpy(to, &p.prefix, CHUNK);
        to += p.prefix_size;
        named = true;
    }

    // The byte-at-a-time path over [at, end): a carriage return is dropped
    // wherever it stands.
    void narrow(const unsigned char* at, const unsigned char* end) {
        for (; at < end; ++at) {
            byte_class kind = class_of(*at);
            if (kind == NAME_BYTE) {
                if (!in_name) start_name();
                in_name = true;
                if (to > byte_room) to = out_more_room(out, to);
                *to++ = static_cast<char>(*at);
            } else if (kind == SEPARATOR) {
                in_name = false;
            }
        }
    }

    // The wide path: whole blocks of WIDE_BLOCK bytes while a block and
    // the byte after it lie before `end` and each needs nothing but a split
    // at separators (no lone carriage return), and the stream's block has
    // room for the most that one block of text can make. A name's bytes go
    // WIDE_COPY at a time, reading and writing past its end; a name that
    // goes on into the next block is copied there, once, from its start
    // (or, a long one, a block behind). Before the first name it only
    // passes over blocks of separators: the first line has no line before
    // it to end. Returns where it stopped.
    const unsigned char* wide(const unsigned char* at, const unsigned char* end) {
        // A block's lines take at most 3.5 bytes a byte of text (a name of
        // one byte and a separator make seven), the name carried in from
        // the block before up to a block more, and the copies run past.
        constexpr intptr_t BLOCK_ROOM = 5 * WIDE_BLOCK + WIDE_COPY + 2 * CHUNK;
        // The console takes each line as it is made: the byte-at-a-time
        // path sends them, as fast as the console shows them.
        // (The window's room less the margin that `line_room` keeps.)
        if (out_window_room(out) - 3 * CHUNK < BLOCK_ROOM) return at;
        if (!named) return with_block_masks([&](auto masks) { return separators_only(masks, at, end); });
        // What goes between two names' bytes, as one piece: the one's
        // suffix and CR LF, the other's prefix (at most 6 bytes).
        uint64_t between = 0;
        __builtin_memcpy(&between, &p.suffix, p.suffix_size);
        __builtin_memcpy(reinterpret_cast<char*>(&between) + p.suffix_size, &p.prefix, p.prefix_size);
        char* const block_room = line_room - BLOCK_ROOM;
        // Its size as a constant of the loop, so that each name's bytes go
        // to a fixed place past it: four bytes in the Watcom style's lines,
        // six in the others'.
        if (p.suffix_size + p.prefix_size == 4)
            return with_block_masks([&](auto masks) { return wide_loop<4>(masks, at, end, between, block_room); });
        return with_block_masks([&](auto masks) { return wide_loop<6>(masks, at, end, between, block_room); });
    }

    // Past the blocks that hold only separators, which write nothing.
    template <typename Masks>
    static const unsigned char* separators_only(Masks, const unsigned char* at, const unsigned char* end) {
        for (; end - at > WIDE_BLOCK; at += WIDE_BLOCK) {
            text_masks m = Masks::of(at);
            if (!m.usable || ~m.separators != 0) break;
        }
        return at;
    }

    // The wide path's loop, with the block masks of `Masks`, once a name's
    // line is open.
    template <uintptr_t between_size, typename Masks>
    const unsigned char* wide_loop(Masks, const unsigned char* at, const unsigned char* end, const uint64_t between,
                                   char* const block_room) {
        char* o = to;
        uint64_t in = in_name;
        // Where the open name's bytes not yet copied begin: in the block at
        // hand or the one before.
        const unsigned char* pending = at;
        for (; end - at > WIDE_BLOCK; at += WIDE_BLOCK) {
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
            // Each start ends the line before it and opens its own.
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
                    // A long name: the blocks after this one that hold name
                    // bytes alone go by one quicker test each, a block behind.
                    while (__builtin_expect(end - at > 2 * WIDE_BLOCK && Masks::names_only(at + WIDE_BLOCK), 0)) {
                        at += WIDE_BLOCK;
                        if (o > block_room) o = out_more_room(out, o);
                        Masks::copy(o, pending, WIDE_BLOCK);
                        o += WIDE_BLOCK;
                        pending = at;
                    }
                    continue;
                }
                uintptr_t size = at + Masks::lowest(ends) - pending;
                Masks::copy(o, pending, size);
                if (size > WIDE_BLOCK) Masks::copy(o + WIDE_BLOCK, pending + WIDE_BLOCK, size - WIDE_BLOCK);
                o += size;
                ends &= ends - 1;
            }
            // Each name that ends in the block began in it; then the one
            // that begins and goes on past it, if any.
            for (; ends != 0; starts &= starts - 1, ends &= ends - 1) {
                const unsigned char* from = at + Masks::lowest(starts);
                uintptr_t size = at + Masks::lowest(ends) - from;
                __builtin_memcpy(o, &between, sizeof between);
                o += between_size;
                Masks::copy(o, from, size);
                o += size;
            }
            if (starts != 0) {
                pending = at + Masks::lowest(starts);
                __builtin_memcpy(o, &between, sizeof between);
                o += between_size;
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

byte_chunk chunk_of(const char* text, uint16_t& size) {
    byte_chunk chunk = 0;
    size = static_cast<uint16_t>(__builtin_strlen(text));
    __builtin_memcpy(&chunk, text, size);
    return chunk;
}

}  // namespace

response_writer response_start(text_out& out, response_style style) {
    response_writer w{&out, {}, style, false, false};
    w.parts.prefix = chunk_of("-+", w.parts.prefix_size);
    // Every name but the last continues the list unless in the Watcom style.
    w.parts.suffix = chunk_of(style.watcom_style ? "\r\n" : " &\r\n", w.parts.suffix_size);
    return w;
}

void response_write(response_writer& w, const char* text, const char* end) {
    text_out& out = *w.out;
    out_window window = out_open_window(out);
    lines l{out, w.parts, window.at, window.limit - 3 * CHUNK, window.limit - 2 * CHUNK, w.in_name, w.named};
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const stop = reinterpret_cast<const unsigned char*>(end);
    while (at < stop) {
        // The wide path takes all it can; a block it leaves goes narrow.
        if (WIDE_BLOCKS) {
            at = l.wide(at, stop);
            if (at == stop) break;
        }
        const unsigned char* narrow_end = WIDE_BLOCKS && stop - at > WIDE_BLOCK ? at + WIDE_BLOCK : stop;
        l.narrow(at, narrow_end);
        at = narrow_end;
    }
    w.in_name = l.in_name;
    w.named = l.named;
    out_close_window(out, l.to);
}

bool response_end(response_writer& w) {
    // The last name continues the list only into the Microsoft closing line.
    if (w.named) out_text(*w.out, w.style.microsoft_style ? " &\n,,\n" : "\n");
    return w.named;
}
