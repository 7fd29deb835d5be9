// Words for the last OPT_ERROR, built only when a caller asks for them.
#include "option_internals.h"
#include "options.h"

namespace {

// Long words are cut so that the whole message fits the buffer.
constexpr int16_t MESSAGE_SIZE = 128, WORD_ROOM = 80;

struct message {
    char text[MESSAGE_SIZE];
    int16_t used = 0;
    bool cut = false;  // cut short: nothing more is added

    // Adds one byte as it is, or as \xHH where it is not printable ASCII;
    // false where the message is full.
    bool add_byte(char c) {
        unsigned char b = static_cast<unsigned char>(c);
        bool plain = b >= 0x20 && b < 0x7F;
        if (used + (plain ? 1 : 4) > MESSAGE_SIZE - 4) return false;
        if (plain) {
            text[used++] = c;
        } else {
            const char* hex = "0123456789abcdef";
            text[used++] = '\\';
            text[used++] = 'x';
            text[used++] = hex[b >> 4];
            text[used++] = hex[b & 15];
        }
        return true;
    }
    // Adds a text, at most `limit` bytes of it. A text cut short ends the
    // message with "...", once: the bytes that add_byte keeps free hold it,
    // and nothing is added after it.
    message& add(const char* s, int16_t limit = MESSAGE_SIZE) {
        for (; !cut && s != nullptr && *s != '\0'; ++s) {
            if (limit-- == 0 || !add_byte(*s)) {
                for (const char* dots = "..."; *dots != '\0'; ++dots) text[used++] = *dots;
                cut = true;
            }
        }
        text[used] = '\0';
        return *this;
    }
    // "option -x", with the switch character of the word it came from, as
    // typed ('-' where there is none).
    message& option(char letter, char switch_char) {
        char spelled[3] = {switch_char != '\0' ? switch_char : '-', letter, '\0'};
        return add("option ").add(spelled);
    }
};

// One message a thread, so that threads with states of their own never
// share the text either.
thread_local message built;

const char* error_text(const option_error_note& note) {
    built.used = 0;
    built.cut = false;
    built.add("");
    // The copy kept when the error happened, where one was, not the
    // caller's words, which may be gone; a text cut there is longer than
    // any shown.
    static_assert(sizeof note.kept >= WORD_ROOM + 2, "the kept text shows where a longer one was cut");
    const char* text = note.text != nullptr && note.text == note.kept_from ? note.kept : note.text;
    char letter = note.letter;
    switch (note.reason) {
    case ERROR_NONE: built.add("no error"); break;
    case ERROR_MALFORMED:
        // A word that has letters, and a switch character alone before
        // them, is no malformed one: its letters ran out, after an error
        // about its last one that the caller did not skip.
        if (text != nullptr && text[0] != '\0' && text[1] != '\0' && !is_switch(text[1]))
            built.add("no letters left in option word ").add(text, WORD_ROOM).add(" (skip the error to go on)");
        else
            built.add("malformed option word: ").add(text, WORD_ROOM);
        break;
    case ERROR_UNKNOWN:
        if (static_cast<unsigned char>(letter) >= 0x80)
            built.option(letter, text != nullptr ? text[0] : '\0').add(": letters of 0x80 and above are never option letters");
        else
            built.add("unknown ").option(letter, text != nullptr ? text[0] : '\0');
        break;
    case ERROR_NO_ARGUMENT: built.option(letter, text != nullptr ? text[0] : '\0').add(" needs an argument"); break;
    case ERROR_NOT_NUMBER: built.option(letter, note.word_switch).add(": not a number: ").add(text, WORD_ROOM); break;
    case ERROR_RANGE: built.option(letter, note.word_switch).add(": out of range: ").add(text, WORD_ROOM); break;
    case ERROR_BAD_KIND: built.option(letter, '\0').add(": unknown kind in the option table"); break;
    case ERROR_BAD_TABLE: {
        // "row 3: letter ':' can never be reached"
        char number[8], *at = number + sizeof number;
        *--at = '\0';
        for (int16_t n = note.row; at == number + sizeof number - 1 || n > 0; n /= 10) *--at = static_cast<char>('0' + n % 10);
        char shown[2] = {letter, '\0'};
        built.add("row ").add(at).add(": letter '");
        if (letter == '\0') built.add("\\x00");
        else built.add(shown);
        built.add("' can never be reached");
        break;
    }
    case ERROR_NO_HANDLER: built.add("unexpected word: ").add(text, WORD_ROOM); break;
    case ERROR_REFUSED: built.add("word not accepted: ").add(text, WORD_ROOM); break;
    case ERROR_NO_TARGET: built.option(letter, '\0').add(": no target in the option table"); break;
    case ERROR_NULL:
    case ERROR_NULL_WORDS: built.add("null pointer given for ").add(text); break;
    case ERROR_NO_SWITCHES: built.add("no switch characters: option_switches is null or empty"); break;
    }
    return built.text;
}

}  // namespace

void keep_error_text(option_error_note& note) {
    note.kept_from = note.text;
    uint16_t kept = 0;
    for (; note.text != nullptr && note.text[kept] != '\0' && kept + 1u < sizeof note.kept; ++kept) note.kept[kept] = note.text[kept];
    note.kept[kept] = '\0';
}

const char* option_error_text() { return error_text(default_option_error()); }

const char* option_error_text_state(const option_state* state) {
    if (state == nullptr) {
        static const option_error_note no_state{ERROR_NULL, 0, 0, "the scan state", nullptr, nullptr, "", '\0'};
        return error_text(no_state);
    }
    return error_text(state->error);
}
