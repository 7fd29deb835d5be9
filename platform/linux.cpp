// The platform layer on Linux: POSIX calls underneath.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform.h"

int16_t sys_open(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || fd > INT16_MAX) {
        close(fd);
        return -1;
    }
    // A pipe is made as large as an unprivileged one may be (1 MB, from
    // 64 KB), so that each read takes 16 times as much: the reads, not the
    // copying, were most of a piped list's time.
    if (S_ISFIFO(info.st_mode)) fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    return static_cast<int16_t>(fd);
}

int32_t sys_read(int16_t handle, char* buffer, uint32_t size) {
    for (;;) {
        ssize_t count = read(handle, buffer, size);
        if (count >= 0) return static_cast<int32_t>(count);
        if (errno != EINTR) return -1;
    }
}

void sys_close(int16_t handle) { close(handle); }

int64_t sys_file_size(int16_t handle) {
    struct stat info;
    return fstat(handle, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : -1;
}

bool sys_write(int16_t handle, const char* data, uint32_t size) {
    while (size > 0) {
        ssize_t count = write(handle, data, size);
        if (count < 0 && errno == EINTR) continue;
        // A descriptor left non-blocking by another program (a pipe or a
        // terminal shared with it): wait for room, then go on.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd room{handle, POLLOUT, 0};
            if (poll(&room, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        if (count <= 0) return false;
        data += count;
        size -= static_cast<uint32_t>(count);
    }
    return true;
}

bool sys_is_console(int16_t handle) { return isatty(handle) != 0; }

bool sys_same_file(int16_t a, int16_t b) {
    struct stat first, second;
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

uint32_t sys_memory_left() { return UINT32_MAX; }

// Blocks of a few megabytes and more are mappings of their own, which the
// kernel may back with huge pages (a long file list then costs a few page
// faults instead of thousands) and can grow by moving page tables, not
// bytes, so that a list read from a pipe never stands in memory twice.
namespace {

constexpr uint32_t MAPPED = uint32_t(2) << 20;

void* map(size_t size) {
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    madvise(mapped, size, MADV_HUGEPAGE);
    return mapped;
}

}  // namespace

void* sys_memory(uint32_t size) { return size < MAPPED ? std::malloc(size) : map(size); }

void* sys_memory_grow(void* block, uint32_t size, uint32_t new_size) {
    if (size >= MAPPED) {
        void* moved = mremap(block, size, new_size, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) return nullptr;
        madvise(moved, new_size, MADV_HUGEPAGE);
        return moved;
    }
    if (new_size < MAPPED) return std::realloc(block, new_size);
    void* mapped = map(new_size);
    if (mapped == nullptr) return nullptr;
    __builtin_memcpy(mapped, block, size);
    std::free(block);
    return mapped;
}
