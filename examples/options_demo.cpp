// A small program that describes its options with a table: it prints the
// help listing on -h, says what went wrong on a bad command line, and
// otherwise shows what it parsed. Its output goes through C's stdout, in
// which the help listing takes its place.
#include <cstdio>

#include "../options/options.h"

static bool verbose = false;
static int16_t level = 1;
static uint32_t mask = 0xFF;
static double scale = 1.0;
static const char* output = nullptr;

// Each row takes its kind from its target's type, so a row and its
// variable cannot disagree.
static const option_spec options[] = {
    option_flag('v', &verbose, "report each step"),
    option_value('l', &level, "level, a signed 16-bit number"),
    option_hex('m', &mask, "mask, a 32-bit hexadecimal number"),
    option_value('s', &scale, "scale, a real number"),
    option_value('o', &output, "output file name"),
};

static int16_t show_word(char* word, int16_t position) {
    std::printf("word %d: %s\n", position, word);
    return 0;
}

// Output that did not reach standard output must not end in success.
static int finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "options_demo: cannot write standard output\n");
        return 1;
    }
    return status;
}

int main(int argc, char** argv) {
    // On Linux, words that begin with '/' are paths: only '-' begins an option.
    option_switches = "-";
    int16_t count = argc > INT16_MAX ? INT16_MAX : static_cast<int16_t>(argc);
    int16_t rows = sizeof options / sizeof options[0];
    switch (parse_option_table(count, argv, rows, options, show_word)) {
    case OPT_HELP:
        std::printf("Usage: options_demo [options] [words]\n");
        list_option_help(rows, options);
        return finish(0);
    case OPT_ERROR:
        std::printf("options_demo: %s\n", option_error_text());
        return finish(2);
    }
    std::printf("verbose %d, level %d, mask 0x%lx, scale %g, output %s\n", verbose, level,
                static_cast<unsigned long>(mask), scale, output != nullptr ? output : "(none)");
    return finish(0);
}
