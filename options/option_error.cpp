// Words for the last OPT_ERROR, built only when a caller asks for them.
#include "option_error.h"
#include "options.h"

static option_error_reason last_reason = ERROR_NONE;
static char last_letter = 0;
static const char* last_text = nullptr;

void note_option_error(option_error_reason reason, char letter, const char* text) {
    last_reason = reason;
    last_letter = letter;
    last_text = text;
}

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

message built;

}  // namespace

const char* option_error_text() {
    built.used = 0;
    built.add("");
    switch (last_reason) {
    case ERROR_NONE: built.add("no error"); break;
    case ERROR_MALFORMED: built.add("malformed option word: ").add(last_text, WORD_ROOM); break;
    case ERROR_UNKNOWN: built.add("unknown ").option(last_letter); break;
    case ERROR_NO_ARGUMENT: built.option(last_letter).add(" needs an argument"); break;
    case ERROR_NOT_NUMBER: built.option(last_letter).add(": not a number: ").add(last_text, WORD_ROOM); break;
    case ERROR_RANGE: built.option(last_letter).add(": out of range: ").add(last_text, WORD_ROOM); break;
    case ERROR_BAD_KIND: built.option(last_letter).add(": unknown kind in the option table"); break;
    case ERROR_BAD_TABLE: built.add("option table: a row's letter cannot be an option letter"); break;
    case ERROR_NO_HANDLER: built.add("unexpected word: ").add(last_text, WORD_ROOM); break;
    case ERROR_REFUSED: built.add("word not accepted: ").add(last_text, WORD_ROOM); break;
    }
    return built.text;
}
