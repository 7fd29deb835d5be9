/* The option module: a scanner that hands out option letters one call at a
   time, and a table-driven parser on top of it with typed conversions. For
   C (C99 and later) and C++ (C++11 and later) alike: the functions have C
   linkage, and each call that takes a scan state of the caller's own has a
   name of its own ending in _state (C++ callers may also call those by the
   plain name, through the inline forwarders at the end). */
#ifndef TARNWICK_OPTIONS_H
#define TARNWICK_OPTIONS_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* The names below are the module's whole interface; a library build hides
   everything else it holds. */
#define TARNWICK_OPTIONS_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the scanner and the parser; any other result is an option
   letter, its byte read as a signed 8-bit number. */
enum { OPT_END = -1, OPT_WORD = -2, OPT_ERROR = -3, OPT_HELP = -4 };

/* Index of the word the scanner examines next; starts at 1. Setting it to 0
   starts a fresh scan from word 1, whatever came before. Setting it to 1
   does the same for new words; a scan goes on inside an option word only
   while it is called with the same words, the same word and this index
   unchanged, so a word in progress is never followed into words that are
   gone. (A caller that refills one buffer with new text should set 0, or
   scan with a state of its own.)
   At OPT_WORD it is the index of that word, the first positional one. Every
   OPT_END raises it by one: after the first OPT_END it is word_count + 1
   (so argc - option_index is -1 there, not 0). A caller that wants the
   first positional word keeps the index from the OPT_WORD, or, on OPT_END,
   knows that there is none. */
extern TARNWICK_OPTIONS_API int16_t option_index;

/* The switch characters: a word that begins with one of these bytes is an
   option word. "-/" at start, the DOS habit; a program that takes paths
   beginning with '/' (on Linux, say) sets "-". Set it before scanning; a
   null or empty one makes every scan of a word an OPT_ERROR. */
extern TARNWICK_OPTIONS_API const char* option_switches;

/* A scan state of the caller's own, for the calls below that take one:
   separate states never meet, so threads, nested parses and scans of
   refilled buffers each keep their own place. A state of all zeros
   (`option_state s{}` in C++, `option_state s = {0};` in C) is a fresh scan
   from word 1. `index` is the word examined next, as option_index is for
   the default state; `place` and `error` are the scanner's own. */
typedef struct option_place {
    char* cursor;       /* next byte inside the current option word; null between words */
    char* const* slot;  /* what the cursor belongs to: the word's entry */
    const char* word;   /* and the word it held */
} option_place;
typedef struct option_error_note { /* what the last OPT_ERROR was about */
    int16_t reason;
    char letter;
    int16_t row;      /* a refused table row, counted from 1 */
    const char* text;
    const char* word; /* the option word of a value that did not convert */
    /* What the error's text needs of them, copied when the table parser
       or a conversion fails, so that the caller's words may go before the
       text is asked for: the start of `text` (81 bytes at most, and a
       zero) as it was at `kept_from`, and `word`'s switch character. */
    const char* kept_from;
    char kept[82];
    char word_switch;
} option_error_note;
typedef struct option_state {
    int16_t index;
    option_place place;
    option_error_note error;
} option_state;

/* Thread safety: the calls that take an option_state are safe in any number
   of threads at once, each with its own state (and option_switches left
   alone while they run). The calls without one share the default state
   (option_index) and are for one thread at a time. */

/* Word counts are 16-bit: a caller with more than INT16_MAX words (argc >
   INT16_MAX) refuses the command line before the first call, as
       if (argc > INT16_MAX) { fprintf(stderr, "prog: too many words\n"); return 1; }
   since a cast would wrap to a negative count, which scans no words.
   Returns the next option letter from words[option_index...], storing its
   argument (or the null pointer) through `argument` unless that is null;
   OPT_END when no word is left, OPT_WORD on a word without a switch
   character (option_switches), OPT_ERROR on a malformed word, an unknown
   letter, a missing argument, or null words or letters: a switch character
   alone ("-") and two of them ("--", which does not end the options) are
   malformed words, OPT_ERROR. A null entry ends the words: met between
   words it gives OPT_END, and after an option that takes an argument that
   option "needs an argument" (OPT_ERROR). `letters` lists the
   accepted letters, each a byte from 0x01 to 0x7F other than ':', followed
   by ':' when it takes an argument; a letter of 0x80 and above is refused.
   Called again after an OPT_ERROR, it looks at the same word again, and
   option_index stays on it; to go on past the error instead, call
   skip_option_error first. */
