// Start-up on Linux: the words as the shell split them, and the buffers.
#include <signal.h>
#include <unistd.h>

#include "../options/options.h"
#include "../tool/tarnwick.h"

int main(int argc, char** argv) {
    // A reader that went away, or a file-size limit reached, must show up
    // as a failed write, not end the process unseen.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    // On Linux a word that begins with '/' is a path (build tools hand
    // absolute ones as a rule), so only '-' begins an option word.
    option_switches = "-";
    static char read_block[32768], out_block[32768];
    // The tool counts words in 16 bits; words past that could never be its
    // file-list word.
    int16_t count = argc > INT16_MAX ? INT16_MAX : static_cast<int16_t>(argc);
    int16_t status = tarnwick_main(count, argv, tarnwick_buffers{read_block, sizeof read_block, out_block, sizeof out_block, false});
    // Names memory is never released; the process ends at once, as on DOS.
    _exit(status & 0xFF);
}
