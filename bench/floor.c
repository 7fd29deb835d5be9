/* The floor for tarnwick's figures: a program that does what any program
   that writes a response from a list must, and nothing else. It reads the
   whole file named by its argument into fresh memory (on huge pages, where
   the kernel gives them), then writes 1.25 times its bytes to standard
   output in 256 KB blocks, with no computation on them. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    struct stat info;
    int fd = argc > 1 ? open(argv[1], O_RDONLY) : -1;
    if (fd < 0 || fstat(fd, &info) != 0) return 1;
    size_t size = (size_t)info.st_size, out = size + size / 4;
    char* text = mmap(NULL, out + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (text == MAP_FAILED) return 1;
    fcntl(1, F_SETPIPE_SZ, 1 << 20);
    madvise(text, out + 1, MADV_HUGEPAGE);
    for (size_t got = 0; got < size;) {
        ssize_t n = read(fd, text + got, size - got);
        if (n <= 0) return 1;
        got += (size_t)n;
    }
    /* The quarter more comes from the text's start again. */
    const size_t BLOCK = (size_t)1 << 18;
    for (size_t at = 0; at < out;) {
        size_t from = size != 0 ? at % size : 0, block = out - at;
        if (block > BLOCK) block = BLOCK;
        if (size != 0 && block > size - from) block = size - from;
        ssize_t n = write(1, text + from, block);
        if (n <= 0) return 1;
        at += (size_t)n;
    }
    return 0;
}
