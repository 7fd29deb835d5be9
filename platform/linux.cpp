// The platform layer on Linux: POSIX calls underneath.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform.h"

namespace {

// Whether `path` is one of the names Linux gives standard input.
bool names_standard_input(const char* path) {
    static const char* const NAMES[] = {"/dev/stdin", "/dev/fd/0", "/proc/self/fd/0"};
    for (const char* name : NAMES)
        if (__builtin_strcmp(path, name) == 0) return true;
    return false;
}

}  // namespace

int16_t sys_open(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    // Standard input on a socket (a service manager's or a CI runner's)
    // cannot be opened again by its name (ENXIO): it is read where it is.
    if (fd < 0 && errno == ENXIO && names_standard_input(path)) fd = fcntl(0, F_DUPFD_CLOEXEC, 3);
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

bool sys_commit(int16_t) { return true; }

bool sys_is_console(int16_t handle) { return isatty(handle) != 0; }

bool sys_same_file(int16_t a, int16_t b) {
    struct stat first, second;
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

int64_t sys_end_place(int16_t handle) {
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    // An appending descriptor writes at the end wherever its offset stands
    // (a shell's `>>` leaves it at 0).
    int flags = fcntl(handle, F_GETFL);
    off_t place = flags >= 0 && (flags & O_APPEND) != 0 ? info.st_size : lseek(handle, 0, SEEK_CUR);
    return place == info.st_size ? static_cast<int64_t>(place) : -1;
}

bool sys_cut(int16_t handle, int64_t size) {
    return ftruncate(handle, static_cast<off_t>(size)) == 0 && lseek(handle, static_cast<off_t>(size), SEEK_SET) == size;
}
