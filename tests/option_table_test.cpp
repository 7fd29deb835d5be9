// The table parser: conversions of every kind, whole parses, help.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <cstdio>

#include "case_name.h"
#include "words.h"

namespace {

// ---- conversions ----

constexpr long double KEPT = 77;  // every target starts here
constexpr long double FAILS = -99999;  // the conversion must give OPT_ERROR
const long double INF = std::numeric_limits<long double>::infinity();

struct conversion_case {
    const char* what;  // the text converted
    char kind;
    long double want;  // the value stored, KEPT or FAILS
};

union any_target {
    int16_t d;
    uint16_t u;
    int32_t D;
    uint32_t U;
    float f;
    double F;
    long double L;
    unsigned char bytes[32];
};

long double stored(char kind, const any_target& t) {
    switch (kind) {
    case 'd': return t.d;
    case 'u': case 'o': case 'h': return t.u;
    case 'D': return t.D;
    case 'U': case 'O': case 'H': return t.U;
    case 'f': return t.f;
    case 'F': return t.F;
    default: return t.L;
    }
}

void set_kept(char kind, any_target& t) {
    std::fill(std::begin(t.bytes), std::end(t.bytes), 0xA5);
    switch (kind) {
    case 'd': t.d = 77; break;
    case 'u': case 'o': case 'h': t.u = 77; break;
    case 'D': t.D = 77; break;
    case 'U': case 'O': case 'H': t.U = 77; break;
    case 'f': t.f = 77; break;
    case 'F': t.F = 77; break;
    default: t.L = 77;
    }
}

size_t width(char kind) {
    switch (kind) {
    case 'd': case 'u': case 'o': case 'h': return 2;
    case 'D': case 'U': case 'O': case 'H': case 'f': return 4;
    case 'F': return 8;
    // The whole type: a store of an x87 extended real may write its 6
    // padding bytes too (g++ at -O1 does), which is legal.
    default: return sizeof(long double);
    }
}

class Conversions : public testing::TestWithParam<conversion_case> {};

TEST_P(Conversions, StoreExactlyTheTargetsWidth) {
    const conversion_case& c = GetParam();
    any_target target;
    set_kept(c.kind, target);
    std::string text = c.what;
    option_spec row{'n', c.kind, &target, "n"};
    int16_t result = convert_option_value(&row, &text[0]);
    EXPECT_EQ(result, c.want == FAILS ? OPT_ERROR : OPT_END);
    long double want = c.want == FAILS ? KEPT : c.want;
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(stored(c.kind, target)));
    else
        EXPECT_EQ(stored(c.kind, target), want);
    for (size_t i = width(c.kind); i < sizeof target.bytes; ++i)
        ASSERT_EQ(target.bytes[i], 0xA5) << "wrote past the target at byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Integers, Conversions,
    testing::Values(
        conversion_case{"12", 'd', 12}, conversion_case{"  -32768", 'd', -32768}, conversion_case{"+32767", 'd', 32767},
        conversion_case{"32768", 'd', FAILS}, conversion_case{"-32769", 'd', FAILS}, conversion_case{"12abc", 'd', 12},
        conversion_case{"abc", 'd', FAILS}, conversion_case{"", 'd', KEPT}, conversion_case{" \t\n", 'd', KEPT},
        conversion_case{"-", 'd', FAILS}, conversion_case{"- 1", 'd', FAILS}, conversion_case{"0x10", 'd', 0},
        conversion_case{"65535", 'u', 65535}, conversion_case{"65536", 'u', FAILS}, conversion_case{"-1", 'u', FAILS},
        conversion_case{"-0", 'u', 0}, conversion_case{"007", 'u', 7},
        conversion_case{"17", 'o', 15}, conversion_case{"9", 'o', FAILS}, conversion_case{"177777", 'o', 65535},
        conversion_case{"200000", 'o', FAILS}, conversion_case{"78", 'o', 7},
        conversion_case{"ff", 'h', 255}, conversion_case{"0xFF", 'h', 255}, conversion_case{"0X1f", 'h', 31},
        conversion_case{"0x", 'h', 0}, conversion_case{"0xg", 'h', 0}, conversion_case{"g", 'h', FAILS},
        conversion_case{"ffff", 'h', 65535}, conversion_case{"10000", 'h', FAILS}, conversion_case{"-0x1", 'h', FAILS},
        conversion_case{"-2147483648", 'D', -2147483648.0L}, conversion_case{"2147483647", 'D', 2147483647},
        conversion_case{"2147483648", 'D', FAILS}, conversion_case{"99999999999999999999", 'D', FAILS},
        conversion_case{"70000", 'D', 70000},
        conversion_case{"4294967295", 'U', 4294967295.0L}, conversion_case{"4294967296", 'U', FAILS},
        conversion_case{"-1", 'U', FAILS}, conversion_case{"37777777777", 'O', 4294967295.0L},
        conversion_case{"8", 'O', FAILS}, conversion_case{"ffffffff", 'H', 4294967295.0L},
        conversion_case{"0x100000000", 'H', FAILS}, conversion_case{"", 'H', KEPT}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    Reals, Conversions,
    testing::Values(
        // Each real kind rounds the decimal text to its own type.
        conversion_case{"0.1", 'f', 0.1f}, conversion_case{"0.1", 'F', 0.1}, conversion_case{"0.1", 'L', 0.1L},
        conversion_case{" 2.5xyz", 'f', 2.5f}, conversion_case{"-1e3", 'F', -1000},
        conversion_case{"0x1p-2", 'f', 0.25f}, conversion_case{"0X1.8P1", 'L', 3},
        conversion_case{"inf", 'f', INF}, conversion_case{"-INFINITY", 'F', -INF},
        conversion_case{"nan", 'L', std::numeric_limits<long double>::quiet_NaN()},
        conversion_case{"1e39", 'f', FAILS}, conversion_case{"1e39", 'F', 1e39},
        conversion_case{"1e309", 'F', FAILS}, conversion_case{"1e309", 'L', 1e309L},
        conversion_case{"1e5000", 'L', FAILS}, conversion_case{"1e-50", 'f', 0},
        conversion_case{"16777217", 'f', 16777216.0f}, conversion_case{"9007199254740993", 'F', 9007199254740992.0},
        conversion_case{".", 'F', FAILS}, conversion_case{"e5", 'f', FAILS}, conversion_case{"x", 'L', FAILS},
        conversion_case{"", 'f', KEPT}, conversion_case{"  ", 'L', KEPT}),
    case_name());

TEST(ConvertOptionValue, StringPointsAtTheTextItself) {
    char text[] = "";
    char* target = nullptr;
    option_spec row{'o', 's', &target, "o"};
    EXPECT_EQ(convert_option_value(&row, text), OPT_END);
    EXPECT_EQ(target, text);
}

TEST(ConvertOptionValue, UnknownKindFailsAndLeavesTheTarget) {
    for (char kind : {'x', '!', 'S', '\0'}) {
        int16_t target = 77;
        char text[] = "12";
        option_spec row{'n', kind, &target, "n"};
        EXPECT_EQ(convert_option_value(&row, text), OPT_ERROR) << kind;
        EXPECT_EQ(target, 77);
    }
}

// ---- whole parses ----

std::vector<std::pair<std::string, int16_t>> seen;
int16_t take_word(char* word, int16_t position) {
    seen.emplace_back(word, position);
    return 0;
}
int16_t refuse_second(char* word, int16_t position) {
    seen.emplace_back(word, position);
    return position == 2 ? OPT_ERROR : 1;
}

// Every whole-parse test runs twice: on the default state (option_index)
// and on a state of the test's own, which must behave the same.
struct parse_fixture : testing::TestWithParam<bool> {
    int16_t verbose = 0;
    int16_t count = 0;
    char* output = nullptr;
    std::vector<option_spec> table{{'v', '!', &verbose, "be verbose"},
                                   {'n', 'd', &count, "count"},
                                   {'o', 's', &output, "output name"}};
    option_state state{};
    bool own_state() const { return GetParam(); }
    void SetUp() override { restart(); }
    // A fresh scan, and the words handed on forgotten.
    void restart() {
        restart_scanner();
        state = option_state{};
        seen.clear();
    }
    int16_t index() const { return own_state() ? state.index : option_index; }
    std::string error_text() const { return own_state() ? option_error_text(&state) : option_error_text(); }
    int16_t parse(words& w, int16_t (*handler)(char*, int16_t) = take_word) {
        int16_t rows = static_cast<int16_t>(table.size());
        if (own_state()) {
            int16_t before = option_index;
            int16_t result = parse_option_table(&state, w.count(), w.pointers.data(), rows, table.data(), handler);
            EXPECT_EQ(option_index, before) << "a parse on its own state leaves the default one alone";
            return result;
        }
        return parse_option_table(w.count(), w.pointers.data(), rows, table.data(), handler);
    }
};

using ParseOptionTable = parse_fixture;
INSTANTIATE_TEST_SUITE_P(States, ParseOptionTable, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "own" : "default"; });

