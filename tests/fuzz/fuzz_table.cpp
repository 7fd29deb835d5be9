// Fuzzes the table parser and the conversions: arbitrary tables and words,
// every target in memory of its exact size; and every conversion kind on
// arbitrary texts, the integer kinds checked against an independent reading
// of the text and against sscanf, the real kinds against sscanf.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../options/options.h"

namespace {

const char kinds[] = "!duohDUOHfFLs";

size_t width(char kind) {
    switch (static_cast<char>(kind & ~OPTION_STRICT)) {  // strict kinds store as the plain ones
    case '!': case 'd': case 'u': case 'o': case 'h': return 2;
    case 'D': case 'U': case 'O': case 'H': case 'f': return 4;
    case 'F': case 's': return 8;
    case 'L': return sizeof(long double);
    default: return 1;  // an unknown kind must write nothing
    }
}

bool blank(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    return *text == '\0';
}

struct integer_kind {
    char kind;
    int base;
    long long lowest, highest;
    const char* scan_format;
};
const integer_kind integer_kinds[] = {
    {'d', 10, INT16_MIN, INT16_MAX, "%lld"}, {'u', 10, 0, UINT16_MAX, "%lld"},
    {'o', 8, 0, UINT16_MAX, "%llo"},         {'h', 16, 0, UINT16_MAX, "%llx"},
    {'D', 10, INT32_MIN, INT32_MAX, "%lld"}, {'U', 10, 0, UINT32_MAX, "%lld"},
    {'O', 8, 0, UINT32_MAX, "%llo"},         {'H', 16, 0, UINT32_MAX, "%llx"},
};

long long stored_integer(char kind, const void* target) {
    switch (kind) {
    case 'd': return *static_cast<const int16_t*>(target);
    case 'u': case 'o': case 'h': return *static_cast<const uint16_t*>(target);
    case 'D': return *static_cast<const int32_t*>(target);
    default: return *static_cast<const uint32_t*>(target);
    }
}

void check_integer(const integer_kind& k, char* text) {
    void* target = std::calloc(1, width(k.kind));
    option_spec row{'n', k.kind, target, ""};
    int16_t result = convert_option_value(&row, text);
    long long value = stored_integer(k.kind, target);
    // The independent reading: strtoll, then the target's range.
    errno = 0;
    char* end = nullptr;
    long long read = std::strtoll(text, &end, k.base);
    bool fits = end != text && errno != ERANGE && read >= k.lowest && read <= k.highest;
    if (blank(text)) {
        if (result != OPT_END || value != 0) std::abort();
    } else if (!fits) {
        if (result != OPT_ERROR || value != 0) std::abort();
    } else {
        if (result != OPT_END || value != read) std::abort();
        unsigned long long scanned = 0;
        if (std::sscanf(text, k.scan_format, &scanned) == 1 && static_cast<long long>(scanned) != read) std::abort();
    }
    // The same kind made strict: the number must be all of the text but for
    // blanks after it.
    void* strict_target = std::calloc(1, width(k.kind));
    option_spec strict_row{'n', static_cast<char>(k.kind | OPTION_STRICT), strict_target, ""};
    int16_t strict_result = convert_option_value(&strict_row, text);
    bool whole = blank(text) || (fits && blank(end));
    if (strict_result != (whole ? OPT_END : OPT_ERROR)) std::abort();
    if (stored_integer(k.kind, strict_target) != (whole && !blank(text) ? read : 0)) std::abort();
    std::free(strict_target);
    std::free(target);
}

template <typename Real>
void check_real(char kind, const char* format, char* text) {
    Real* target = static_cast<Real*>(std::calloc(1, sizeof(Real)));
    option_spec row{'x', kind, target, ""};
    int16_t result = convert_option_value(&row, text);
    Real scanned = 0;
    int matched = std::sscanf(text, format, &scanned);
    if (result == OPT_END && matched == 1 && !(std::isnan(scanned) && std::isnan(*target)) && scanned != *target)
        std::abort();
    // Where scanf gives up on a prefix it cannot take back ("0x", "infin"),
    // the conversion reads the longest number the text begins with, as
    // strtod does; so only a scanf success binds it.
    // A number too large for the type is an error here, where scanf
    // stores infinity.
    if (result == OPT_ERROR && (*target != 0 || (matched != 0 && !std::isinf(scanned)))) std::abort();
    std::free(target);
}

int16_t handler_verdict = 0;
int16_t take_or_refuse(char*, int16_t position) { return (handler_verdict >> (position & 7)) & 1 ? OPT_ERROR : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Byte 0: row count (0 to 15); byte 1: which positional words the
    // handler refuses, and whether there is one; then two bytes a row
    // (letter, kind); then words split at zero bytes.
    size_t rows = std::min<size_t>(data[0] % 16, (size - 2) / 2);
    handler_verdict = data[1];
    const uint8_t* at = data + 2;
    std::vector<option_spec> table;
    std::vector<void*> targets;
    for (size_t i = 0; i < rows; ++i, at += 2) {
        char kind = at[1] % 16 < 13 ? kinds[at[1] % 16] : static_cast<char>(at[1]);
        targets.push_back(std::calloc(1, width(kind)));
        table.push_back(option_spec{static_cast<char>(at[0]), kind, targets.back(), "help"});
    }
    std::vector<char*> words{nullptr};
    const uint8_t* end = data + size;
    while (at <= end && words.size() < 100) {
        const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(at, 0, end - at));
        if (stop == nullptr) stop = end;
        char* word = static_cast<char*>(std::malloc(stop - at + 1));
        std::memcpy(word, at, stop - at);
        word[stop - at] = '\0';
        words.push_back(word);
        at = stop + 1;
    }

    char* argument = nullptr;
    scan_option(0, nullptr, "", &argument);
    option_index = 1;
    int16_t count = static_cast<int16_t>(words.size());
    int16_t result = parse_option_table(count, words.data(), static_cast<int16_t>(rows), table.data(),
                                        data[1] & 0x80 ? nullptr : take_or_refuse);
    if (result != OPT_END && result != OPT_ERROR && result != OPT_HELP) std::abort();
    if (result == OPT_ERROR && option_error_text()[0] == '\0') std::abort();
    for (size_t i = 0; i < rows; ++i)
        if (table[i].kind == '!' && *static_cast<int16_t*>(targets[i]) > 1) std::abort();

    for (size_t i = 1; i < words.size(); ++i) {
        for (const integer_kind& k : integer_kinds) check_integer(k, words[i]);
        check_real<float>('f', "%f", words[i]);
        check_real<double>('F', "%lf", words[i]);
        check_real<long double>('L', "%Lf", words[i]);
    }
    for (size_t i = 1; i < words.size(); ++i) std::free(words[i]);
    for (void* t : targets) std::free(t);
    return 0;
}