TARNWICK_OPTIONS_API int16_t scan_option(int16_t word_count, char* const words[], const char* letters, char** argument);
/* The same on the caller's own state (a null state gives OPT_ERROR). */
TARNWICK_OPTIONS_API int16_t scan_option_state(option_state* state, int16_t word_count, char* const words[],
                                               const char* letters, char** argument);

/* After an OPT_ERROR of scan_option: moves the scan past what the error was
   about, so that the next call goes on with the next letter of the word (an
   unknown or refused letter in the middle of it) or with the next word (a
   malformed word, a letter that ended its word, a missing argument, null
   words). A skip moves only past what the scanner's own last OPT_ERROR was
   about, and only when no other call of the module came between: after a
   failed conversion (whose word the scanner has passed already), after a
   call that succeeded, or after it has skipped that error once, it moves
   nothing. So no letter is handed out twice or lost, and a getopt-style loop
   that skips on every OPT_ERROR always ends:

       char* argument;
       int16_t c;
       while ((c = scan_option(argc, argv, "vo:", &argument)) != OPT_END && c != OPT_WORD) {
           if (c == OPT_ERROR) {
               fprintf(stderr, "prog: %s\n", option_error_text());
               skip_option_error();
               continue;
           }
           ... handle c, and argument for 'o' ...
       }
       (at OPT_WORD, option_index is the first positional word)
*/
TARNWICK_OPTIONS_API void skip_option_error(void);
/* The same on the caller's own state (a null state does nothing). */
TARNWICK_OPTIONS_API void skip_option_error_state(option_state* state);

/* Size of the buffer in which the parser builds a table's option letters:
   "hH?", each distinct row letter (0x01 to 0x7F but ':', 123 besides the
   help letters) with a ':' after it when it takes an argument, and the zero
   byte. Only a letter's first row counts, so every table fits. */
enum { OPTION_LETTERS_SIZE = 3 + 2 * 123 + 1 };

/* One row of an option table. `kind` says what the option stores, and
   `target` must point at a variable of exactly that type:
     '!' int16_t, set to 1 (a flag)      '+' bool, set to true (a flag)
     'd' int16_t   'u' 'o' 'h' uint16_t (decimal, octal, hexadecimal)
     'D' int32_t   'U' 'O' 'H' uint32_t
     'f' float     'F' double    'L' long double
     's' char* (or const char*), pointed at the argument's text
   A mismatch writes the wrong number of bytes, and nothing can tell: build
   rows with the makers below, which take the kind from the target's type,
   so that a row that does not match does not compile. In C++ they are
   functions; in C11 and later they are macros (with _Generic) that expand
   to a row's initializer, for tables: `option_spec rows[] = {
   option_value('l', &level, "level"), ... };`. C99 has no _Generic: there,
   rows are written by hand, `{'l', 'd', &level, "level"}`, and kept right
   by the writer alone. */
/* A conversion takes the number a text begins with and ignores what follows
   ("7x" gives 7, "1e3" gives 1 for an integer kind). A kind with
   OPTION_STRICT added (option_strict() in C++, option_strict_value() in
   C11, or by hand: `'d' | OPTION_STRICT`) is strict: the whole text but for
   blanks after the number must be the number, "7x" giving OPT_ERROR with
   "option -n: not a number: 7x". It does nothing to flags and strings. */
enum { OPTION_STRICT = 0x80 };
typedef struct option_spec {
    char letter;
    char kind;
    void* target;
    const char* help;
} option_spec;

