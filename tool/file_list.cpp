// The file list reader: DOS text rules applied to the raw bytes (so the
// same code serves every platform), names split at white space.
#include "file_list.h"

#include "../io/byte_words.h"
#include "../platform/platform.h"
#include "run.h"

namespace {

enum byte_class : uint8_t { NAME_BYTE, SEPARATOR, DROPPED, END_OF_TEXT };

// Every byte that is not a name byte lies below 0x21. A stored name cannot
// hold a zero byte, so it separates names too.
constexpr uint8_t LOW_CLASSES[0x21] = {
    SEPARATOR, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE,    // 00-07
    NAME_BYTE, SEPARATOR, SEPARATOR, SEPARATOR, SEPARATOR, DROPPED,   NAME_BYTE, NAME_BYTE,    // 08-0F
    NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE,    // 10-17
    NAME_BYTE, NAME_BYTE, END_OF_TEXT, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE, NAME_BYTE,  // 18-1F
    SEPARATOR,                                                                                 // 20
};

byte_class class_of(unsigned char c) { return c > 0x20 ? NAME_BYTE : static_cast<byte_class>(LOW_CLASSES[c]); }


struct reader {
    const char* path;
    int16_t handle;
    name_table* names;
    uint32_t open_length;  // bytes of the name being read, at the end of the last block

    [[noreturn]] void fail(const char* text) {
        sys_close(handle);
        fail_with_path(text, path);
    }

    // Bytes free in the last block after the open name.
    uint32_t free_bytes() const {
        const name_block* last = names->last;
        return last == nullptr ? 0 : last->size - last->used - open_length;
    }

    // Starts a new block with the open name moved into it: large enough for
    // `coming` more bytes where memory allows, at least for one more byte.
    void new_block(uint32_t coming) {
        block_request request;
        if (!size_new_block(open_length, coming, &request)) fail("Not enough memory to read the file: ");
        uint32_t size = request.size;
        void* memory;
        while ((memory = sys_memory(sizeof(name_block) + size + sizeof(byte_word))) == nullptr) {
            if (size == request.need) fail("Not enough memory to read the file: ");
            size = size / 2 > request.need ? size / 2 : request.need;
        }
        name_block* block = static_cast<name_block*>(memory);
        *block = name_block{nullptr, 0, size, reinterpret_cast<char*>(block + 1)};
        name_block* last = names->last;
        if (last != nullptr) {
            __builtin_memcpy(block->bytes, last->bytes + last->used, open_length);
            last->next = block;
        } else {
            names->first = block;
        }
        names->last = block;
    }

    // Takes the text rules over [at, stop), whose bytes the last block has
    // room for: each name's zero byte takes the place of the separator after
    // it, so what is written never outgrows what is read. Returns where it
    // stopped: at `stop`, or on the Ctrl-Z that ends the text.
    const unsigned char* scan(const unsigned char* at, const unsigned char* stop) {
        name_block* last = names->last;
        char* name = last->bytes + last->used;
        char* to = name + open_length;
        int32_t count = names->count;
        while (at < stop) {
            // Name bytes go a word at a time, up to the first byte below
            // 0x21 (the word goes whole; bytes past that one are written
            // over later, and the block has room for them).
            if (stop - at >= static_cast<int32_t>(sizeof(byte_word))) {
                byte_word w;
                __builtin_memcpy(&w, at, sizeof w);
                __builtin_memcpy(to, &w, sizeof w);
                uint16_t run = bytes_before_first_below(w, 0x21);
                to += run;
                at += run;
                if (run == sizeof w) continue;
            }
            byte_class kind = class_of(*at);
            if (kind == DROPPED && stop - at >= 2 && at[1] == '\n') kind = class_of(*++at);  // a DOS line end
            if (kind == NAME_BYTE) {
                *to++ = static_cast<char>(*at);
            } else if (kind == SEPARATOR) {
                if (to != name) {
                    *to++ = '\0';
                    ++count;
                    name = to;
                }
            } else if (kind == END_OF_TEXT) {
                break;
            }
            // A dropped carriage return joins the bytes around it.
            ++at;
        }
        names->count = count;
        last->used = static_cast<uint32_t>(name - last->bytes);
        open_length = static_cast<uint32_t>(to - name);
        return at;
    }

    void end_name() {
        name_block* last = names->last;
        last->bytes[last->used + open_length] = '\0';
        last->used += open_length + 1;
        open_length = 0;
        ++names->count;
    }
};

}  // namespace

bool size_new_block(uint32_t open_length, uint32_t coming, block_request* request) {
    // The whole request, block header and the readable word past the bytes
    // included, must stay a 32-bit size; every sum below is tested before
    // it is made.
    constexpr uint32_t MOST = UINT32_MAX - sizeof(name_block) - sizeof(byte_word), HALF = MOST / 2;
    if (open_length > MOST - 2) return false;
    uint32_t wanted = open_length + coming;
    uint32_t size = wanted < open_length || wanted >= HALF ? MOST : 2 * (wanted + 1);
    *request = block_request{size < BLOCK_REQUEST ? BLOCK_REQUEST : size, open_length + 2};
    return true;
}

void read_file_list(const char* path, name_table* file_names) {
    reader r{path, sys_open(path), file_names, 0};
    if (r.handle < 0) fail_with_path("Unable to open the file: ", path);
    *file_names = name_table{nullptr, nullptr, 0};

    for (bool text_ended = false; !text_ended;) {
        int32_t count = sys_read(r.handle, sys_read_block, SYS_READ_BLOCK_SIZE);
        if (count < 0) r.fail("Unable to read the file: ");
        if (count == 0) break;
        const unsigned char* at = reinterpret_cast<const unsigned char*>(sys_read_block);
        const unsigned char* end = at + count;
        while (at < end) {
            uint32_t room = r.free_bytes();
            if (room < 2) {
                r.new_block(static_cast<uint32_t>(end - at));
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
    if (r.open_length > 0) r.end_name();
    sys_close(r.handle);
}
