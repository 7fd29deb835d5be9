/* Rows whose target does not match the option's kind must not compile in
   C11 either: built once per case by c_consumer_test.sh; CASE 0 is the
   matching table, which must compile. */
#include "../../options/options.h"

static struct {
    bool verbose;
    int16_t level;
    long wide;
    char letter;
    double scale;
} s;

static const option_spec rows[] = {
#if CASE == 0
    option_flag('v', &s.verbose, "verbose"), option_value('l', &s.level, "level"), option_value('s', &s.scale, "scale"),
#elif CASE == 1
    option_value('v', &s.verbose, "a bool is a flag, not a value"),
#elif CASE == 2
    option_hex('l', &s.level, "hexadecimal takes an unsigned target"),
#elif CASE == 3
    option_value('w', &s.wide, "long has no fixed width"),
#elif CASE == 4
    option_flag('c', &s.letter, "a char is no flag"),
#elif CASE == 5
    option_octal('f', &s.scale, "octal takes an unsigned integer"),
#endif
};

int main(void) { return rows[0].kind; }
