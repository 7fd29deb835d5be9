// Start-up on Linux: the words as the shell split them.
#include <signal.h>

#include "../tool/run.h"

int main(int argc, char** argv) {
    // A reader that went away, or a file-size limit reached, must show up
    // as a failed write, not end the process unseen.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    // The tool counts words in 16 bits; words past that could never be its
    // file-list word.
    int16_t count = argc > INT16_MAX ? INT16_MAX : static_cast<int16_t>(argc);
    end_run(tarnwick_main(count, argv));
}
