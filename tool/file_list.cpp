// The file list reader: DOS text rules applied to the raw bytes (so the
// same code serves every platform), names split at white space.
#include "file_list.h"

#include "../platform/platform.h"
#include "run.h"

namespace {

enum byte_class : uint8_t { NAME_BYTE, SEPARATOR, DROPPED, END_OF_TEXT };

struct byte_classes {
    uint8_t of[256];
    constexpr byte_classes() : of() {
        for (int c = 0; c < 256; ++c) of[c] = NAME_BYTE;
        for (int c = '\t'; c <= '\f'; ++c) of[c] = SEPARATOR;
        of[0x20] = SEPARATOR;
        of[0] = SEPARATOR;  // a stored name cannot hold a zero byte
        of[0x0D] = DROPPED;
        of[0x1A] = END_OF_TEXT;
    }
};
constexpr byte_classes classes;

// Blocks are asked for in this size; where that much is not to be had,
// smaller ones down to what the name in hand needs.
constexpr uint32_t BLOCK_REQUEST = uint32_t(1) << 20;

struct reader {
    const char* path;
    int16_t handle;
    name_table* names;
    uint32_t open_length;  // bytes of the name being read, at the end of the last block

    [[noreturn]] void fail(const char* text) {
        sys_close(handle);
        fail_with_path(text, path);
    }

    // Makes room for `extra` more bytes of the open name and its zero byte,
    // moving the name to a new block when the last one is full.
    char* room_for(uint32_t extra) {
        name_block* last = names->last;
        uint32_t need = open_length + extra + 1;
        if (last != nullptr && last->size - last->used >= need) return last->bytes + last->used + open_length;
        uint32_t size = need * 2 > BLOCK_REQUEST ? need * 2 : BLOCK_REQUEST;
        void* memory;
        while ((memory = sys_memory(sizeof(name_block) + size)) == nullptr) {
            if (size == need) fail("Not enough memory to read the file: ");
            size = size / 2 > need ? size / 2 : need;
        }
        name_block* block = static_cast<name_block*>(memory);
        block->next = nullptr;
        block->used = 0;
        block->size = size;
        block->bytes = reinterpret_cast<char*>(block + 1);
        if (last != nullptr) {
            const char* from = last->bytes + last->used;
            for (uint32_t i = 0; i < open_length; ++i) block->bytes[i] = from[i];
            last->next = block;
        } else {
            names->first = block;
        }
        names->last = block;
        return block->bytes + open_length;
    }

    void add_bytes(const char* from, uint32_t count) {
        char* to = room_for(count);
        for (const char* end = from + count; from < end;) *to++ = *from++;
        open_length += count;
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
            uint8_t kind = classes.of[*at];
            if (kind == NAME_BYTE) {
                const unsigned char* run = at;
                while (at < end && classes.of[*at] == NAME_BYTE) ++at;
                r.add_bytes(reinterpret_cast<const char*>(run), static_cast<uint32_t>(at - run));
                continue;
            }
            if (kind == END_OF_TEXT) {
                text_ended = true;
                break;
            }
            // A carriage return is dropped, so the bytes around it join.
            if (kind == SEPARATOR && r.open_length > 0) r.end_name();
            ++at;
        }
    }
    if (r.open_length > 0) r.end_name();
    sys_close(r.handle);
}

static const char* skip_empty(name_cursor* cursor, const name_block* block) {
    while (block != nullptr && block->used == 0) block = block->next;
    cursor->block = block;
    return block != nullptr ? block->bytes : nullptr;
}

const char* first_name(const name_table* file_names, name_cursor* cursor) {
    return skip_empty(cursor, file_names->first);
}

const char* next_name(name_cursor* cursor, const char* name) {
    while (*name != '\0') ++name;
    ++name;
    if (name < cursor->block->bytes + cursor->block->used) return name;
    return skip_empty(cursor, cursor->block->next);
}
