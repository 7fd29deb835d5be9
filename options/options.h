// The option module: a scanner that hands out option letters one call at a
// time, and a table-driven parser on top of it with typed conversions.
#pragma once
#include <stdint.h>

// The names below are the module's whole interface; a library build hides
// everything else it holds.
#define TARNWICK_OPTIONS_API __attribute__((visibility("default")))

// Results of the scanner and the parser; any other result is an option
// letter, its byte read as a signed 8-bit number.
constexpr int16_t OPT_END = -1, OPT_WORD = -2, OPT_ERROR = -3, OPT_HELP = -4;

// Index of the word the scanner examines next; starts at 1. Setting it to 0
// starts a fresh scan from word 1, whatever came before. Setting it to 1
// does the same for new words; a scan goes on inside an option word only
// while it is called with the same words, the same word and this index
// unchanged, so a word in progress is never followed into words that are
// gone.
extern TARNWICK_OPTIONS_API int16_t option_index;

// The switch characters: a word that begins with one of these bytes is an
// option word. "-/" at start, the DOS habit; a program that takes paths
// beginning with '/' (on Linux, say) sets "-". Never empty.
extern TARNWICK_OPTIONS_API const char* option_switches;

// Returns the next option letter from words[option_index...], storing its
// argument (or the null pointer) through `argument`; OPT_END when no word is
// left, OPT_WORD on a word without a switch character (option_switches), OPT_ERROR
// on a malformed word, an unknown letter or a missing argument. `letters`
// lists the accepted letters, each followed by ':' when it takes an argument.
TARNWICK_OPTIONS_API int16_t scan_option(int16_t word_count, char* const words[], const char* letters, char** argument);

// Size of the option letters built for a table of up to 160 letters plus
// argument marks. The parser keeps only each letter's first row, so its own
// buffer holds every possible table.
constexpr int16_t OPTION_LETTERS_SIZE = 164;

// One row of an option table. `kind` is '!' for a flag (an int16_t target set
// to 1) or a conversion letter: d u o h (16-bit), D U O H (32-bit), f F L
// (float, double, long double), s (char*, pointed at the argument text).
struct option_spec {
    char letter;
    char kind;
    void* target;
    const char* help;
};

// Scans the words against the table, storing each option in its target and
// passing positional words, numbered from 1, to `word_handler` (which may be
// null; returning OPT_ERROR refuses the word). Returns OPT_END, OPT_HELP on
// -h, -H or -?, or OPT_ERROR; a row letter of 0, ':' or 0x80 and above gives
// OPT_ERROR before anything is scanned.
TARNWICK_OPTIONS_API int16_t parse_option_table(int16_t word_count, char* const words[], int16_t row_count,
                                                const option_spec table[],
                                                int16_t (*word_handler)(char* word, int16_t position));

// Converts `text` into the row's target as the row's kind says. Returns
// OPT_END on success (an empty or blank text leaves the target as it was),
// OPT_ERROR for a text that begins no number of the kind, a number outside
// the target's range, or an unknown kind; the target is then untouched.
TARNWICK_OPTIONS_API int16_t convert_option_value(const option_spec* row, char* text);

// Prints one help line per row through C's stdout, so the lines take their
// place among the caller's own output, and flushes it. Returns false when
// writing standard output failed.
TARNWICK_OPTIONS_API bool list_option_help(int16_t row_count, const option_spec table[]);

// After an OPT_ERROR of scan_option or parse_option_table: a short text that
// names the letter or word and the reason, such as "unknown option -x".
TARNWICK_OPTIONS_API const char* option_error_text();
