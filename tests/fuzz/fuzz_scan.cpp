// Fuzzes the option scanner: arbitrary option letters and words (empty ones,
// null entries, high bytes), each in memory of its exact size, checked call
// by call against the scanner's state-transition table, held here as data:
// rows of state, condition, result, index change and next state, tried in
// order. The oracle shares none of the scanner's code.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../options/options.h"

namespace {

enum state { BETWEEN_WORDS, ON_LETTER, AT_WORD_END };

// What a call finds: the words, and the scanner's state as the table
// describes it, with the option word in progress and the offset of its
// next byte.
struct situation {
    int16_t count;
    char* const* words;
    const char* letters;
    state now;
    int16_t index;
    size_t at;  // ON_LETTER, AT_WORD_END: the next byte of words[index]

    const char* word() const { return words[index]; }
    // The letter the call takes: a new word's second byte, or the next one.
    char letter() const { return now == BETWEEN_WORDS ? word()[1] : word()[at]; }
    size_t letter_at() const { return now == BETWEEN_WORDS ? 1 : at; }
    bool last_byte() const { return word()[letter_at() + 1] == '\0'; }
    const char* found() const {
        char c = letter();
        // Letters are bytes below 0x80: the others are never accepted.
        if (c == ':' || c == '\0' || static_cast<unsigned char>(c) >= 0x80) return nullptr;
        for (const char* l = letters; *l != '\0'; ++l)
            if (*l == c) return l;
        return nullptr;
    }
    bool takes_argument() const { return found()[1] == ':'; }
};

bool is_switch(char c) { return c == '-' || c == '/'; }

enum result_kind { END, WORD, ERROR, LETTER };
enum argument_kind { UNTOUCHED, NONE, REST_OF_WORD, NEXT_WORD };
enum next_state { TO_BETWEEN, TO_LETTER, TO_LETTER_OR_END, TO_WORD_END };
enum from_states { ANY, BETWEEN, AT_END, BETWEEN_OR_LETTER };

struct row {
    from_states from;
    bool (*condition)(const situation&);
    result_kind result;
    argument_kind argument;
    int16_t index_change;
    next_state next;
};

const row table[] = {
    {ANY, [](const situation& s) { return s.index >= s.count; }, END, UNTOUCHED, 1, TO_BETWEEN},
    {BETWEEN, [](const situation& s) { return s.word() == nullptr; }, END, UNTOUCHED, 1, TO_BETWEEN},
    {BETWEEN, [](const situation& s) { return !is_switch(s.word()[0]); }, WORD, UNTOUCHED, 0, TO_BETWEEN},
    {BETWEEN, [](const situation& s) { return is_switch(s.word()[1]); }, ERROR, UNTOUCHED, 0, TO_BETWEEN},
    {BETWEEN, [](const situation& s) { return s.word()[1] == '\0'; }, ERROR, UNTOUCHED, 0, TO_BETWEEN},
    {AT_END, [](const situation&) { return true; }, ERROR, UNTOUCHED, 0, TO_BETWEEN},
    {BETWEEN_OR_LETTER, [](const situation& s) { return s.found() == nullptr; }, ERROR, UNTOUCHED, 0,
     TO_LETTER_OR_END},
    {BETWEEN_OR_LETTER, [](const situation& s) { return !s.takes_argument() && !s.last_byte(); }, LETTER, NONE, 0,
     TO_LETTER},
    {BETWEEN_OR_LETTER, [](const situation& s) { return !s.takes_argument(); }, LETTER, NONE, 1, TO_BETWEEN},
    {BETWEEN_OR_LETTER, [](const situation& s) { return !s.last_byte(); }, LETTER, REST_OF_WORD, 1, TO_BETWEEN},
    {BETWEEN_OR_LETTER,
     [](const situation& s) { return s.index + 1 < s.count && s.words[s.index + 1] != nullptr; }, LETTER,
     NEXT_WORD, 2, TO_BETWEEN},
    // A null entry ends the words, so it is no argument either; the scan
    // then stands on it, between words.
    {BETWEEN_OR_LETTER, [](const situation& s) { return s.index + 1 < s.count; }, ERROR, UNTOUCHED, 1, TO_BETWEEN},
    {BETWEEN_OR_LETTER, [](const situation&) { return true; }, ERROR, UNTOUCHED, 1, TO_WORD_END},
};

bool applies(from_states from, state now) {
    switch (from) {
    case ANY: return true;
    case BETWEEN: return now == BETWEEN_WORDS;
    case AT_END: return now == AT_WORD_END;
    default: return now != AT_WORD_END;
    }
}

// One call by the table: returns the result and sets `argument` as the
// scanner must, and moves the situation on. `kind` tells what the result
// is, and `fired` which row gave it.
int16_t by_table(situation& s, char** argument, result_kind* kind, const row** fired = nullptr) {
    for (const row& r : table) {
        if (fired != nullptr) *fired = &r;
        if (!applies(r.from, s.now) || !r.condition(s)) continue;
        char letter = r.result == LETTER || r.from == BETWEEN_OR_LETTER ? s.letter() : 0;
        size_t letter_at = r.from == BETWEEN_OR_LETTER ? s.letter_at() : 0;
        bool last = r.from == BETWEEN_OR_LETTER && s.last_byte();
        if (r.argument == NONE) *argument = nullptr;
        if (r.argument == REST_OF_WORD) *argument = s.words[s.index] + letter_at + 1;
        if (r.argument == NEXT_WORD) *argument = s.words[s.index + 1];
        // The index stops rising at its top rather than wrap.
        int32_t index = s.index + r.index_change;
        s.index = static_cast<int16_t>(index > INT16_MAX ? INT16_MAX : index);
        switch (r.next) {
        case TO_BETWEEN: s.now = BETWEEN_WORDS; break;
        case TO_LETTER: s.now = ON_LETTER, s.at = letter_at + 1; break;
        case TO_LETTER_OR_END: s.now = last ? AT_WORD_END : ON_LETTER, s.at = letter_at + 1; break;
        case TO_WORD_END: s.now = AT_WORD_END; break;
        }
        *kind = r.result;
        switch (r.result) {
        case END: return OPT_END;
        case WORD: return OPT_WORD;
        case ERROR: return OPT_ERROR;
        case LETTER: return static_cast<signed char>(letter);
        }
    }
    std::abort();  // the last row always applies
}

// A skip after the error that row `fired` gave, as the header tells it: on
// to the next letter of the word where the refused letter was not its last
// (the table has the situation there already), or on to the next word; a
// missing argument's row has passed its word already, so the scan only
// leaves it.
void skip_by_table(situation& s, const row* fired) {
    bool word_passed = fired == &table[11] || fired == &table[12];
    if (s.now == ON_LETTER && fired == &table[6]) return;
    if (!word_passed && s.index < INT16_MAX) ++s.index;
    s.now = BETWEEN_WORDS;
}

// An error text must hold something and end inside its buffer (128 bytes
// with its zero byte), however long or odd the word: a text cut twice once
// wrote past it (the sanitizers see the write, this the missing end).
void check_error_text(const char* text) {
    size_t length = strnlen(text, 128);
    if (length == 0 || length >= 128) std::abort();
}

char* exact_copy(const uint8_t* bytes, size_t size) {
    char* copy = static_cast<char*>(std::malloc(size + 1));
    std::memcpy(copy, bytes, size);
    copy[size] = '\0';
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Byte 0: how many letter bytes follow; byte 1: where to start the
    // index (mostly 1, sometimes near its top); then words split at zero
    // bytes, the word "\x01" standing for a null entry.
    size_t letter_size = std::min<size_t>(data[0] % 16, size - 2);
    const uint8_t* letter_bytes = data + 2;
    size_t letter_length = strnlen(reinterpret_cast<const char*>(letter_bytes), letter_size);
    char* letters = exact_copy(letter_bytes, letter_length);
    int16_t start = data[1] < 250 ? 1 : static_cast<int16_t>(INT16_MAX - (data[1] - 250));

    std::vector<char*> owned;
    std::vector<char*> entries{nullptr};  // word 0, never examined
    const uint8_t* at = letter_bytes + letter_size;
    const uint8_t* end = data + size;
    while (at <= end && entries.size() < 200) {
        const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(at, 0, end - at));
        if (stop == nullptr) stop = end;
        if (stop - at == 1 && *at == 1) {
            entries.push_back(nullptr);
        } else {
            owned.push_back(exact_copy(at, stop - at));
            entries.push_back(owned.back());
        }
        at = stop + 1;
    }
    int16_t count = static_cast<int16_t>(entries.size());
    // Exactly `count` entries: reading one past them is a finding.
    char** words = static_cast<char**>(std::malloc(count * sizeof(char*)));
    std::memcpy(words, entries.data(), count * sizeof(char*));

