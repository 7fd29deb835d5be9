/* The streaming floor for tarnwick's figures: what any program that writes
   a response as its list arrives must do, and nothing else, as cat would do
   it. It reads the file named by its argument 1 MB at a time into one
   page-aligned block and writes 1.25 times each block's bytes to standard
   output (the quarter more from the block's start again), with no
   computation on them; where standard output is a pipe, it makes it 1 MB,
   as tarnwick does. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

enum { BLOCK = 1 << 20 };

static int write_all(const char* from, size_t size) {
    while (size > 0) {
        ssize_t n = write(1, from, size);
        if (n <= 0) return 0;
        from += n;
        size -= (size_t)n;
    }
    return 1;
}

int main(int argc, char** argv) {
    int fd = argc > 1 ? open(argv[1], O_RDONLY) : -1;
    char* block = aligned_alloc(4096, BLOCK);
    if (fd < 0 || block == NULL) return 1;
    fcntl(1, F_SETPIPE_SZ, BLOCK);
    for (;;) {
        ssize_t got = read(fd, block, BLOCK);
        if (got < 0) return 1;
        if (got == 0) return 0;
        if (!write_all(block, (size_t)got) || !write_all(block, (size_t)got / 4)) return 1;
    }
}
