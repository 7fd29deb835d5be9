// The platform layer on Linux: POSIX calls underneath.
#include <fcntl.h>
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

// Past the first few megabytes, memory comes from large mappings that the
// kernel may back with huge pages: a long file list then costs a few page
// faults instead of thousands, while a short one stays small.
void* sys_memory(uint32_t size) {
    constexpr size_t SMALL = size_t(2) << 20, REGION = size_t(32) << 20, ALIGN = 16;
    static size_t given = 0;
    static char* next = nullptr;
    static size_t left = 0;
    size_t want = (size + ALIGN - 1) & ~(ALIGN - 1);
    given += want;
    if (given <= SMALL) return std::malloc(size);
    if (want > left) {
        size_t region = want > REGION ? want : REGION;
        void* mapped = mmap(nullptr, region, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return std::malloc(size);
        madvise(mapped, region, MADV_HUGEPAGE);
        next = static_cast<char*>(mapped);
        left = region;
    }
    void* block = next;
    next += want;
    left -= want;
    return block;
}
