// What the last OPT_ERROR was about, kept in the scan's state so that
// option_error_text() can say it; internal to the option module.
#pragma once
#include <stdint.h>

#include "options.h"

enum option_error_reason : int16_t {
    ERROR_NONE,
    ERROR_MALFORMED,      // text: the option word
    ERROR_UNKNOWN,        // letter
    ERROR_NO_ARGUMENT,    // letter
    ERROR_NOT_NUMBER,     // letter, text: the argument
    ERROR_RANGE,          // letter, text: the argument
    ERROR_BAD_KIND,       // letter
    ERROR_BAD_TABLE,      // letter: the row's letter
    ERROR_NO_HANDLER,     // text: the positional word
    ERROR_REFUSED,        // text: the positional word
    ERROR_NO_TARGET,      // letter
    ERROR_NULL,           // text: what was null
    ERROR_NO_SWITCHES,    // option_switches is null or empty
};

// Records the reason for the OPT_ERROR about to be returned.
inline void note_option_error(option_error_note& note, option_error_reason reason, char letter, const char* text) {
    note.reason = reason;
    note.letter = letter;
    note.text = text;
}

// The default state's place and error note, which go with option_index
// (kept by the scanner).
option_place& default_option_place();
option_error_note& default_option_error();
