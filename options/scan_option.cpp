// The option scanner: one letter per call from words that begin with a
// switch character, its position kept across calls in a scan state: the
// caller's own, or the default one of option_index and its place.
#include "options.h"
#include "option_internals.h"

int16_t option_index = 1;
const char* option_switches = "-/";
static option_place default_place;
static option_error_note default_error;
option_place& default_option_place() { return default_place; }
option_error_note& default_option_error() { return default_error; }

namespace {

// Stepping past the end raises the index on every call; stopping it at the
// top keeps it from wrapping to a negative index into the words.
void step_index(int16_t& index) {
    if (index < INT16_MAX)
        ++index;
}

}  // namespace

// The cursor goes on only with what it belongs to (the same entry of the
// words, holding the same word): a call on anything else starts afresh, so
// a cursor into words that are gone is never followed.
int16_t scan_words(int16_t& index, option_place& place, option_error_note& error, int16_t word_count,
                   char* const words[], const char* letters, char** argument) {
    // An error of an earlier call is no longer there to skip.
    error.reason = ERROR_NONE;
    if (index <= 0) {
        index = 1;
        place.cursor = nullptr;
    }
    if (index >= word_count) {
        place.cursor = nullptr;
        step_index(index);
        return OPT_END;
    }
    if (words == nullptr || letters == nullptr) {
        note_option_error(error, ERROR_NULL_WORDS, 0, words == nullptr ? "the words" : "the option letters");
        return OPT_ERROR;
    }
    if (place.cursor != nullptr && (words + index != place.slot || words[index] != place.word))
        place.cursor = nullptr;
    if (place.cursor == nullptr) {
        char* word = words[index];
        if (word == nullptr) {
            step_index(index);
            return OPT_END;
        }
        if (option_switches == nullptr || *option_switches == '\0') {
            note_option_error(error, ERROR_NO_SWITCHES, 0, nullptr);
            return OPT_ERROR;
        }
        if (!is_switch(word[0]))
            return OPT_WORD;
        if (is_switch(word[1])) {
            note_option_error(error, ERROR_MALFORMED, 0, word);
            return OPT_ERROR;
        }
        place = option_place{word + 1, words + index, word};
    }

    // A word with no letters, or one whose letters ran out after an error
    // (the message tells which from the word).
    char letter = *place.cursor++;
    if (letter == '\0') {
        place.cursor = nullptr;
        note_option_error(error, ERROR_MALFORMED, 0, words[index]);
        return OPT_ERROR;
    }
    // Letter errors note the word, whose first byte is the switch as typed.
    const char* found = letters;
    if (letter != ':')
        while (*found != '\0' && *found != letter)
            ++found;
    // A letter of 0x80 and above would come back negative, as a status.
    if (letter == ':' || *found == '\0' || static_cast<unsigned char>(letter) >= 0x80) {
        note_option_error(error, ERROR_UNKNOWN, letter, place.word);
        return OPT_ERROR;
    }

    char* value = nullptr;
    if (found[1] == ':') {
        step_index(index);
        if (*place.cursor != '\0') {
            value = place.cursor;
        } else if (index < word_count && words[index] != nullptr) {
            // A null entry ends the words, so it is no argument either.
            value = words[index];
            step_index(index);
        } else {
            note_option_error(error, ERROR_NO_ARGUMENT, letter, place.word);
            return OPT_ERROR;
        }
        place.cursor = nullptr;
    } else if (*place.cursor == '\0') {
        step_index(index);
        place.cursor = nullptr;
    }
    if (argument != nullptr) *argument = value;
    return static_cast<signed char>(letter);
}

int16_t scan_option(int16_t word_count, char* const words[], const char* letters, char** argument) {
    return scan_words(option_index, default_place, default_error, word_count, words, letters, argument);
}

int16_t scan_option_state(option_state* state, int16_t word_count, char* const words[], const char* letters,
                          char** argument) {
    if (state == nullptr) return OPT_ERROR;
    return scan_words(state->index, state->place, state->error, word_count, words, letters, argument);
}

namespace {

// Past what the last OPT_ERROR was about: the next letter, where an
// unknown one stood inside its word; otherwise the next word (a missing
// argument has stepped there already). The note is then spent, so a second
// skip moves nothing; so does a skip after an error that was not the
// scanner's (a conversion's, whose word the scanner has passed), or after a
// call that succeeded, which cleared the note.
void skip_error(int16_t& index, option_place& place, option_error_note& error) {
    int16_t reason = error.reason;
    error.reason = ERROR_NONE;
    if (reason == ERROR_NONE || reason > ERROR_SCANNER_LAST) return;
    if (reason == ERROR_UNKNOWN && place.cursor != nullptr && *place.cursor != '\0') return;
    if (reason != ERROR_NO_ARGUMENT) step_index(index);
    place.cursor = nullptr;
}

}  // namespace

void skip_option_error() { skip_error(option_index, default_place, default_error); }

void skip_option_error_state(option_state* state) {
    if (state != nullptr) skip_error(state->index, state->place, state->error);
}
