// The option scanner: results, arguments and option_index, call by call.
#include <gtest/gtest.h>

#include <string>

#include "../options/options.h"
#include "words.h"

namespace {

char untouched[] = "untouched";

struct step {
    int16_t result;
    const char* argument;  // nullptr: the null pointer; untouched: left alone
    int16_t index;
};

struct scan_case {
    const char* letters;
    const char* what;  // the words after word 0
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
        EXPECT_EQ(scan_option(w.count(), w.pointers.data(), GetParam().letters, &argument), want.result);
        if (want.argument == nullptr || want.argument == untouched)
            EXPECT_EQ(argument, want.argument);
        else
            EXPECT_STREQ(argument, want.argument);
        EXPECT_EQ(option_index, want.index);
    }
}

// The same calls on a state of the caller's own: the same results, and the
// default state untouched.
TEST_P(ScanExamples, GiveTheSameResultsOnAStateOfTheirOwn) {
    restart_scanner();
    option_state state{};
    words w(GetParam().what);
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const step& want = GetParam().steps[i];
        SCOPED_TRACE("call " + std::to_string(i + 1));
        char* argument = untouched;
        EXPECT_EQ(scan_option(&state, w.count(), w.pointers.data(), GetParam().letters, &argument), want.result);
        if (want.argument == nullptr || want.argument == untouched)
            EXPECT_EQ(argument, want.argument);
        else
            EXPECT_STREQ(argument, want.argument);
        EXPECT_EQ(state.index, want.index);
        EXPECT_EQ(option_index, 0) << "the default state is not touched";
    }
}

const char* const none = nullptr;
const char* const kept = untouched;

INSTANTIATE_TEST_SUITE_P(
    Table, ScanExamples,
    testing::Values(
        // v without an argument, o with one.
        scan_case{"vo:", "-v -o out list", {{'v', none, 2}, {'o', "out", 4}, {OPT_WORD, kept, 4}, {OPT_WORD, kept, 4}}},
        scan_case{"vo:", "-vofile", {{'v', none, 1}, {'o', "file", 2}, {OPT_END, kept, 3}, {OPT_END, kept, 4}}},
        scan_case{"vo:", "-ov", {{'o', "v", 2}, {OPT_END, kept, 3}}},
        scan_case{"vo:", "-o -v", {{'o', "-v", 3}, {OPT_END, kept, 4}}},
        scan_case{"vo:", "-o", {{OPT_ERROR, kept, 2}, {OPT_END, kept, 3}}},
        scan_case{"vo:", "/v/o out", {{'v', none, 1}, {OPT_ERROR, kept, 1}}},
        scan_case{"vo:", "-xv", {{OPT_ERROR, kept, 1}, {'v', none, 2}, {OPT_END, kept, 3}}},
        scan_case{"vo:", "--v", {{OPT_ERROR, kept, 1}, {OPT_ERROR, kept, 1}}},
        scan_case{"vo:", "-", {{OPT_ERROR, kept, 1}, {OPT_ERROR, kept, 1}}},
        scan_case{"vo:", "-:", {{OPT_ERROR, kept, 1}}},
        scan_case{"vo:", "", {{OPT_END, kept, 2}, {OPT_END, kept, 3}}},
        // Other malformed words, and a refused last letter followed by its
        // word's end.
        scan_case{"vo:", "-/v", {{OPT_ERROR, kept, 1}}},
        scan_case{"vo:", "/-v", {{OPT_ERROR, kept, 1}}},
        scan_case{"vo:", "//v", {{OPT_ERROR, kept, 1}}},
        scan_case{"vo:", "-vx", {{'v', none, 1}, {OPT_ERROR, kept, 1}, {OPT_ERROR, kept, 1}, {'v', none, 1}}},
        // A zero-length word after a letter that takes an argument.
        scan_case{"vo:", "-o  x", {{'o', "", 3}, {OPT_WORD, kept, 3}}},
        // The tool's letters, grouped or apart, with either switch.
        scan_case{"mw", "-m -w", {{'m', none, 2}, {'w', none, 3}, {OPT_END, kept, 4}}},
        scan_case{"mw", "-mw", {{'m', none, 1}, {'w', none, 2}, {OPT_END, kept, 3}}},
        scan_case{"mw", "/m /w", {{'m', none, 2}, {'w', none, 3}, {OPT_END, kept, 4}}},
        scan_case{"mw", "/mw", {{'m', none, 1}, {'w', none, 2}, {OPT_END, kept, 3}}},
        scan_case{"mw", "-m /w", {{'m', none, 2}, {'w', none, 3}, {OPT_END, kept, 4}}},
        scan_case{"mw", "-wm", {{'w', none, 1}, {'m', none, 2}, {OPT_END, kept, 3}}},
        scan_case{"mw", "-mm", {{'m', none, 1}, {'m', none, 2}, {OPT_END, kept, 3}}},
        scan_case{"mw", "-M", {{OPT_ERROR, kept, 1}}},
        scan_case{"mw", "-m/w", {{'m', none, 1}, {OPT_ERROR, kept, 1}}},
        scan_case{"mw", "-m objs.lst -w", {{'m', none, 2}, {OPT_WORD, kept, 2}}},
        // The first occurrence of a letter decides whether it takes an
        // argument; ':' is never a letter, but can be an argument.
        scan_case{"vv:o", "-vo", {{'v', none, 1}, {'o', none, 2}, {OPT_END, kept, 3}}},
        scan_case{"v:", "-v:", {{'v', ":", 2}, {OPT_END, kept, 3}}},
        scan_case{"::", "-:", {{OPT_ERROR, kept, 1}}}),
    [](const testing::TestParamInfo<scan_case>& info) { return "case" + std::to_string(info.index); });

