// Parses its command line with a table; prints help or what went wrong.
#include <tarnwick/options.h>

#include <cstdio>

int main(int argc, char** argv) {
    int16_t count = 0;
    char* name = nullptr;
    const option_spec table[] = {{'n', 'd', &count, "how many"}, {'o', 's', &name, "output name"}};
    switch (parse_option_table(static_cast<int16_t>(argc), argv, 2, table, nullptr)) {
    case OPT_HELP:
        list_option_help(2, table);
        return 0;
    case OPT_ERROR:
        std::printf("error: %s\n", option_error_text());
        return 1;
    }
    std::printf("count %d, name %s\n", count, name != nullptr ? name : "(none)");
    return 0;
}