/* Scans the words against the table, storing each option in its target and
   passing positional words, numbered from 1, to `word_handler` (which may be
   null; returning OPT_ERROR refuses the word). The handler may scan or parse
   other words (an @file, say), even on the default state: the parse goes on
   after its word all the same. A nested call on the default state starts
   where option_index stands, at the outer word's index: set option_index to
   0 first for a fresh scan of the other words (the outer parse puts its own
   place back). Returns OPT_END, OPT_HELP on -h, -H or -?, or OPT_ERROR. A
   row that can never be reached is refused with OPT_ERROR before anything
   is scanned, "row 3: letter ':' can never be reached" (rows counted from
   1): a letter of 0, ':' or 0x80 and above, or a help letter ('h', 'H',
   '?'); so is a null table with rows. A row for a switch character ('-')
   is met after another letter of the same word (-v-), since a word whose
   second byte is a switch character is malformed. A row with a null
   target gives OPT_ERROR when its option is met. */
TARNWICK_OPTIONS_API int16_t parse_option_table(int16_t word_count, char* const words[], int16_t row_count,
                                                const option_spec table[],
                                                int16_t (*word_handler)(char* word, int16_t position));
/* The same on the caller's own state (a null state gives OPT_ERROR). */
TARNWICK_OPTIONS_API int16_t parse_option_table_state(option_state* state, int16_t word_count, char* const words[],
                                                      int16_t row_count, const option_spec table[],
                                                      int16_t (*word_handler)(char* word, int16_t position));

/* Converts `text` into the row's target as the row's kind says. Returns
   OPT_END on success (an empty or blank text leaves the target as it was),
   OPT_ERROR for a text that begins no number of the kind, a number outside
   the target's range, a kind that is no conversion (a flag's included), or
   a null row, target or text; the target is then untouched, and the reason
   is noted in the default state. */
TARNWICK_OPTIONS_API int16_t convert_option_value(const option_spec* row, char* text);
/* The same, noting the reason in the caller's own state (a null state gives
   OPT_ERROR and converts nothing). */
TARNWICK_OPTIONS_API int16_t convert_option_value_state(option_state* state, const option_spec* row, char* text);

/* Prints one help line per row through C's stdout, so the lines take their
   place among the caller's own output, and flushes it: "  -v       text",
   "  -l<arg>  text", a line feed in a text going on in the text's column and
   other bytes that are not printable ASCII, in a text or a letter, shown as
   \xHH (after such a letter the text may stand further right). Returns false
   when writing standard output failed. `table` may be null only with no
   rows. */
TARNWICK_OPTIONS_API bool list_option_help(int16_t row_count, const option_spec table[]);

/* After an OPT_ERROR of a call above: a short text that names the letter,
   with the switch character as typed, or the word, and the reason, such as
   "unknown option -x" or "unknown option /x"; a byte that is not printable
   ASCII is shown as \xHH. A failed conversion within parse_option_table
   names the switch as typed ("option /l: not a number: x"); one made by
   convert_option_value has no option word, and names it '-'. A text cut
   short ends in "...", and always fits in 128 bytes. The first reads the
   default state, the second the given one; the text lasts until the next
   call in the same thread. After parse_option_table or a conversion, the
   words may be freed before the text is asked for (the error keeps what it
   needs of them); after scan_option, they must still be there. */
TARNWICK_OPTIONS_API const char* option_error_text(void);
TARNWICK_OPTIONS_API const char* option_error_text_state(const option_state* state);

#ifdef __cplusplus
} /* extern "C" */

/* C++: the state forms by the plain names too. */
inline int16_t scan_option(option_state* state, int16_t word_count, char* const words[], const char* letters,
                           char** argument) {
    return scan_option_state(state, word_count, words, letters, argument);
}
inline void skip_option_error(option_state* state) { skip_option_error_state(state); }
inline int16_t parse_option_table(option_state* state, int16_t word_count, char* const words[], int16_t row_count,
                                  const option_spec table[], int16_t (*word_handler)(char* word, int16_t position)) {
    return parse_option_table_state(state, word_count, words, row_count, table, word_handler);
}
inline int16_t convert_option_value(option_state* state, const option_spec* row, char* text) {
    return convert_option_value_state(state, row, text);
}
inline const char* option_error_text(const option_state* state) { return option_error_text_state(state); }