// A scan stopped inside a word, whose words are then freed: a new scan of
// new words must read only them (AddressSanitizer watches). The new words
// are made before the old ones go, so that they never share an address.
TEST(ScanOption, StartsAfreshOnNewWords) {
    for (int16_t restart : {0, 1}) {
        SCOPED_TRACE("option_index set to " + std::to_string(restart));
        restart_scanner();
        char* argument = nullptr;
        auto* first = new words("-vx -o old");
        EXPECT_EQ(scan_option(first->count(), first->pointers.data(), "vo:", &argument), 'v');
        EXPECT_EQ(scan_option(first->count(), first->pointers.data(), "vo:", &argument), OPT_ERROR);
        words second("-o new");
        delete first;
        option_index = restart;
        EXPECT_EQ(scan_option(second.count(), second.pointers.data(), "vo:", &argument), 'o');
        EXPECT_STREQ(argument, "new");
        EXPECT_EQ(scan_option(second.count(), second.pointers.data(), "vo:", &argument), OPT_END);
    }
}

// A scan stopped inside a word whose entry the caller then points at
// another word: the scan takes the new word from its start, and never goes
// on in the old one.
TEST(ScanOption, ANewWordInTheSameEntryIsScannedFromItsStart) {
    for (bool same_text : {false, true}) {
        restart_scanner();
        char* argument = nullptr;
        words w("-vx b");
        std::string replacement = same_text ? "-vx" : "-w";
        EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "vwx", &argument), 'v');
        w.pointers[1] = &replacement[0];
        EXPECT_EQ(option_index, 1);
        EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "vwx", &argument), same_text ? 'v' : 'w');
        if (same_text) EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "vwx", &argument), 'x');
        EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "vwx", &argument), OPT_WORD);
        EXPECT_EQ(option_index, 2);
    }
}

// Setting option_index to 0 rescans the same words from their start, even
// from inside a word.
TEST(ScanOption, ZeroRescansTheSameWords) {
    restart_scanner();
    words w("-vv");
    char* argument = nullptr;
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), 'v');
    option_index = 0;
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), 'v');
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), 'v');
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), OPT_END);
}

