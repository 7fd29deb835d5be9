// The table-driven option parser: option letters built from a table of rows,
// typed conversions of option arguments, positional words handed to a
// callback, and the help listing.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "option_internals.h"
#include "options.h"

namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

enum conversion { CONVERTED, BLANK, NOT_NUMBER, OUT_OF_RANGE };

// Whether only blanks follow: what a strict conversion asks of the rest of
// its text after the number.
bool blank_rest(const char* text) {
    while (is_blank(*text)) ++text;
    return *text == '\0';
}

// Reads an integer as the formatted scan does: white space, a sign, for base
// 16 a 0x prefix, then digits up to the first byte that is not one (and,
// where `strict`, nothing after them but blanks). The value must lie in
// [-lowest, highest].
conversion read_integer(const char* text, int base, uint64_t lowest, uint64_t highest, bool strict, int64_t* value) {
    while (is_blank(*text)) ++text;
    if (*text == '\0') return BLANK;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (base == 16 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && digit_value(text[2]) < 16)
        text += 2;
    if (digit_value(*text) >= base) return NOT_NUMBER;
    uint64_t magnitude = 0;
    bool too_big = false;
    for (; digit_value(*text) < base; ++text) {
        magnitude = magnitude * base + digit_value(*text);
        if (magnitude > UINT32_MAX) too_big = true, magnitude = UINT32_MAX + uint64_t(1);
    }
    if (strict && !blank_rest(text)) return NOT_NUMBER;
    if (too_big || magnitude > (negative ? lowest : highest)) return OUT_OF_RANGE;
    *value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return CONVERTED;
}

// Reads a real with the C library's correctly rounded conversion; a value
// too large for the type is out of range, one too small rounds as it must.
template <typename Real>
conversion read_real(const char* text, Real (*convert)(const char*, char**), bool strict, Real* value) {
    const char* start = text;
    while (is_blank(*start)) ++start;
    if (*start == '\0') return BLANK;
    char* end = nullptr;
    errno = 0;
    Real result = convert(start, &end);
    if (end == start || (strict && !blank_rest(end))) return NOT_NUMBER;
    if (errno == ERANGE && std::isinf(result)) return OUT_OF_RANGE;
    *value = result;
    return CONVERTED;
}

struct integer_kind {
    char kind;
    int8_t base;
    int8_t width;  // bytes of the target
    bool is_signed;
};

constexpr integer_kind integer_kinds[] = {
    {'d', 10, 2, true},  {'u', 10, 2, false}, {'o', 8, 2, false},  {'h', 16, 2, false},
    {'D', 10, 4, true},  {'U', 10, 4, false}, {'O', 8, 4, false},  {'H', 16, 4, false},
};

conversion convert_integer(const integer_kind& k, const char* text, bool strict, void* target) {
    uint64_t highest = k.width == 2 ? (k.is_signed ? INT16_MAX : UINT16_MAX) : (k.is_signed ? INT32_MAX : UINT32_MAX);
    uint64_t lowest = k.is_signed ? highest + 1 : 0;
    int64_t value = 0;
    conversion result = read_integer(text, k.base, lowest, highest, strict, &value);
    if (result != CONVERTED) return result;
    if (k.width == 2 && k.is_signed) *static_cast<int16_t*>(target) = static_cast<int16_t>(value);
    else if (k.width == 2) *static_cast<uint16_t*>(target) = static_cast<uint16_t>(value);
    else if (k.is_signed) *static_cast<int32_t*>(target) = static_cast<int32_t>(value);
    else *static_cast<uint32_t*>(target) = static_cast<uint32_t>(value);
    return CONVERTED;
}

float to_float(const char* s, char** end) { return std::strtof(s, end); }
double to_double(const char* s, char** end) { return std::strtod(s, end); }
long double to_long_double(const char* s, char** end) { return std::strtold(s, end); }

// A row's kind without OPTION_STRICT, and whether it was there.
char plain_kind(char kind) { return static_cast<char>(kind & ~OPTION_STRICT); }
bool is_strict(char kind) { return (static_cast<unsigned char>(kind) & OPTION_STRICT) != 0; }

