// The option scanner: one letter per call from words that begin with a
// switch character, its position kept across calls in option_index and
// option_cursor.
#include "options.h"
#include "option_error.h"

int16_t option_index = 1;
const char* option_switches = "-/";

// Next byte to take inside the current option word; null between words.
static char* option_cursor = nullptr;
// What the cursor belongs to: the words, the word's index and the word
// itself. A call with anything else starts afresh, so a cursor into words
// that are gone is never followed.
static char* const* cursor_words = nullptr;
static int16_t cursor_index = 0;
static const char* cursor_word = nullptr;

static bool is_switch(char c) {
    for (const char* s = option_switches; *s != '\0'; ++s)
        if (*s == c) return true;
    return false;
}

// Stepping past the end raises the index on every call; stopping it at the
// top keeps it from wrapping to a negative index into the words.
static void step_index() {
    if (option_index < INT16_MAX)
        ++option_index;
}

int16_t scan_option(int16_t word_count, char* const words[], const char* letters, char** argument) {
    if (option_index <= 0) {
        option_index = 1;
        option_cursor = nullptr;
    }
    if (option_index >= word_count) {
        option_cursor = nullptr;
        step_index();
        return OPT_END;
    }
    if (option_cursor != nullptr &&
        (words != cursor_words || option_index != cursor_index || words[option_index] != cursor_word))
        option_cursor = nullptr;
    if (option_cursor == nullptr) {
        char* word = words[option_index];
        if (word == nullptr) {
            step_index();
            return OPT_END;
        }
        if (!is_switch(word[0]))
            return OPT_WORD;
        if (is_switch(word[1])) {
            note_option_error(ERROR_MALFORMED, 0, word);
            return OPT_ERROR;
        }
        option_cursor = word + 1;
        cursor_words = words;
        cursor_index = option_index;
        cursor_word = word;
    }

    char letter = *option_cursor++;
    if (letter == '\0') {
        option_cursor = nullptr;
        note_option_error(ERROR_MALFORMED, 0, words[option_index]);
        return OPT_ERROR;
    }
    const char* found = letters;
    if (letter != ':')
        while (*found != '\0' && *found != letter)
            ++found;
    if (letter == ':' || *found == '\0') {
        note_option_error(ERROR_UNKNOWN, letter, nullptr);
        return OPT_ERROR;
    }

    if (found[1] == ':') {
        step_index();
        if (*option_cursor != '\0') {
            *argument = option_cursor;
        } else if (option_index < word_count && words[option_index] != nullptr) {
            // A null entry ends the words, so it is no argument either.
            *argument = words[option_index];
            step_index();
        } else {
            note_option_error(ERROR_NO_ARGUMENT, letter, nullptr);
            return OPT_ERROR;
        }
        option_cursor = nullptr;
    } else {
        if (*option_cursor == '\0') {
            step_index();
            option_cursor = nullptr;
        }
        *argument = nullptr;
    }
    return static_cast<signed char>(letter);
}
