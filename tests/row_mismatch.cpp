// Rows whose target does not match the option's kind must not compile. Built
// once per case by row_mismatch_test.sh: CASE 0 is the matching table, which
// must compile, so that each failure below is the mismatch's alone.
#include "../options/options.h"

struct settings {
    bool verbose;
    bool quiet;
    int16_t level;
    long wide;
    int8_t tiny;
    char letter;
    const char* name;
} s;

const option_spec rows[] = {
#if CASE == 0
    option_flag('v', &s.verbose, "verbose"), option_value('l', &s.level, "level"), option_value('n', &s.name, "name"),
#elif CASE == 1
    option_value('v', &s.verbose, "a bool is a flag, not a value"),
#elif CASE == 2
    option_hex('l', &s.level, "hexadecimal takes an unsigned target"),
#elif CASE == 3
    option_value('w', &s.wide, "long has no fixed width"),
#elif CASE == 4
    option_value('t', &s.tiny, "no 8-bit conversion"),
#elif CASE == 5
    option_flag('l', &s.name, "a string is no flag"),
#elif CASE == 6
    option_value('c', &s.letter, "a char is no string"),
#elif CASE == 7
    option_octal('f', static_cast<double*>(nullptr), "octal takes an unsigned integer"),
#endif
};

int main() { return rows[0].kind; }
