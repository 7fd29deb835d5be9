// Parses its command line with a table; prints help or what went wrong. It
// defines names of its own that the library must not define too.
#include <tarnwick/options.h>

#include <cstdio>

// Names that the tool itself defines beside the option module.
void out_text(const char* text) { std::fputs(text, stdout); }
int sys_open(const char*) { return -1; }

int main(int argc, char** argv) {
    int16_t count = 0;
    char* name = nullptr;
    const option_spec table[] = {{'n', 'd', &count, "how many"}, {'o', 's', &name, "output name"}};
    switch (parse_option_table(static_cast<int16_t>(argc), argv, 2, table, nullptr)) {
    case OPT_HELP:
        out_text("Usage: consumer [-n count] [-o name]\n");
        return list_option_help(2, table) ? 0 : 1;
    case OPT_ERROR:
        std::printf("error: %s\n", option_error_text());
        return 1;
    }
    std::printf("count %d, name %s\n", count, name != nullptr ? name : "(none)");
    return 0;
}