TEST(ScanOption, SwitchCharactersCanBeSet) {
    // With '-' alone, as the Linux tool sets them, a word beginning with '/'
    // is positional, and '/' after '-' is a letter like any other.
    option_switches = "-";
    struct switch_case {
        const char* line;
        std::vector<int16_t> results;
    };
    for (const switch_case& c : {switch_case{"/m", {OPT_WORD}}, switch_case{"-m /w", {'m', OPT_WORD}},
                                 switch_case{"-/", {'/', OPT_END}}, switch_case{"--m", {OPT_ERROR}}}) {
        restart_scanner();
        words w(c.line);
        std::vector<int16_t> got;
        char* argument = nullptr;
        for (int16_t r = 0; got.size() < c.results.size();) {
            r = scan_option(w.count(), w.pointers.data(), "mw/", &argument);
            got.push_back(r);
        }
        EXPECT_EQ(got, c.results) << c.line;
    }
    option_switches = "+";
    restart_scanner();
    words plus("+m -m");
    char* argument = nullptr;
    EXPECT_EQ(scan_option(plus.count(), plus.pointers.data(), "m", &argument), 'm');
    EXPECT_EQ(scan_option(plus.count(), plus.pointers.data(), "m", &argument), OPT_WORD);
    option_switches = "-/";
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

// A letter of 0x80 and above would come back as a negative number, and
// 0xFF, 0xFE and 0xFD as OPT_END, OPT_WORD and OPT_ERROR: such a letter is
// refused, even where the letters list it.
TEST(ScanOption, LettersFrom0x80AreRefused) {
    for (const char* letter : {"\xE9", "\xFF", "\xFE", "\xFD", "\x80"}) {
        restart_scanner();
        char p1[] = "-?v";
        p1[1] = letter[0];
        char* w[] = {nullptr, p1, nullptr};
        char* argument = nullptr;
        std::string letters = std::string(letter) + "v";
        EXPECT_EQ(scan_option(2, w, letters.c_str(), &argument), OPT_ERROR) << int(static_cast<unsigned char>(letter[0]));
        EXPECT_EQ(scan_option(2, w, letters.c_str(), &argument), 'v') << "the scan goes on after it";
    }
}

// The count bounds the words, whatever stands past it: a real word after the
// last counted one is never read.
TEST(ScanOption, NoWordPastTheCountIsRead) {
    restart_scanner();
    char prog[] = "prog", v[] = "-v", x[] = "-x";
    char* w[] = {prog, v, x, nullptr};
    char* argument = nullptr;
    EXPECT_EQ(scan_option(2, w, "v", &argument), 'v');
    EXPECT_EQ(scan_option(2, w, "v", &argument), OPT_END) << "-x stands past the count";
    EXPECT_EQ(option_index, 3);
}

// A missing argument of the last option, skipped as the header's loop does:
// the scan ends, and the index after OPT_END is word_count + 1.
TEST(ScanOption, ASkipAfterAMissingLastArgumentStepsOnce) {
    restart_scanner();
    char prog[] = "prog", v[] = "-v", o[] = "-o";
    char* w[] = {prog, v, o, nullptr};
    char* argument = nullptr;
    EXPECT_EQ(scan_option(3, w, "vo:", &argument), 'v');
    EXPECT_EQ(scan_option(3, w, "vo:", &argument), OPT_ERROR);
    EXPECT_STREQ(option_error_text(), "option -o needs an argument");
    skip_option_error();
    EXPECT_EQ(scan_option(3, w, "vo:", &argument), OPT_END);
    EXPECT_EQ(option_index, 4);
}

// The texts no other test asks for: none after a skip, and the 0x80 letter
// at the boundary of those refused.
TEST(ScanOption, TheRestOfTheTexts) {
    restart_scanner();
    words w("-\x80 -\x7f");
    char* argument = nullptr;
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), OPT_ERROR);
    EXPECT_STREQ(option_error_text(), "option -\\x80: letters of 0x80 and above are never option letters");
    skip_option_error();
    EXPECT_STREQ(option_error_text(), "no error");
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), OPT_ERROR);
    EXPECT_STREQ(option_error_text(), "unknown option -\\x7f");
}

TEST(ScanOption, IndexStopsRisingAtItsTop) {
    restart_scanner();
    option_index = INT16_MAX - 1;
    char* argument = nullptr;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scan_option(2, nullptr, "v", &argument), OPT_END);
    EXPECT_EQ(option_index, INT16_MAX);
}

}  // namespace
