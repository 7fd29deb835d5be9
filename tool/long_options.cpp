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

const char* tarnwick_long_option(const char* word) {
    static const char VERSION[] = "tarnwick " TARNWICK_VERSION "\n";
    if (same(word, "--version")) return VERSION;
    if (same(word, "--help")) return tarnwick_usage;
    return nullptr;
}