/* Row makers: option_flag for a flag (bool or int16_t), option_value for a
   value converted as the target's type says (decimal integers, reals, or a
   string), option_octal and option_hex for unsigned integers in those bases. */
constexpr option_spec option_flag(char letter, bool* target, const char* help) {
    return option_spec{letter, '+', target, help};
}
constexpr option_spec option_flag(char letter, int16_t* target, const char* help) {
    return option_spec{letter, '!', target, help};
}
constexpr option_spec option_value(char letter, int16_t* target, const char* help) {
    return option_spec{letter, 'd', target, help};
}
constexpr option_spec option_value(char letter, uint16_t* target, const char* help) {
    return option_spec{letter, 'u', target, help};
}
constexpr option_spec option_value(char letter, int32_t* target, const char* help) {
    return option_spec{letter, 'D', target, help};
}
constexpr option_spec option_value(char letter, uint32_t* target, const char* help) {
    return option_spec{letter, 'U', target, help};
}
constexpr option_spec option_value(char letter, float* target, const char* help) {
    return option_spec{letter, 'f', target, help};
}
constexpr option_spec option_value(char letter, double* target, const char* help) {
    return option_spec{letter, 'F', target, help};
}
constexpr option_spec option_value(char letter, long double* target, const char* help) {
    return option_spec{letter, 'L', target, help};
}
constexpr option_spec option_value(char letter, char** target, const char* help) {
    return option_spec{letter, 's', target, help};
}
constexpr option_spec option_value(char letter, const char** target, const char* help) {
    return option_spec{letter, 's', target, help};
}
constexpr option_spec option_octal(char letter, uint16_t* target, const char* help) {
    return option_spec{letter, 'o', target, help};
}
constexpr option_spec option_octal(char letter, uint32_t* target, const char* help) {
    return option_spec{letter, 'O', target, help};
}
constexpr option_spec option_hex(char letter, uint16_t* target, const char* help) {
    return option_spec{letter, 'h', target, help};
}
constexpr option_spec option_hex(char letter, uint32_t* target, const char* help) {
    return option_spec{letter, 'H', target, help};
}
/* The row made strict: option_strict(option_value('n', &count, "count")). */
constexpr option_spec option_strict(option_spec row) {
    return option_spec{row.letter, static_cast<char>(row.kind | OPTION_STRICT), row.target, row.help};
}

#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L

/* C11: the row makers as initializers; a target of any other type has no
   _Generic association, so the row does not compile. */
#define option_flag(letter, target, help) \
    { (letter), _Generic((target), bool*: '+', int16_t*: '!'), (target), (help) }
#define option_value(letter, target, help)                                                                   \
    {                                                                                                        \
        (letter),                                                                                            \
            _Generic((target), int16_t*: 'd', uint16_t*: 'u', int32_t*: 'D', uint32_t*: 'U', float*: 'f',    \
                     double*: 'F', long double*: 'L', char**: 's', const char**: 's'),                       \
            (void*)(target), (help)                                                                          \
    }
#define option_octal(letter, target, help) \
    { (letter), _Generic((target), uint16_t*: 'o', uint32_t*: 'O'), (target), (help) }
#define option_hex(letter, target, help) \
    { (letter), _Generic((target), uint16_t*: 'h', uint32_t*: 'H'), (target), (help) }
/* option_value made strict (OPTION_STRICT): the whole text must be the
   number. */
#define option_strict_value(letter, target, help)                                                            \
    {                                                                                                        \
        (letter),                                                                                            \
            (char)(_Generic((target), int16_t*: 'd', uint16_t*: 'u', int32_t*: 'D', uint32_t*: 'U',          \
                            float*: 'f', double*: 'F', long double*: 'L') | OPTION_STRICT),                  \
            (void*)(target), (help)                                                                          \
    }

#endif

#endif /* TARNWICK_OPTIONS_H */