TEST_P(ParseOptionTable, StoresOptionsAndHandsOnWordsInOrder) {
    words w("-v -n 12 first -oout second");
    EXPECT_EQ(parse(w), OPT_END);
    EXPECT_EQ(verbose, 1);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(output, w.pointers[5] + 2);
    EXPECT_EQ(seen, (decltype(seen){{"first", 1}, {"second", 2}}));
    EXPECT_EQ(index(), 8);
    words again("-v");
    EXPECT_EQ(parse(again), OPT_END) << "a second parse starts where the first stopped";
}

TEST_P(ParseOptionTable, AttachedAndSeparateArguments) {
    words w("-n7 -o out -n 8 -vo-x");
    EXPECT_EQ(parse(w), OPT_END);
    EXPECT_EQ(count, 8) << "a later option overwrites";
    EXPECT_STREQ(output, "-x");
}

TEST_P(ParseOptionTable, HelpLettersStopTheParse) {
    for (const char* line : {"-h", "-H", "-?", "/?", "-vh -n 5", "first -? second"}) {
        restart();
        verbose = 0;
        count = 0;
        words w(line);
        EXPECT_EQ(parse(w), OPT_HELP) << line;
        EXPECT_EQ(count, 0) << line;
    }
    EXPECT_EQ(verbose, 0);
    restart();
    words vh("-vh");
    EXPECT_EQ(parse(vh), OPT_HELP);
    EXPECT_EQ(verbose, 1) << "letters before the help letter are stored";
}

