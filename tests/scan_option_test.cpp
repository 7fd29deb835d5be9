// The option scanner: results, arguments and option_index, call by call.
#include <gtest/gtest.h>

#include "../options/options.h"
#include "case_name.h"
#include "words.h"

namespace {

char untouched[] = "untouched";

struct step {
    int16_t result;
    const char* argument;  // nullptr: the null pointer; untouched: left alone
    int16_t index;
};

struct scan_case {
    const char* what;
    std::vector<step> steps;
};

class ScanExamples : public testing::TestWithParam<scan_case> {};

TEST_P(ScanExamples, GiveTheseResultsInOrder) {
    restart_scanner();
    words w(GetParam().what);
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const step& want = GetParam().steps[i];
        SCOPED_TRACE("call " + std::to_string(i + 1));
        char* argument = untouched;
        EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "vo:", &argument), want.result);
        if (want.argument == nullptr || want.argument == untouched)
            EXPECT_EQ(argument, want.argument);
        else
            EXPECT_STREQ(argument, want.argument);
        EXPECT_EQ(option_index, want.index);
    }
}

const char* const none = nullptr;
const char* const kept = untouched;

INSTANTIATE_TEST_SUITE_P(
    Table, ScanExamples,
    testing::Values(
        scan_case{"-v -o out list", {{'v', none, 2}, {'o', "out", 4}, {OPT_WORD, kept, 4}, {OPT_WORD, kept, 4}}},
        scan_case{"-vofile", {{'v', none, 1}, {'o', "file", 2}, {OPT_END, kept, 3}, {OPT_END, kept, 4}}},
        scan_case{"-ov", {{'o', "v", 2}, {OPT_END, kept, 3}}},
        scan_case{"-o -v", {{'o', "-v", 3}, {OPT_END, kept, 4}}},
        scan_case{"-o", {{OPT_ERROR, kept, 2}, {OPT_END, kept, 3}}},
        scan_case{"/v/o out", {{'v', none, 1}, {OPT_ERROR, kept, 1}}},
        scan_case{"-xv", {{OPT_ERROR, kept, 1}, {'v', none, 2}, {OPT_END, kept, 3}}},
        scan_case{"--v", {{OPT_ERROR, kept, 1}, {OPT_ERROR, kept, 1}}},
        scan_case{"-", {{OPT_ERROR, kept, 1}, {OPT_ERROR, kept, 1}}},
        scan_case{"-:", {{OPT_ERROR, kept, 1}}},
        scan_case{"", {{OPT_END, kept, 2}, {OPT_END, kept, 3}}},
        // Other malformed words, and a refused last letter followed by its
        // word's end.
        scan_case{"-/v", {{OPT_ERROR, kept, 1}}},
        scan_case{"/-v", {{OPT_ERROR, kept, 1}}},
        scan_case{"//v", {{OPT_ERROR, kept, 1}}},
        scan_case{"-vx", {{'v', none, 1}, {OPT_ERROR, kept, 1}, {OPT_ERROR, kept, 1}, {'v', none, 1}}},
        // A zero-length word after a letter that takes an argument.
        scan_case{"-o  x", {{'o', "", 3}, {OPT_WORD, kept, 3}}}),
    case_name());

// Runs the scanner over `line` with `letters` until it stops, returning every
// result in order.
std::vector<int16_t> scan_all(const std::string& line, const char* letters) {
    restart_scanner();
    words w(line);
    std::vector<int16_t> results;
    for (;;) {
        char* argument = nullptr;
        int16_t r = scan_option(w.count(), w.pointers.data(), letters, &argument);
        results.push_back(r);
        if (r == OPT_END || r == OPT_WORD || r == OPT_ERROR) return results;
    }
}

TEST(ScanOption, GroupedAndSeparateLettersWithEitherSwitch) {
    const std::vector<int16_t> m_w_end = {'m', 'w', OPT_END};
    for (const char* line : {"-m -w", "-mw", "/m /w", "/mw", "-m /w"}) EXPECT_EQ(scan_all(line, "mw"), m_w_end) << line;
    EXPECT_EQ(scan_all("-wm", "mw"), (std::vector<int16_t>{'w', 'm', OPT_END}));
    EXPECT_EQ(scan_all("-mm", "mw"), (std::vector<int16_t>{'m', 'm', OPT_END}));
    EXPECT_EQ(scan_all("-M", "mw"), (std::vector<int16_t>{OPT_ERROR}));
    EXPECT_EQ(scan_all("-m/w", "mw"), (std::vector<int16_t>{'m', OPT_ERROR}));
    EXPECT_EQ(scan_all("-m objs.lst -w", "mw"), (std::vector<int16_t>{'m', OPT_WORD}));
}

TEST(ScanOption, FirstOccurrenceOfALetterDecidesItsArgument) {
    EXPECT_EQ(scan_all("-vo", "vv:o"), (std::vector<int16_t>{'v', 'o', OPT_END}));
    EXPECT_EQ(scan_all("-v:", "v:"), (std::vector<int16_t>{'v', OPT_END}));  // ':' is v's argument
    EXPECT_EQ(scan_all("-:", "::"), (std::vector<int16_t>{OPT_ERROR}));
}

TEST(ScanOption, WordZeroIsNeverExamined) {
    restart_scanner();
    char p0[] = "-x", p1[] = "-m";
    char* w[] = {p0, p1, nullptr};
    char* argument = nullptr;
    EXPECT_EQ(scan_option(2, w, "m", &argument), 'm');
}

TEST(ScanOption, NullEntryEndsTheWords) {
    restart_scanner();
    char p1[] = "-v", p3[] = "-v";
    char* w[] = {nullptr, p1, nullptr, p3};
    char* argument = untouched;
    EXPECT_EQ(scan_option(4, w, "vo:", &argument), 'v');
    EXPECT_EQ(scan_option(4, w, "vo:", &argument), OPT_END);
    EXPECT_EQ(option_index, 3);
}

TEST(ScanOption, NullEntryIsNoArgument) {
    restart_scanner();
    char p1[] = "-o";
    char* w[] = {nullptr, p1, nullptr, nullptr};
    char* argument = untouched;
    EXPECT_EQ(scan_option(3, w, "vo:", &argument), OPT_ERROR);
    EXPECT_EQ(argument, untouched);
}

TEST(ScanOption, HighLetterComesBackNegative) {
    restart_scanner();
    char p1[] = "-\xE9";
    char* w[] = {nullptr, p1, nullptr};
    char* argument = nullptr;
    EXPECT_EQ(scan_option(2, w, "\xE9", &argument), -23);
}

TEST(ScanOption, IndexStopsRisingAtItsTop) {
    restart_scanner();
    option_index = INT16_MAX - 1;
    char* argument = nullptr;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scan_option(2, nullptr, "v", &argument), OPT_END);
    EXPECT_EQ(option_index, INT16_MAX);
}

}  // namespace
