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
bool out_is_console = false, out_discarded = false, err_is_out = false, out_commit_fails = false;
size_t out_room = NEVER, out_writes = 0, err_writes = 0, read_piece = NEVER, out_cuts = 0;
int64_t out_end_place = -1;
std::string out_path;

namespace {
struct file {
    std::string bytes;
    size_t fail_after, size;
};
struct open_file {
    const file* f;
    size_t at;
    std::string path;
};
// Handles point into this map, whose nodes stay put as other files are added, so only reset, which
// empties both maps, ends a pointer's life.
std::map<std::string, file> files;
std::map<int16_t, open_file> handles;
int16_t next_handle = 5;
}  // namespace

void reset() {
    files.clear();
    handles.clear();
    next_handle = 5;
    out.clear();
    err.clear();
    out_is_console = out_discarded = err_is_out = out_commit_fails = false;
    out_room = read_piece = NEVER;
    out_writes = err_writes = out_cuts = 0;
    out_end_place = -1;
    out_path.clear();
}

void add_file(const std::string& path, const std::string& bytes, size_t fail_after, size_t size) {
    files[path] = file{bytes, fail_after, size};
}

int open_handles() { return static_cast<int>(handles.size()); }

}  // namespace fake

using namespace fake;

int16_t sys_open(const char* path) {
    auto found = files.find(path);
    if (found == files.end()) return -1;
    handles[next_handle] = open_file{&found->second, 0, path};
    return next_handle++;
}

int32_t sys_read(int16_t handle, char* buffer, uint32_t size) {
    open_file& o = handles.at(handle);
    // Bytes before the failure point are still handed over. With fail_after 2 and the text "x y",
    // the first read gives 2 bytes and the next gives -1.
    if (o.at >= o.f->fail_after) return -1;
    // A count of 0 is the end of the file. The smallest limit wins: asked for 7 bytes with
    // read_piece 3, a read gives at most 3.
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
    // Bytes already in `out`, even those a test put there, use up the room. With room 300 and 295
    // held, a write of 10 keeps 5 and fails. The first test keeps the subtraction from wrapping.
    size_t fits = out.size() >= out_room ? 0 : std::min<size_t>(size, out_room - out.size());
    out.append(data, fits);
    return fits == size;
}

bool sys_commit(int16_t handle) { return handle != STDOUT_HANDLE || !out_commit_fails; }

bool sys_is_console(int16_t handle) { return handle == STDOUT_HANDLE && out_is_console; }

bool sys_same_file(int16_t a, int16_t b) {
    if (a == b) return true;
    if (a == STDERR_HANDLE || b == STDERR_HANDLE) return err_is_out;
    // The handle that is not standard output is looked up by path; two list handles are never the
    // same file here, whatever their paths.
    int16_t file = a == STDOUT_HANDLE ? b : a;
    return (a == STDOUT_HANDLE || b == STDOUT_HANDLE) && handles.count(file) != 0 && !out_path.empty() &&
           handles.at(file).path == out_path;
}

int64_t sys_end_place(int16_t handle) { return handle == STDOUT_HANDLE ? out_end_place : -1; }

bool sys_cut(int16_t handle, int64_t size) {
    // A size beyond what is held is refused, since resize would pad `out` with zero bytes.
    if (handle != STDOUT_HANDLE || out_end_place < 0 || size > static_cast<int64_t>(out.size())) return false;
    ++out_cuts;
    out.resize(static_cast<size_t>(size));
    return true;
}