TEST_P(ParseOptionTable, ErrorsStopTheParse) {
    struct error_case {
        const char* line;
        int16_t (*handler)(char*, int16_t);
        std::string text;
    };
    for (const error_case& c : std::vector<error_case>{
             {"-x", take_word, "unknown option -x"},
             {"-vx", take_word, "unknown option -x"},
             {"-n", take_word, "option -n needs an argument"},
             {"-n abc", take_word, "option -n: not a number: abc"},
             {"-n 70000", take_word, "option -n: out of range: 70000"},
             {"--v", take_word, "malformed option word: --v"},
             {"-v foo", nullptr, "unexpected word: foo"},
             {"a b c", refuse_second, "word not accepted: b"}}) {
        restart();
        seen.clear();
        count = 5;
        words w(c.line);
        EXPECT_EQ(parse(w, c.handler), OPT_ERROR) << c.line;
        EXPECT_EQ(error_text(), c.text);
        EXPECT_EQ(count, 5) << c.line;
    }
    EXPECT_EQ(seen, (decltype(seen){{"a", 1}, {"b", 2}})) << "words after a refused one are not looked at";
    EXPECT_EQ(index(), 2);
}

TEST_P(ParseOptionTable, NullHandlerIsFineWithoutPositionalWords) {
    words w("-v -n 3");
    EXPECT_EQ(parse(w, nullptr), OPT_END);
    EXPECT_EQ(count, 3);
}

TEST_P(ParseOptionTable, FirstOfTwoRowsWithOneLetterDecides) {
    int16_t other = 0;
    table.insert(table.begin(), option_spec{'n', '!', &other, "flag n"});
    words w("-n 12");
    EXPECT_EQ(parse(w), OPT_END);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(seen, (decltype(seen){{"12", 1}}));
}

TEST_P(ParseOptionTable, EmptyTable) {
    table.clear();
    words none("");
    EXPECT_EQ(parse(none), OPT_END);
    restart();
    words some("a b");
    EXPECT_EQ(parse(some), OPT_END);
    EXPECT_EQ(seen.size(), 2u);
    restart();
    words letter("-v");
    EXPECT_EQ(parse(letter), OPT_ERROR);
}