    option_index = 0;  // a fresh scan from word 1
    char* argument = nullptr;
    scan_option(0, words, letters, &argument);
    option_index = start;
    situation s{count, words, letters, BETWEEN_WORDS, start, 0};
    for (int call = 0; call < 4 * count + 8; ++call) {
        char sentinel[] = "unchanged";
        char* got_argument = sentinel;
        char* want_argument = sentinel;
        int16_t got = scan_option(count, words, letters, &got_argument);
        result_kind kind;
        int16_t want = by_table(s, &want_argument, &kind);
        if (got != want || option_index != s.index || got_argument != want_argument) std::abort();
        if (got == OPT_ERROR) check_error_text(option_error_text());
        if (got >= 0 || got < OPT_ERROR) {
            // A letter: it is listed, and it is not ':'.
            if (got == ':' || std::strchr(letters, static_cast<char>(got)) == nullptr) std::abort();
        }
        if (kind == WORD) {
            // Step over it as the table parser does.
            ++option_index;
            ++s.index;
        }
    }
    // The same words in a getopt-style loop on a state of its own, which
    // skips each error and asks for its text, as the header's example does:
    // each call as the table and the skips say, so that no letter is lost
    // or handed out twice; a second skip moves nothing; the loop ends, and
    // every text holds.
    option_state state{};
    state.index = start;
    situation t{count, words, letters, BETWEEN_WORDS, start, 0};
    bool ended = false;
    // Each call takes a letter or passes a word: past that many, it loops.
    for (size_t call = 0; call < size + 2 * static_cast<size_t>(count) + 8 && !ended; ++call) {
        char sentinel[] = "unchanged";
        char* got_argument = sentinel;
        char* want_argument = sentinel;
        int16_t got = scan_option_state(&state, count, words, letters, &got_argument);
        result_kind kind;
        const row* fired = nullptr;
        int16_t want = by_table(t, &want_argument, &kind, &fired);
        if (got != want || state.index != t.index || got_argument != want_argument) std::abort();
        ended = got == OPT_END;
        if (got == OPT_WORD) ++state.index, ++t.index;
        if (got != OPT_ERROR) continue;
        check_error_text(option_error_text_state(&state));
        skip_option_error_state(&state);
        skip_by_table(t, fired);
        if (state.index != t.index) std::abort();
        skip_option_error_state(&state);
        if (state.index != t.index) std::abort();
        check_error_text(option_error_text_state(&state));
    }
    if (!ended) std::abort();  // the loop always ends

    std::free(words);
    for (char* w : owned) std::free(w);
    std::free(letters);
    return 0;
}