bool is_help_letter(int16_t letter) { return letter == 'h' || letter == 'H' || letter == '?'; }

}  // namespace

namespace {

// Converts for a parse whose error note is `error`, from the option word
// `word` (null where there is none), which a failed conversion notes.
int16_t convert(option_error_note& error, const option_spec* row, char* text, const char* word) {
    error.reason = ERROR_NONE;  // a skip after this call moves nothing
    if (row == nullptr || text == nullptr) {
        note_option_error(error, ERROR_NULL, row == nullptr ? 0 : row->letter, row == nullptr ? "the row" : "the argument");
        return OPT_ERROR;
    }
    if (row->target == nullptr) {
        note_option_error(error, ERROR_NO_TARGET, row->letter, nullptr);
        return OPT_ERROR;
    }
    conversion result = NOT_NUMBER;
    char kind = plain_kind(row->kind);
    bool strict = is_strict(row->kind);
    if (kind == 's') {
        *static_cast<char**>(row->target) = text;
        return OPT_END;
    }
    bool known = true;
    switch (kind) {
    case 'f': result = read_real(text, to_float, strict, static_cast<float*>(row->target)); break;
    case 'F': result = read_real(text, to_double, strict, static_cast<double*>(row->target)); break;
    case 'L': result = read_real(text, to_long_double, strict, static_cast<long double*>(row->target)); break;
    default:
        known = false;
        for (const integer_kind& k : integer_kinds)
            if (k.kind == kind) {
                result = convert_integer(k, text, strict, row->target);
                known = true;
            }
    }
    if (!known) {
        note_option_error(error, ERROR_BAD_KIND, row->letter, nullptr);
        return OPT_ERROR;
    }
    if (result == NOT_NUMBER || result == OUT_OF_RANGE) {
        note_option_error(error, result == NOT_NUMBER ? ERROR_NOT_NUMBER : ERROR_RANGE, row->letter, text);
        error.word = word;
        error.word_switch = word != nullptr ? word[0] : '\0';
        return OPT_ERROR;
    }
    return OPT_END;
}

bool is_flag(char kind) { return plain_kind(kind) == '!' || plain_kind(kind) == '+'; }

// Builds the option letters of a table: "hH?", then each row letter the
// first time it comes, with ':' after it when its row takes an argument (so
// at most OPTION_LETTERS_SIZE bytes). False for a null table with rows or a
// row letter that cannot be scanned.
bool build_letters(option_error_note& error, int16_t row_count, const option_spec table[],
                   char (&letters)[OPTION_LETTERS_SIZE]) {
    int16_t used = 3;
    letters[0] = 'h', letters[1] = 'H', letters[2] = '?';
    if (row_count > 0 && table == nullptr) {
        note_option_error(error, ERROR_NULL, 0, "the option table");
        return false;
    }
    for (int16_t i = 0; i < row_count; ++i) {
        // Rows that no word could reach: letters that cannot be scanned, and
        // help letters (which the parser answers itself). A switch character
        // is a letter like any other after the word's first (-v-).
        char c = table[i].letter;
        if (c == '\0' || c == ':' || static_cast<unsigned char>(c) >= 0x80 || is_help_letter(c)) {
            note_option_error(error, ERROR_BAD_TABLE, c, nullptr);
            error.row = static_cast<int16_t>(i + 1);
            return false;
        }
        int16_t at = 0;
        while (at < used && letters[at] != c) ++at;
        if (at < used) continue;
        letters[used++] = c;
        if (!is_flag(table[i].kind)) letters[used++] = ':';
    }
    letters[used] = '\0';
    return true;
}

// A parse on either kind of state. A word handler may scan other words on
// that very state (an @file parsed on the default one, say), so the parse
// keeps its own place across the call and goes on after its word.
int16_t parse(int16_t& index, option_place& place, option_error_note& error, int16_t word_count,
              char* const words[], int16_t row_count, const option_spec table[],
              int16_t (*word_handler)(char* word, int16_t position)) {
    char letters[OPTION_LETTERS_SIZE];
    if (!build_letters(error, row_count, table, letters)) return OPT_ERROR;

    for (int16_t position = 1;;) {
        char* argument = nullptr;
        int16_t result = scan_words(index, place, error, word_count, words, letters, &argument);
        if (is_help_letter(result)) return OPT_HELP;
        if (result == OPT_ERROR || result == OPT_END) return result;
        if (result == OPT_WORD) {
            char* word = words[index];
            int16_t at = index;
            if (word_handler == nullptr || word_handler(word, position) == OPT_ERROR) {
                note_option_error(error, word_handler == nullptr ? ERROR_NO_HANDLER : ERROR_REFUSED, 0, word);
                index = at;
                place.cursor = nullptr;
                return OPT_ERROR;
            }
            index = static_cast<int16_t>(at + 1);
            place.cursor = nullptr;
            ++position;
            continue;
        }
        const option_spec* row = table;
        while (row->letter != static_cast<char>(result)) ++row;
        if (is_flag(row->kind)) {
            if (row->target == nullptr) {
                note_option_error(error, ERROR_NO_TARGET, row->letter, nullptr);
                return OPT_ERROR;
            }
            if (plain_kind(row->kind) == '+') *static_cast<bool*>(row->target) = true;
            else *static_cast<int16_t*>(row->target) = 1;
        } else if (convert(error, row, argument, place.word) == OPT_ERROR) {
            return OPT_ERROR;
        }
    }
}

}  // namespace