// Rows that no word could reach: letters that cannot be scanned, and the
// help letters (once listed in the help as "-h<arg>" and never set).
TEST_P(ParseOptionTable, RowLettersThatCannotBeReachedAreRefusedUpFront) {
    struct refused {
        char letter;
        const char* shown;  // in the text
    };
    for (refused r : {refused{'\0', "\\x00"}, refused{':', ":"}, refused{'\x80', "\\x80"}, refused{'\xFF', "\\xff"},
                      refused{'h', "h"}, refused{'H', "H"}, refused{'?', "?"}}) {
        restart();
        table.push_back(option_spec{r.letter, '!', &verbose, "bad"});
        words w("-v");
        EXPECT_EQ(parse(w), OPT_ERROR);
        EXPECT_EQ(verbose, 0) << "nothing is scanned";
        EXPECT_EQ(index(), 0) << "the scanner was not called";
        // The text names the row, counted from 1, and its letter.
        EXPECT_EQ(error_text(), std::string("row 4: letter '") + r.shown + "' can never be reached");
        table.pop_back();
    }
}

// The note's row is the refused row's only while that is the error: a
// later error of another kind, from the parse or the scanner, clears it.
TEST(OptionErrorNote, RowGoesWithTheTableRefusal) {
    int16_t n = 0;
    const option_spec refused[] = {{'n', 'd', &n, ""}, {'h', '!', &n, ""}};
    for (const char* later : {"-x", "-n"}) {
        option_state state{};
        words w(later);
        EXPECT_EQ(parse_option_table(&state, w.count(), w.pointers.data(), 2, refused, nullptr), OPT_ERROR);
        EXPECT_EQ(state.error.row, 2);
        EXPECT_EQ(parse_option_table(&state, w.count(), w.pointers.data(), 1, refused, nullptr), OPT_ERROR);
        EXPECT_EQ(state.error.row, 0) << later << ": " << option_error_text(&state);
        state.index = 0;
        char* argument = nullptr;
        EXPECT_EQ(parse_option_table(&state, w.count(), w.pointers.data(), 2, refused, nullptr), OPT_ERROR);
        EXPECT_EQ(scan_option(&state, w.count(), w.pointers.data(), "", &argument), OPT_ERROR);
        EXPECT_EQ(state.error.row, 0) << later << ": " << option_error_text(&state);
    }
}

// A switch character is a row letter after another letter of its word; as
// a word's second byte it makes the word malformed all the same.
TEST_P(ParseOptionTable, SwitchCharacterRowsAreMetAfterAnotherLetter) {
    int16_t dash = 0;
    int16_t slash_value = 0;
    table.push_back(option_spec{'-', '!', &dash, "dash"});
    table.push_back(option_spec{'/', 'd', &slash_value, "slash"});
    words w("-v- /v/7");
    EXPECT_EQ(parse(w), OPT_END) << error_text();
    EXPECT_EQ(verbose, 1);
    EXPECT_EQ(dash, 1);
    EXPECT_EQ(slash_value, 7);
    for (const char* malformed : {"--", "/-", "//7"}) {
        restart();
        dash = 0;
        words m(malformed);
        EXPECT_EQ(parse(m), OPT_ERROR) << malformed;
        EXPECT_EQ(dash, 0) << malformed;
    }
}

TEST_P(ParseOptionTable, TablesLargerThanTheLetterBufferStillParse) {
    // 123 distinct letters (all but ':' and the help letters), each but 'v'
    // taking an argument, and every letter again as a second row: near the
    // letter buffer's whole room.
    std::vector<int16_t> targets(256, 0);
    table.clear();
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 1; c < 0x80; ++c)
            if (c != ':' && c != 'h' && c != 'H' && c != '?')
                table.push_back(option_spec{char(c), c == 'v' ? '!' : 'd', &targets[c], ""});
    words w("-~5 -a 6 -v-4 /v/3");
    EXPECT_EQ(parse(w), OPT_END) << error_text();
    EXPECT_EQ(targets['~'], 5);
    EXPECT_EQ(targets['a'], 6);
    EXPECT_EQ(targets['-'], 4);
    EXPECT_EQ(targets['/'], 3);
}

TEST_P(ParseOptionTable, FlagGivenTwiceStaysOne) {
    verbose = 1;
    words w("-vv -v");
    EXPECT_EQ(parse(w), OPT_END);
    EXPECT_EQ(verbose, 1);
}

// ---- help ----

