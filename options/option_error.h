// What the last OPT_ERROR was about, kept by the scanner and the parser so
// that option_error_text() can say it; internal to the option module.
#pragma once
#include <stdint.h>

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
};

// Records the reason for the OPT_ERROR about to be returned.
void note_option_error(option_error_reason reason, char letter, const char* text);
