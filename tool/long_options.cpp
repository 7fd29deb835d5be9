// The long option words of the systems whose programs take them (Linux,
// Windows): --version and --help, each a text for standard output and a
// success. The DOS program names none, so none of this is in it.
#include "tarnwick.h"

namespace {

bool same(const char* a, const char* b) {
    while (*a == *b && *a != '\0') ++a, ++b;
    return *a == *b;
}

}  // namespace

const char* tarnwick_long_option(const char* word, const char*& unwritten) {
    static const char VERSION[] = "tarnwick " TARNWICK_VERSION "\n";
    const char* text = same(word, "--version") ? VERSION : same(word, "--help") ? tarnwick_usage : nullptr;
    if (text != nullptr) unwritten = "Unable to write standard output\n";
    return text;
}
