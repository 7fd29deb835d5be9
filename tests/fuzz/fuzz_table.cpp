// Fuzzes the table parser and the conversions: arbitrary tables and words,
// every target in memory of its exact size, each parse checked against a
// small model of its own (the result, the index, the handler's calls with
// their positions, and every target's bytes); and every conversion kind on
// arbitrary texts, the integer kinds checked against an independent reading
// of the text and against sscanf, the real kinds against sscanf.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "../../options/options.h"

namespace {

const char kinds[] = "!duohDUOHfFLs+";
constexpr size_t KINDS = sizeof kinds - 1;

size_t width(char kind) {
    switch (static_cast<char>(kind & ~OPTION_STRICT)) {  // strict kinds store as the plain ones
    case '+': return sizeof(bool);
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

// The bytes of a target that hold its value: a long double's padding may be
// written or not.
size_t value_width(char kind) {
    if (static_cast<char>(kind & ~OPTION_STRICT) == 'L' && LDBL_MANT_DIG == 64) return 10;
    return width(kind);
}

int16_t handler_verdict = 0;
std::vector<std::pair<const char*, int16_t>> handed;  // the handler's calls: word, position
int16_t take_or_refuse(char* word, int16_t position) {
    handed.emplace_back(word, position);
    return (handler_verdict >> (position & 7)) & 1 ? OPT_ERROR : 0;
}

// ---- the model of a parse ----

template <typename Real>
bool model_real(Real (*read)(const char*, char**), const char* text, bool strict, unsigned char* target) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    if (*text == '\0') return true;
    char* end = nullptr;
    errno = 0;
    Real value = read(text, &end);
    if (end == text || (strict && !blank(end)) || (errno == ERANGE && std::isinf(value))) return false;
    std::memcpy(target, &value, sizeof value);
    return true;
}
float read_float(const char* s, char** end) { return std::strtof(s, end); }
double read_double(const char* s, char** end) { return std::strtod(s, end); }
long double read_long_double(const char* s, char** end) { return std::strtold(s, end); }

// A conversion of `text` for a row of `kind` into the model's bytes of its
// target: false where it must fail (a kind that is no conversion, a text
// that begins no number of the kind or one out of its range).
bool model_convert(char kind, char* text, unsigned char* target) {
    bool strict = (kind & OPTION_STRICT) != 0;
    char plain = static_cast<char>(kind & ~OPTION_STRICT);
    if (plain == 's') return std::memcpy(target, &text, sizeof text), true;
    if (plain == 'f') return model_real(read_float, text, strict, target);
    if (plain == 'F') return model_real(read_double, text, strict, target);
    if (plain == 'L') return model_real(read_long_double, text, strict, target);
    for (const integer_kind& k : integer_kinds) {
        if (k.kind != plain) continue;
        if (blank(text)) return true;
        errno = 0;
        char* end = nullptr;
        long long read = std::strtoll(text, &end, k.base);
        if (end == text || errno == ERANGE || read < k.lowest || read > k.highest || (strict && !blank(end))) return false;
        if (width(plain) == 2) {
            uint16_t v = static_cast<uint16_t>(read);
            std::memcpy(target, &v, 2);
        } else {
            uint32_t v = static_cast<uint32_t>(read);
            std::memcpy(target, &v, 4);
        }
        return true;
    }
    return false;
}

struct parse_outcome {
    int16_t result, index;
    std::vector<std::pair<const char*, int16_t>> handed;
    std::vector<std::vector<unsigned char>> targets;
};

bool is_flag_kind(char kind) {
    char plain = static_cast<char>(kind & ~OPTION_STRICT);
    return plain == '!' || plain == '+';
}

// The parse as the header tells it, from word 1: each option word's letters
// in turn, the first row of a letter taking it; a flag set, a value
// converted from the rest of its word or the next word; positional words
// handed on, numbered from 1.
parse_outcome model_parse(const std::vector<option_spec>& table, int16_t count, char* const words[], bool has_handler) {
    parse_outcome o{OPT_ERROR, 1, {}, {}};
    for (const option_spec& row : table) o.targets.emplace_back(width(row.kind), 0);
    for (const option_spec& row : table) {
        unsigned char c = static_cast<unsigned char>(row.letter);
        if (c == 0 || c == ':' || c >= 0x80 || c == 'h' || c == 'H' || c == '?') return o;  // refused up front
    }
    auto first_row = [&](char letter) {
        for (size_t r = 0; r < table.size(); ++r)
            if (table[r].letter == letter) return static_cast<int>(r);
        return -1;
    };
    auto is_switch = [](char c) { return c == '-' || c == '/'; };
    auto ends = [&](int16_t result, int16_t index) {
        o.result = result, o.index = index;
        return o;
    };
    for (int16_t i = 1, position = 1;;) {
        if (i >= count || words[i] == nullptr) return ends(OPT_END, static_cast<int16_t>(i + 1));
        char* w = words[i];
        if (!is_switch(w[0])) {
            if (!has_handler) return ends(OPT_ERROR, i);
            o.handed.emplace_back(w, position);
            if ((handler_verdict >> (position & 7)) & 1) return ends(OPT_ERROR, i);
            ++i, ++position;
            continue;
        }
        if (w[1] == '\0' || is_switch(w[1])) return ends(OPT_ERROR, i);
        for (size_t j = 1;; ++j) {
            char c = w[j];
            if (c == '\0') {
                ++i;
                break;
            }
            bool last = w[j + 1] == '\0';
            if (c == 'h' || c == 'H' || c == '?') return ends(OPT_HELP, static_cast<int16_t>(last ? i + 1 : i));
            int r = c == ':' || static_cast<unsigned char>(c) >= 0x80 ? -1 : first_row(c);
            if (r < 0) return ends(OPT_ERROR, i);
            if (is_flag_kind(table[r].kind)) {
                o.targets[r][0] = 1;  // true, or 1 in 16 bits (low byte first)
                continue;
            }
            char* argument;
            if (!last) {
                argument = w + j + 1;
                ++i;
            } else if (i + 1 < count && words[i + 1] != nullptr) {
                argument = words[i + 1];
                i += 2;
            } else {
                return ends(OPT_ERROR, static_cast<int16_t>(i + 1));
            }
            if (!model_convert(table[r].kind, argument, o.targets[r].data())) return ends(OPT_ERROR, i);
            break;
        }
    }
}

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
        char kind = at[1] % 16 < KINDS ? kinds[at[1] % 16] : static_cast<char>(at[1]);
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
    handed.clear();
    int16_t count = static_cast<int16_t>(words.size());
    bool has_handler = (data[1] & 0x80) == 0;
    int16_t result = parse_option_table(count, words.data(), static_cast<int16_t>(rows), table.data(),
                                        has_handler ? take_or_refuse : nullptr);
    if (result == OPT_ERROR && option_error_text()[0] == '\0') std::abort();
    parse_outcome want = model_parse(table, count, words.data(), has_handler);
    if (result != want.result || option_index != want.index || handed != want.handed) std::abort();
    for (size_t i = 0; i < rows; ++i)
        if (std::memcmp(targets[i], want.targets[i].data(), value_width(table[i].kind)) != 0) std::abort();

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