// A conversion of the caller's own has no option word: its text names the
// switch as '-'. (Keeping the last word's switch in the scan's place would
// cost the DOS program, which holds the scanner, bytes it does not have.)
namespace {

// A failed parse or conversion keeps what its text needs of the words.
int16_t kept(option_error_note& error, int16_t result) {
    if (result == OPT_ERROR) keep_error_text(error);
    return result;
}

}  // namespace

int16_t convert_option_value(const option_spec* row, char* text) {
    return kept(default_option_error(), convert(default_option_error(), row, text, nullptr));
}

int16_t convert_option_value_state(option_state* state, const option_spec* row, char* text) {
    if (state == nullptr) return OPT_ERROR;
    return kept(state->error, convert(state->error, row, text, nullptr));
}

int16_t parse_option_table(int16_t word_count, char* const words[], int16_t row_count, const option_spec table[],
                           int16_t (*word_handler)(char* word, int16_t position)) {
    return kept(default_option_error(), parse(option_index, default_option_place(), default_option_error(), word_count, words,
                                              row_count, table, word_handler));
}

int16_t parse_option_table_state(option_state* state, int16_t word_count, char* const words[], int16_t row_count,
                                 const option_spec table[], int16_t (*word_handler)(char* word, int16_t position)) {
    if (state == nullptr) return OPT_ERROR;
    return kept(state->error, parse(state->index, state->place, state->error, word_count, words, row_count, table, word_handler));
}

namespace {

// Prints a byte of the listing as the error texts show it: printable ASCII
// as it is, any other byte as \xHH, so that no control byte reaches the
// terminal raw. Returns the columns it took.
int shown(unsigned char b) {
    if (b >= 0x20 && b < 0x7F) return std::putchar(b), 1;
    return std::printf("\\x%02x", b), 4;
}

}  // namespace

bool list_option_help(int16_t row_count, const option_spec table[]) {
    for (int16_t i = 0; table != nullptr && i < row_count; ++i) {
        // "  -v       " or "  -n<arg>  ": the text in column twelve, or two
        // blanks after a letter shown as \xHH that leaves it no room.
        std::printf("  -");
        int column = 3 + shown(static_cast<unsigned char>(table[i].letter));
        if (!is_flag(table[i].kind)) column += std::printf("<arg>");
        std::printf("%*s", column > 9 ? 2 : 11 - column, "");
        // A line feed in a help text goes on in the text's column.
        for (const char* at = table[i].help; at != nullptr && *at != '\0'; ++at) {
            if (*at == '\n') std::printf("\n%11s", "");
            else shown(static_cast<unsigned char>(*at));
        }
        std::putchar('\n');
    }
    // Callers of the module have no exit path of ours that would tell them.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
