// A small program that describes its options with a table: it prints the
// help listing on -h, says what went wrong on a bad command line, and
// otherwise shows what it parsed.
#include <cstdio>

#include "../io/text_out.h"
#include "../options/options.h"
#include "../platform/platform.h"

static int16_t verbose = 0;
static int16_t level = 1;
static uint32_t mask = 0xFF;
static double scale = 1.0;
static char* output = nullptr;

static const option_spec options[] = {
    {'v', '!', &verbose, "report each step"},
    {'l', 'd', &level, "level, a signed 16-bit number"},
    {'m', 'H', &mask, "mask, a 32-bit hexadecimal number"},
    {'s', 'F', &scale, "scale, a real number"},
    {'o', 's', &output, "output file name"},
};

static int16_t show_word(char* word, int16_t position) {
    char line[64];
    std::snprintf(line, sizeof line, "word %d: ", position);
    out_text(line);
    out_text(word);
    out_text("\n");
    return 0;
}

[[noreturn]] static void finish(int16_t status) {
    out_flush();
    sys_exit(status);
}

int main(int argc, char** argv) {
    int16_t count = argc > INT16_MAX ? INT16_MAX : static_cast<int16_t>(argc);
    int16_t rows = sizeof options / sizeof options[0];
    switch (parse_option_table(count, argv, rows, options, show_word)) {
    case OPT_HELP:
        out_text("Usage: options_demo [options] [words]\n");
        list_option_help(rows, options);
        finish(0);
    case OPT_ERROR:
        out_text("options_demo: ");
        out_text(option_error_text());
        out_text("\n");
        finish(2);
    }
    char line[160];
    std::snprintf(line, sizeof line, "verbose %d, level %d, mask 0x%lx, scale %g, output %s\n", verbose, level,
                  static_cast<unsigned long>(mask), scale, output != nullptr ? output : "(none)");
    out_text(line);
    finish(0);
}
