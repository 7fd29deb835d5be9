// Words for the last OPT_ERROR, built only when a caller asks for them.
#include "option_internals.h"
#include "options.h"

namespace {

// Long words are cut so that the whole message fits the buffer.
constexpr int16_t MESSAGE_SIZE = 128, WORD_ROOM = 80;

struct message {
    char text[MESSAGE_SIZE];
    int16_t used = 0;

    message& add(const char* s, int16_t limit = MESSAGE_SIZE) {
        bool cut = false;
        for (; s != nullptr && *s != '\0'; ++s) {
            if (limit-- == 0 || used >= MESSAGE_SIZE - 4) {
                cut = true;
                break;
            }
            text[used++] = *s;
        }
        for (const char* dots = "..."; cut && *dots != '\0'; ++dots) text[used++] = *dots;
        text[used] = '\0';
        return *this;
    }
    message& option(char letter) {
        char spelled[3] = {'-', letter, '\0'};
        return add("option ").add(spelled);
    }
};

// One message a thread, so that threads with states of their own never
// share the text either.
thread_local message built;

const char* error_text(const option_error_note& note) {
    built.used = 0;
    built.add("");
    const char* text = note.text;
    char letter = note.letter;
    switch (note.reason) {
    case ERROR_NONE: built.add("no error"); break;
    case ERROR_MALFORMED: built.add("malformed option word: ").add(text, WORD_ROOM); break;
    case ERROR_UNKNOWN: built.add("unknown ").option(letter); break;
    case ERROR_NO_ARGUMENT: built.option(letter).add(" needs an argument"); break;
    case ERROR_NOT_NUMBER: built.option(letter).add(": not a number: ").add(text, WORD_ROOM); break;
    case ERROR_RANGE: built.option(letter).add(": out of range: ").add(text, WORD_ROOM); break;
    case ERROR_BAD_KIND: built.option(letter).add(": unknown kind in the option table"); break;
    case ERROR_BAD_TABLE: built.add("option table: a row's letter cannot be an option letter"); break;
    case ERROR_NO_HANDLER: built.add("unexpected word: ").add(text, WORD_ROOM); break;
    case ERROR_REFUSED: built.add("word not accepted: ").add(text, WORD_ROOM); break;
    case ERROR_NO_TARGET: built.option(letter).add(": no target in the option table"); break;
    case ERROR_NULL: built.add("null pointer given for ").add(text); break;
    case ERROR_NO_SWITCHES: built.add("no switch characters: option_switches is null or empty"); break;
    }
    return built.text;
}

}  // namespace

const char* option_error_text() { return error_text(default_option_error()); }

const char* option_error_text(const option_state* state) {
    if (state == nullptr) {
        static const option_error_note no_state{ERROR_NULL, 0, "the scan state"};
        return error_text(no_state);
    }
    return error_text(state->error);
}
