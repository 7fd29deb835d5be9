// The in-memory platform behind the unit tests.
#include "fake_platform.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "../platform/platform.h"

namespace fake {

char out_block[SMALL_OUT_BLOCK];
std::string out, err;
bool out_is_console = false, out_discarded = false, err_is_out = false;
size_t out_room = NEVER, out_writes = 0, err_writes = 0, memory_room = NEVER, read_piece = NEVER;

namespace {
struct file {
    std::string bytes;
    size_t fail_after, size;
};
struct open_file {
    const file* f;
    size_t at;
};
std::map<std::string, file> files;
std::map<int16_t, open_file> handles;
int16_t next_handle = 5;
std::vector<void*> blocks;
size_t memory_used = 0;
// The platform never releases memory; the tests do, at the latest here.
struct release_at_exit {
    ~release_at_exit();
} releaser;
}  // namespace

void reset() {
    files.clear();
    handles.clear();
    next_handle = 5;
    for (void* b : blocks) std::free(b);
    blocks.clear();
    memory_used = 0;
    out.clear();
    err.clear();
    out_is_console = out_discarded = err_is_out = false;
    out_room = memory_room = read_piece = NEVER;
    out_writes = err_writes = 0;
}

release_at_exit::~release_at_exit() { reset(); }

void add_file(const std::string& path, const std::string& bytes, size_t fail_after, size_t size) {
    files[path] = file{bytes, fail_after, size};
}

int open_handles() { return static_cast<int>(handles.size()); }

}  // namespace fake

using namespace fake;

int16_t sys_open(const char* path) {
    auto found = files.find(path);
    if (found == files.end()) return -1;
    handles[next_handle] = open_file{&found->second, 0};
    return next_handle++;
}

int32_t sys_read(int16_t handle, char* buffer, uint32_t size) {
    open_file& o = handles.at(handle);
    if (o.at >= o.f->fail_after) return -1;
    size_t count = std::min<size_t>({size, o.f->bytes.size() - o.at, o.f->fail_after - o.at, read_piece});
    o.f->bytes.copy(buffer, count, o.at);
    o.at += count;
    return static_cast<int32_t>(count);
}

void sys_close(int16_t handle) { handles.erase(handle); }

int64_t sys_file_size(int16_t handle) {
    const file* f = handles.at(handle).f;
    if (f->size == NO_SIZE) return -1;
    return f->size == NEVER ? static_cast<int64_t>(f->bytes.size()) : static_cast<int64_t>(f->size);
}

bool sys_write(int16_t handle, const char* data, uint32_t size) {
    if (handle == STDERR_HANDLE) {
        ++err_writes;
        err.append(data, size);
        return true;
    }
    ++out_writes;
    if (out_discarded) return true;
    size_t fits = out.size() >= out_room ? 0 : std::min<size_t>(size, out_room - out.size());
    out.append(data, fits);
    return fits == size;
}

bool sys_is_console(int16_t handle) { return handle == STDOUT_HANDLE && out_is_console; }

bool sys_same_file(int16_t a, int16_t b) { return a == b || err_is_out; }

uint32_t sys_memory_left() {
    if (memory_room == NEVER) return UINT32_MAX;
    size_t left = memory_room - memory_used;
    return left < UINT32_MAX ? static_cast<uint32_t>(left) : UINT32_MAX;
}

// Always moved, so that a reader that kept a pointer into the old place
// shows; the old place is given back (and poisoned) at once.
void* sys_memory_grow(void* block, uint32_t size, uint32_t new_size) {
    char* moved = static_cast<char*>(sys_memory(new_size));
    if (moved == nullptr) return nullptr;
    __builtin_memcpy(moved, block, size);
    for (uint32_t i = 0; i < size; ++i) static_cast<char*>(block)[i] = '\xEE';
    memory_used -= size;
    return moved;
}

void* sys_memory(uint32_t size) {
    if (memory_room != NEVER && memory_used + size > memory_room) return nullptr;
    memory_used += size;
    // Not zeros: what the code reads before it writes shows.
    char* block = static_cast<char*>(std::malloc(size));
    for (size_t i = 0; i < size; ++i) block[i] = i % 2 == 0 ? '\xFF' : '\xFE';
    blocks.push_back(block);
    return block;
}

