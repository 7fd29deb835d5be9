// Internal to the option module: what the last OPT_ERROR was about, kept in
// the scan's state so that option_error_text() can say it, and the scan on
// the parts of a state, which the scanner's and the parser's calls share.
#pragma once
#include <stdint.h>

#include "options.h"

// The scanner's own reasons come first, up to ERROR_SCANNER_LAST: only
// those are what a skip moves past.
enum option_error_reason : int16_t {
    ERROR_NONE,
    ERROR_MALFORMED,      // text: the option word
    ERROR_UNKNOWN,        // letter, text: its option word (a letter of 0x80 and above included)
    ERROR_NO_ARGUMENT,    // letter, text: its option word
    ERROR_NULL_WORDS,     // text: what was null, the words or the letters
    ERROR_NO_SWITCHES,    // option_switches is null or empty
    ERROR_SCANNER_LAST = ERROR_NO_SWITCHES,
    ERROR_NOT_NUMBER,     // letter, text: the argument, word: its option word
    ERROR_RANGE,          // letter, text: the argument, word: its option word
    ERROR_BAD_KIND,       // letter
    ERROR_BAD_TABLE,      // letter: the row's letter
    ERROR_NO_HANDLER,     // text: the positional word
    ERROR_REFUSED,        // text: the positional word
    ERROR_NO_TARGET,      // letter
    ERROR_NULL,           // text: what was null
};

// Records the reason for the OPT_ERROR about to be returned.
inline void note_option_error(option_error_note& note, option_error_reason reason, char letter, const char* text) {
    note.reason = reason;
    note.letter = letter;
    note.text = text;
    note.row = 0;
}

// Copies what the error's text needs of the caller's words into the note
// (the table parser's and the conversions' errors), so that the words may
// go before the text is asked for.
void keep_error_text(option_error_note& note);

// Whether `c` is one of option_switches (none where they are null).
inline bool is_switch(char c) {
    for (const char* s = option_switches; s != nullptr && *s != '\0'; ++s)
        if (*s == c) return true;
    return false;
}

// The default state's place and error note, which go with option_index
// (kept by the scanner).
option_place& default_option_place();
option_error_note& default_option_error();

// One call of the scanner on a state's index, place and error note: the
// default state's or the caller's own.
int16_t scan_words(int16_t& index, option_place& place, option_error_note& error, int16_t word_count,
                   char* const words[], const char* letters, char** argument);
