// Start-up on Linux: the words as the shell split them, and the buffers.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "../options/options.h"
#include "../tool/file_list.h"
#include "../tool/tarnwick.h"

int main(int argc, char** argv) {
    // A reader that went away, or a file-size limit reached, must show up
    // as a failed write, not end the process unseen.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    // On Linux a word that begins with '/' is a path (build tools hand
    // absolute ones as a rule), so only '-' begins an option word.
    option_switches = "-";
    // The file list is read 1 MB a read, into a block of its own aligned
    // to a page (a read into a block that began 16 bytes past one copied
    // about four times slower); output goes out in 512 KB blocks, so that
    // system calls cost next to nothing (measured in pairs at 10^7 names
    // against 256 KB: 0.96 times the time into a file, 0.91 into a pipe;
    // 64 KB to 1 MB list blocks were within the noise); a pipe is made as
    // large as the kernel allows an unprivileged one (1 MB), so that the
    // reader at its other end takes several blocks while the next is made.
    // Standard error's block holds any message but a very long warning
    // whole, so that each goes out in one write.
    constexpr uint32_t LIST_SIZE = uint32_t(1) << 20, OUT_SIZE = uint32_t(1) << 19, PIPE_SIZE = uint32_t(1) << 20,
                       ERR_SIZE = uint32_t(1) << 16;
    alignas(4096) static char list_block[LIST_SIZE + LIST_SLACK];
    alignas(4096) static char out_block[OUT_SIZE];
    static char err_block[ERR_SIZE];
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, static_cast<int>(PIPE_SIZE));
    // The tool counts words in 16 bits; a longer command line is refused
    // whole rather than seen in part.
    bool too_many = argc > INT16_MAX;
    int16_t status = tarnwick_main(too_many ? 1 : static_cast<int16_t>(argc), argv,
                                   tarnwick_start_facts{list_block, LIST_SIZE, out_block, OUT_SIZE, err_block, ERR_SIZE, false, tarnwick_long_option, too_many});
    // The process ends at once, as on DOS: there is nothing to release.
    _exit(status & 0xFF);
}