TEST_P(ParseOptionTable, HelpListingPutsTheTextInColumnTwelve) {
    // Through C's stdout, after what the caller printed there before it.
    testing::internal::CaptureStdout();
    std::printf("Usage: prog\n");
    EXPECT_TRUE(list_option_help(static_cast<int16_t>(table.size()), table.data()));
    EXPECT_TRUE(list_option_help(0, table.data()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Usage: prog\n  -v       be verbose\n  -n<arg>  count\n  -o<arg>  output name\n");
}

// A letter that is no printable ASCII shows as the texts' bytes do, and the
// text stays in its column where the letter leaves room for it.
TEST_P(ParseOptionTable, HelpListingShowsControlLettersEscaped) {
    int16_t n = 0;
    const option_spec rows[] = {{'\t', '!', &n, "tab"}, {'\x1b', 'd', &n, "escape"}, {'\x7f', '+', &n, "delete"},
                                {'-', '!', &n, "dash"}};
    testing::internal::CaptureStdout();
    EXPECT_TRUE(list_option_help(4, rows));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  -\\x09    tab\n  -\\x1b<arg>  escape\n  -\\x7f    delete\n  --       dash\n");
}

// A strict row takes the whole text but for blanks after the number; the
// rows as they come take the number the text begins with.
TEST(ConvertOptionValue, StrictRowsRefuseTrailingText) {
    int16_t n = 0;
    double x = 0;
    const option_spec loose = option_value('n', &n, "count"), strict = option_strict(loose),
                      strict_real = option_strict(option_value('x', &x, "scale"));
    struct strict_case {
        const option_spec* row;
        const char* text;
        int16_t result;
        const char* error;  // the text, where it fails
    };
    for (const strict_case& c : {strict_case{&loose, "7x", OPT_END, nullptr}, strict_case{&strict, "7x", OPT_ERROR, "option -n: not a number: 7x"},
                                 strict_case{&strict, " 7 \t", OPT_END, nullptr}, strict_case{&strict, "1e3", OPT_ERROR, "option -n: not a number: 1e3"},
                                 strict_case{&strict, "99999x", OPT_ERROR, "option -n: not a number: 99999x"},
                                 strict_case{&strict, "99999", OPT_ERROR, "option -n: out of range: 99999"},
                                 strict_case{&strict_real, "2.5 ", OPT_END, nullptr},
                                 strict_case{&strict_real, "2.5x", OPT_ERROR, "option -x: not a number: 2.5x"}}) {
        char text[16];
        std::snprintf(text, sizeof text, "%s", c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(convert_option_value(c.row, text), c.result);
        if (c.error != nullptr) EXPECT_STREQ(option_error_text(), c.error);
    }
    EXPECT_EQ(n, 7);
    EXPECT_EQ(x, 2.5);
    // In a table parse, and listed in the help as any other row.
    n = 0;
    restart_scanner();
    words w("-n 8x");
    EXPECT_EQ(parse_option_table(w.count(), w.pointers.data(), 1, &strict, nullptr), OPT_ERROR);
    EXPECT_STREQ(option_error_text(), "option -n: not a number: 8x");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(list_option_help(1, &strict));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  -n<arg>  count\n");
}

// A help text's line feed goes on in the text's column; its other control
// bytes show as \xHH rather than reach the terminal raw.
TEST(ListOptionHelp, ContinuedLinesAndControlBytes) {
    int16_t flag = 0, level = 0;
    const option_spec rows[] = {option_flag('v', &flag, "first line\nsecond line"), option_value('l', &level, "bell\a, tab\t")};
    testing::internal::CaptureStdout();
    EXPECT_TRUE(list_option_help(2, rows));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  -v       first line\n           second line\n  -l<arg>  bell\\x07, tab\\x09\n");
}

TEST(OptionErrorText, CutsLongWords) {
    restart_scanner();
    std::string word = "-" + std::string(300, 'z');
    words w(word);
    EXPECT_EQ(parse_option_table(w.count(), w.pointers.data(), 0, nullptr, nullptr), OPT_ERROR);
    EXPECT_EQ(std::string(option_error_text()), "unknown option -z");
    restart_scanner();
    words pos(std::string(300, 'q'));
    EXPECT_EQ(parse_option_table(pos.count(), pos.pointers.data(), 0, nullptr, nullptr), OPT_ERROR);
    EXPECT_EQ(std::string(option_error_text()), "unexpected word: " + std::string(80, 'q') + "...");
}

}  // namespace
