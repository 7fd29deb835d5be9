// The option module as other programs use it: rows built from their
// targets' types, word handlers that parse words of their own, scans on
// states of the caller's own (threads, refilled buffers), and misuse that
// must be refused rather than crash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../options/options.h"
#include "words.h"

namespace {

// ---- typed rows ----

struct settings {
    bool verbose = false;
    bool quiet = false;
    int16_t level = 0;
    uint16_t mode = 0;
    uint32_t mask = 0;
    int32_t big = 0;
    double scale = 0;
    const char* name = nullptr;
};

TEST(RowMakers, GiveTheKindOfTheTargetsType) {
    settings s;
    long double extended = 0;
    float small = 0;
    int16_t legacy = 0;
    uint16_t hex = 0;
    const option_spec rows[] = {
        option_flag('v', &s.verbose, "v"),    option_flag('q', &s.quiet, "q"),    option_flag('x', &legacy, "x"),
        option_value('l', &s.level, "l"),     option_value('u', &s.mode, "u"),    option_value('D', &s.big, "D"),
        option_value('U', &s.mask, "U"),      option_value('f', &small, "f"),     option_value('F', &s.scale, "F"),
        option_value('L', &extended, "L"),    option_value('s', &s.name, "s"),    option_octal('o', &s.mode, "o"),
        option_octal('O', &s.mask, "O"),      option_hex('h', &hex, "h"),         option_hex('H', &s.mask, "H"),
    };
    std::string kinds;
    for (const option_spec& r : rows) kinds += r.kind;
    EXPECT_EQ(kinds, "++!duDUfFLsoOhH");
    EXPECT_EQ(rows[0].target, &s.verbose);
}

// A bool flag writes one byte: the bool beside it keeps its value. (A
// hand-written '!' row on a bool wrote two bytes and cleared `quiet`.)
TEST(RowMakers, ABoolFlagWritesItsBoolAlone) {
    settings s;
    s.quiet = true;
    const option_spec rows[] = {option_flag('v', &s.verbose, "be verbose"), option_value('l', &s.level, "level"),
                                option_hex('m', &s.mask, "mask")};
    option_state state{};
    words w("-v -l 7 -m ff");
    EXPECT_EQ(parse_option_table(&state, w.count(), w.pointers.data(), 3, rows, nullptr), OPT_END);
    EXPECT_TRUE(s.verbose);
    EXPECT_TRUE(s.quiet);
    EXPECT_EQ(s.level, 7);
    EXPECT_EQ(s.mask, 0xFFu);
}

// Rows can stand in a constant table built at compile time.
constexpr int16_t* no_target = nullptr;
constexpr option_spec constant_row = option_value('n', no_target, "count");
static_assert(constant_row.kind == 'd' && constant_row.letter == 'n', "row makers are constant expressions");

// ---- word handlers that parse other words ----

int16_t nested_count = 0;
int16_t nested_verbose = 0;
std::vector<std::string> handed;
char cfg_word1[] = "-v", cfg_word2[] = "inner";
char* cfg_words[] = {nullptr, cfg_word1, cfg_word2, nullptr};

const option_spec nested_rows[] = {option_flag('v', &nested_verbose, "verbose"),
                                   option_value('n', &nested_count, "count")};

// Handles @cfg by parsing the words of a "file" on the default state, as a
// getopt habit would: option_index set to 0, then a whole parse.
int16_t default_state_handler(char* word, int16_t) {
    handed.emplace_back(word);
    if (std::strcmp(word, "@cfg") != 0) return 0;
    option_index = 0;
    return parse_option_table(3, cfg_words, 2, nested_rows, default_state_handler);
}

// The same with a state of its own for the file's words.
int16_t own_state_handler(char* word, int16_t) {
    handed.emplace_back(word);
    if (std::strcmp(word, "@cfg") != 0) return 0;
    option_state inner{};
    return parse_option_table(&inner, 3, cfg_words, 2, nested_rows, own_state_handler);
}

TEST(WordHandlers, ANestedParseLeavesTheOuterParseWhereItWas) {
    for (auto handler : {default_state_handler, own_state_handler}) {
        for (bool outer_own : {false, true}) {
            SCOPED_TRACE(std::string(handler == default_state_handler ? "inner on the default state" : "inner on its own")
                         + (outer_own ? ", outer on its own" : ", outer on the default state"));
            struct nested_case {
                const char* line;
                std::vector<std::string> handed;
                int16_t count;
            };
            for (const nested_case& c : {nested_case{"a b c d @cfg e", {"a", "b", "c", "d", "@cfg", "inner", "e"}, 0},
                                         nested_case{"-v @cfg -n 5 last", {"@cfg", "inner", "last"}, 5}}) {
                option_index = 0;
                handed.clear();
                nested_count = 0;
                nested_verbose = 0;
                option_state outer{};
                words w(c.line);
                int16_t result = outer_own ? parse_option_table(&outer, w.count(), w.pointers.data(), 2, nested_rows, handler)
                                           : parse_option_table(w.count(), w.pointers.data(), 2, nested_rows, handler);
                EXPECT_EQ(result, OPT_END) << c.line;
                EXPECT_EQ(handed, c.handed) << c.line;
                EXPECT_EQ(nested_count, c.count) << c.line;
                EXPECT_EQ(nested_verbose, 1) << c.line;
            }
        }
    }
}

// A handler that parses the file's words on the default state, and then
// refuses its own word: the refusal names that word, and the index comes
// back to it, not to where the nested parse left the default state.
int16_t parse_then_refuse(char* word, int16_t position) {
    default_state_handler(word, position);
    return std::strcmp(word, "@cfg") == 0 ? OPT_ERROR : 0;
}

TEST(WordHandlers, ARefusalAfterANestedParseComesBackToTheRefusedWord) {
    for (bool outer_own : {false, true}) {
        SCOPED_TRACE(outer_own ? "outer on its own state" : "outer on the default state");
        option_index = 0;
        handed.clear();
        nested_verbose = 0;
        option_state outer{};
        words w("a b @cfg c");
        int16_t result = outer_own ? parse_option_table(&outer, w.count(), w.pointers.data(), 2, nested_rows, parse_then_refuse)
                                   : parse_option_table(w.count(), w.pointers.data(), 2, nested_rows, parse_then_refuse);
        EXPECT_EQ(result, OPT_ERROR);
        EXPECT_EQ(nested_verbose, 1) << "the file's words were parsed";
        EXPECT_EQ(outer_own ? outer.index : option_index, 3) << "the index of @cfg";
        EXPECT_STREQ(outer_own ? option_error_text(&outer) : option_error_text(), "word not accepted: @cfg");
        EXPECT_EQ(handed, (std::vector<std::string>{"a", "b", "@cfg", "inner"}));
    }
}

// As the header says, a nested parse on the default state starts where
// option_index stands, at the outer word's index: without the reset to 0,
// a file's words shorter than that are not scanned at all.
int16_t handler_without_reset(char* word, int16_t) {
    if (std::strcmp(word, "@cfg") != 0) return 0;
    return parse_option_table(3, cfg_words, 2, nested_rows, nullptr);
}

TEST(WordHandlers, ANestedParseOnTheDefaultStateStartsAtTheOuterIndex) {
    option_index = 0;
    nested_verbose = 0;
    words w("a b c d @cfg e");
    EXPECT_EQ(parse_option_table(w.count(), w.pointers.data(), 2, nested_rows, handler_without_reset), OPT_END);
    EXPECT_EQ(nested_verbose, 0) << "the file's -v stands at index 1, below the outer index 5";
}

// ---- states of the caller's own ----

// A caller that refills one buffer with each new command line: a fresh
// state is a fresh scan, whatever the refused word before it left behind.
TEST(OwnState, AFreshStateIsAFreshScanOfARefilledBuffer) {
    char buffer[8];
    char* w[] = {nullptr, buffer, nullptr};
    char* argument = nullptr;
    std::strcpy(buffer, "-xv");
    option_state state{};
    EXPECT_EQ(scan_option(&state, 2, w, "qv", &argument), OPT_ERROR);
    std::strcpy(buffer, "-q");
    state = option_state{};
    EXPECT_EQ(scan_option(&state, 2, w, "qv", &argument), 'q') << option_error_text(&state);
    EXPECT_EQ(scan_option(&state, 2, w, "qv", &argument), OPT_END);
}

// Threads that each parse their own words on their own states never see
// each other's place or error texts.
TEST(OwnState, ThreadsParseApartWithoutWrongResults) {
    auto worker = [](int seed, int* wrong) {
        int16_t level = 0;
        int16_t flag = 0;
        const option_spec rows[] = {option_value('l', &level, "level"), option_flag('f', &flag, "flag")};
        for (int i = 0; i < 20000; ++i) {
            int16_t want = static_cast<int16_t>((seed * 7919 + i) % 30000);
            std::string line = (i % 2 ? "-f -l " : "-fl") + std::to_string(want) + (i % 3 ? "" : " -z");
            words w(line);
            option_state state{};
            level = 0;
            flag = 0;
            int16_t result = parse_option_table(&state, w.count(), w.pointers.data(), 2, rows, nullptr);
            bool right = level == want && flag == 1 &&
                         (i % 3 ? result == OPT_END : result == OPT_ERROR &&
                                                          std::string(option_error_text(&state)) == "unknown option -z");
            if (!right) ++*wrong;
        }
    };
    int wrong[2] = {0, 0};
    std::thread a(worker, 1, &wrong[0]), b(worker, 2, &wrong[1]);
    a.join();
    b.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}

// ---- misuse ----

TEST(Misuse, NullPointersAreRefusedWithAReason) {
    char v[] = "-v";
    char* w[] = {nullptr, v, nullptr};
    int16_t flag = 0;
    const option_spec no_target[] = {{'v', '!', nullptr, "v"}};
    const option_spec value_row = option_value('n', &flag, "n");
    struct misuse_case {
        const char* what;
        int16_t (*call)();
        std::string text;  // the default state's error text after it
    };
    static char** words = w;
    static const option_spec* rows = no_target;
    static const option_spec* row = &value_row;
    for (const misuse_case& c : {
             misuse_case{"scan with a null letters string", [] { return scan_option(2, words, nullptr, nullptr); },
                         "null pointer given for the option letters"},
             misuse_case{"scan with null words", [] { return scan_option(2, nullptr, "v", nullptr); },
                         "null pointer given for the words"},
             misuse_case{"a row with a null target", [] { return parse_option_table(2, words, 1, rows, nullptr); },
                         "option -v: no target in the option table"},
             misuse_case{"a null table with rows", [] { return parse_option_table(2, words, 3, nullptr, nullptr); },
                         "null pointer given for the option table"},
             misuse_case{"a conversion of a null text", [] { return convert_option_value(row, nullptr); },
                         "null pointer given for the argument"},
             misuse_case{"a conversion of a null row", [] { return convert_option_value(nullptr, nullptr); },
                         "null pointer given for the row"},
         }) {
        option_index = 0;
        EXPECT_EQ(c.call(), OPT_ERROR) << c.what;
        EXPECT_EQ(option_error_text(), c.text) << c.what;
    }
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(scan_option(nullptr, 2, w, "v", nullptr), OPT_ERROR);
    EXPECT_EQ(parse_option_table(nullptr, 2, w, 0, nullptr, nullptr), OPT_ERROR);
    EXPECT_STREQ(option_error_text(nullptr), "null pointer given for the scan state");
}

TEST(Misuse, ANullArgumentPointerStoresNothing) {
    option_index = 0;
    char o[] = "-ofile", v[] = "-v";
    char* w[] = {nullptr, o, v, nullptr};
    EXPECT_EQ(scan_option(3, w, "o:v", nullptr), 'o');
    EXPECT_EQ(scan_option(3, w, "o:v", nullptr), 'v');
    EXPECT_EQ(scan_option(3, w, "o:v", nullptr), OPT_END);
}

TEST(Misuse, NoSwitchCharactersIsAnError) {
    for (const char* switches : {static_cast<const char*>(nullptr), ""}) {
        option_index = 0;
        const char* kept = option_switches;
        option_switches = switches;
        char v[] = "-v";
        char* w[] = {nullptr, v, nullptr};
        EXPECT_EQ(scan_option(2, w, "v", nullptr), OPT_ERROR);
        EXPECT_STREQ(option_error_text(), "no switch characters: option_switches is null or empty");
        option_switches = kept;
    }
}

}  // namespace
