// Fuzzes the option scanner: arbitrary option letters and words (empty ones,
// null entries, high bytes), each in memory of its exact size, checked call
// by call against a model of the scanner's state table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../options/options.h"

namespace {

bool is_switch(char c) { return c == '-' || c == '/'; }

// The scanner's state as its table describes it: the word index, and the
// cursor as a word and a byte offset (none between words).
struct model {
    int16_t index = 1;
    int16_t word = -1;
    size_t at = 0;

    void step_index() {
        if (index < INT16_MAX) ++index;
    }

    // One call; returns the result and sets `argument` as the scanner must.
    int16_t call(int16_t count, char* const words[], const char* letters, char** argument) {
        if (index >= count) {
            word = -1;
            step_index();
            return OPT_END;
        }
        if (word < 0) {
            const char* w = words[index];
            if (w == nullptr) {
                step_index();
                return OPT_END;
            }
            if (!is_switch(w[0])) return OPT_WORD;
            if (is_switch(w[1])) return OPT_ERROR;
            word = index;
            at = 1;
        }
        char* text = words[word];
        char letter = text[at++];
        if (letter == '\0') {
            word = -1;
            return OPT_ERROR;
        }
        const char* found = letter == ':' ? nullptr : std::strchr(letters, letter);
        if (found == nullptr) return OPT_ERROR;
        if (found[1] == ':') {
            step_index();
            if (text[at] != '\0') {
                *argument = text + at;
            } else if (index < count && words[index] != nullptr) {
                *argument = words[index];
                step_index();
            } else {
                return OPT_ERROR;
            }
            word = -1;
        } else {
            if (text[at] == '\0') {
                step_index();
                word = -1;
            }
            *argument = nullptr;
        }
        return static_cast<signed char>(letter);
    }
};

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

    char* argument = nullptr;
    scan_option(0, nullptr, "", &argument);  // back between words
    option_index = start;
    model m;
    m.index = start;
    for (int call = 0; call < 4 * count + 8; ++call) {
        char sentinel[] = "unchanged";
        char* got_argument = sentinel;
        char* want_argument = sentinel;
        int16_t got = scan_option(count, words, letters, &got_argument);
        int16_t want = m.call(count, words, letters, &want_argument);
        if (got != want || option_index != m.index || got_argument != want_argument) std::abort();
        if (got >= 0 || got < OPT_ERROR) {
            // A letter: it is listed, and it is not ':'.
            if (got == ':' || std::strchr(letters, static_cast<char>(got)) == nullptr) std::abort();
        }
        if (got == OPT_WORD) {
            // Step over it as the table parser does.
            ++option_index;
            m.step_index();
        }
    }
    std::free(words);
    for (char* w : owned) std::free(w);
    std::free(letters);
    return 0;
}
