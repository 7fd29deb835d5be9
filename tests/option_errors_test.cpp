// Going on after an error, getopt-style, and what the error texts say: the
// switch character as typed, bytes that are not printable ASCII, refused
// letters, and the call that meets a word's end after an error.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "../options/options.h"
#include "words.h"

namespace {

// The documented getopt-style loop over `line` with the letters "vo:", on
// the default state or on one of the caller's own: what it handed out and
// reported, in order, then where the positional words begin.
std::vector<std::string> getopt_loop(const std::string& line, bool own_state) {
    restart_scanner();
    option_state state{};
    words w(line);
    std::vector<std::string> events;
    char* argument = nullptr;
    int16_t c;
    for (int calls = 0;; ++calls) {
        if (calls == 50) {
            events.push_back("(still looping)");
            break;
        }
        c = own_state ? scan_option(&state, w.count(), w.pointers.data(), "vo:", &argument)
                      : scan_option(w.count(), w.pointers.data(), "vo:", &argument);
        if (c == OPT_END || c == OPT_WORD) break;
        if (c == OPT_ERROR) {
            events.push_back(std::string("error: ") + (own_state ? option_error_text(&state) : option_error_text()));
            if (own_state)
                skip_option_error(&state);
            else
                skip_option_error();
            continue;
        }
        events.push_back(std::string(1, static_cast<char>(c)) + (argument != nullptr ? std::string(" ") + argument : ""));
    }
    int16_t index = own_state ? state.index : option_index;
    events.push_back(c == OPT_WORD ? "words from " + std::to_string(index) : "no words");
    return events;
}

struct loop_case {
    const char* line;
    std::vector<std::string> events;
};

class GetoptLoop : public testing::TestWithParam<bool> {};

TEST_P(GetoptLoop, ReportsEachErrorOnceAndHandsOutEachLetterOnce) {
    for (const loop_case& c : {
             loop_case{"-vx -v", {"v", "error: unknown option -x", "v", "no words"}},
             loop_case{"-xv", {"error: unknown option -x", "v", "no words"}},
             loop_case{"--v -v", {"error: malformed option word: --v", "v", "no words"}},
             loop_case{"- -v", {"error: malformed option word: -", "v", "no words"}},
             loop_case{"-o", {"error: option -o needs an argument", "no words"}},
             loop_case{"-xx -yv -oout a.txt", {"error: unknown option -x", "error: unknown option -x",
                                               "error: unknown option -y", "v", "o out", "words from 4"}},
             loop_case{"-v a.txt -x", {"v", "words from 2"}},
         }) {
        EXPECT_EQ(getopt_loop(c.line, GetParam()), c.events) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(States, GetoptLoop, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "own" : "default"; });

TEST(SkipOptionError, MovesNothingWithoutAnErrorOrTwice) {
    restart_scanner();
    words w("-xv -v");
    char* argument = nullptr;
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), OPT_ERROR);
    skip_option_error();
    skip_option_error();
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), 'v') << "a second skip moved on";
    skip_option_error();
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), 'v') << "a skip after a letter moved on";
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), OPT_END);
    skip_option_error_state(nullptr);
}

// A skip moves only past the scanner's own last error: after a conversion
// failure, whose word the scanner has passed already, it moves nothing, so
// the loop of the header's example loses no option.
TEST(SkipOptionError, MovesNothingAfterAConversionFailure) {
    restart_scanner();
    words w("-l abc -a -b f");
    int16_t level = 0;
    const option_spec row = option_value('l', &level, "level");
    char* argument = nullptr;
    std::string seen;
    for (int16_t c; (c = scan_option(w.count(), w.pointers.data(), "l:ab", &argument)) != OPT_END && c != OPT_WORD;) {
        if (c == 'l' && convert_option_value(&row, argument) == OPT_ERROR) c = OPT_ERROR;
        if (c == OPT_ERROR) {
            seen += std::string("[") + option_error_text() + "]";
            skip_option_error();
            continue;
        }
        seen += static_cast<char>(c);
    }
    EXPECT_EQ(seen, "[option -l: not a number: abc]ab");
    EXPECT_EQ(option_index, 5);
}

// The same through the table parser: a skip after its conversion failure,
// and a second call, go on with the next option.
TEST(SkipOptionError, TheTableParserGoesOnAfterAConversionFailure) {
    restart_scanner();
    words w("-l abc -a -b f");
    int16_t level = 0, a = 0, b = 0;
    const option_spec table[] = {option_value('l', &level, "level"), option_flag('a', &a, "a"), option_flag('b', &b, "b")};
    EXPECT_EQ(parse_option_table(w.count(), w.pointers.data(), 3, table, nullptr), OPT_ERROR);
    EXPECT_STREQ(option_error_text(), "option -l: not a number: abc");
    skip_option_error();
    EXPECT_EQ(parse_option_table(w.count(), w.pointers.data(), 3, table, [](char*, int16_t) -> int16_t { return OPT_END; }),
              OPT_END);
    EXPECT_EQ(a, 1) << "-a was lost";
    EXPECT_EQ(b, 1);
}

// Called again without a skip, the scan behaves as before: the call after a
// refused last letter meets the word's end, and says so.
TEST(OptionErrorText, TheWordsEndAfterAnErrorSaysWhatItIs) {
    restart_scanner();
    words w("-vx");
    char* argument = nullptr;
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), 'v');
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), OPT_ERROR);
    EXPECT_EQ(scan_option(w.count(), w.pointers.data(), "v", &argument), OPT_ERROR);
    EXPECT_STREQ(option_error_text(), "no letters left in option word -vx (skip the error to go on)");
    EXPECT_EQ(option_index, 1) << "the index stays on the word";
}

// A long word of bytes shown as \xHH, scanned again after each error
// without a skip: every text fits its buffer and is cut once, at its end
// (a second cut once wrote past the buffer).
TEST(OptionErrorText, ALongWordIsCutOnceAndFits) {
    restart_scanner();
    std::string word = "-" + std::string(24, '\xC3');
    words w(word.c_str());
    char* argument = nullptr;
    std::string last;
    for (int call = 0; call < 30 && last.compare(0, 15, "no letters left") != 0; ++call) {
        if (scan_option(w.count(), w.pointers.data(), "v", &argument) != OPT_ERROR) continue;
        last = option_error_text();
        SCOPED_TRACE(call);
        EXPECT_LT(last.size(), 128u);
        EXPECT_EQ(last.find("......"), std::string::npos);
    }
    std::string shown_bytes;
    for (int i = 0; i < 23; ++i) shown_bytes += "\\xc3";
    EXPECT_EQ(last, "no letters left in option word -" + shown_bytes + "...");
}

TEST(OptionErrorText, NamesTheSwitchAsTypedAndShowsOtherBytesInHex) {
    struct text_case {
        const char* switches;
        const char* line;
        const char* letters;
        const char* want;
    };
    for (const text_case& c : {
             text_case{"-/", "/x", "v", "unknown option /x"},
             text_case{"-/", "/vx", "v", "unknown option /x"},
             text_case{"-/", "/o", "o:", "option /o needs an argument"},
             text_case{"-", "-\x01", "v", "unknown option -\\x01"},
             text_case{"-", "-\x7f", "v", "unknown option -\\x7f"},
             text_case{"-", "-\xe9", "\xe9v", "option -\\xe9: letters of 0x80 and above are never option letters"},
             text_case{"-", "-\xc3\xa9", "v", "option -\\xc3: letters of 0x80 and above are never option letters"},
             text_case{"-", "-\x01-", "v", "unknown option -\\x01"},
             text_case{"-", "--\x01", "v", "malformed option word: --\\x01"},
         }) {
        SCOPED_TRACE(c.line);
        restart_scanner();
        option_switches = c.switches;
        words w(c.line);
        char* argument = nullptr;
        int16_t result = 0;
        for (int calls = 0; calls < 4 && result != OPT_ERROR; ++calls)
            result = scan_option(w.count(), w.pointers.data(), c.letters, &argument);
        EXPECT_EQ(result, OPT_ERROR);
        EXPECT_STREQ(option_error_text(), c.want);
    }
    option_switches = "-/";
}

// A value that does not convert names its option with the switch as typed;
// a conversion of its own has no word, and says '-'.
TEST(OptionErrorText, ConversionsNameTheSwitchAsTyped) {
    int16_t n = 0;
    const option_spec rows[] = {option_value('n', &n, "count")};
    for (const char* line : {"/n x", "/nx", "-n 99999"}) {
        restart_scanner();
        words w(line);
        EXPECT_EQ(parse_option_table(w.count(), w.pointers.data(), 1, rows, nullptr), OPT_ERROR);
        std::string want = line[0] == '-' ? "option -n: out of range: 99999" : "option /n: not a number: x";
        EXPECT_EQ(option_error_text(), want) << line;
    }
    char text[] = "y";
    EXPECT_EQ(convert_option_value(&rows[0], text), OPT_ERROR);
    EXPECT_STREQ(option_error_text(), "option -n: not a number: y");
}

// Conversions on states of their own note their errors there: two threads
// at once never write the default note (nor each other's).
TEST(ConvertOptionValue, OnAStateOfItsOwn) {
    restart_scanner();
    char ok[] = "5", zz[] = "zz";
    int16_t n = 0;
    const option_spec row = option_value('n', &n, "count");
    EXPECT_EQ(convert_option_value(&row, ok), OPT_END);
    EXPECT_EQ(convert_option_value(&row, zz), OPT_ERROR);
    auto convert_many = [](char letter, std::string* last) {
        int16_t target = 0;
        const option_spec own = option_value(letter, &target, "");
        option_state state{};
        char bad[] = "no";
        for (int i = 0; i < 2000; ++i) {
            if (convert_option_value(&state, &own, bad) != OPT_ERROR) return;
            *last = option_error_text(&state);
        }
    };
    std::string first, second;
    std::thread a(convert_many, 'a', &first), b(convert_many, 'b', &second);
    a.join();
    b.join();
    EXPECT_EQ(first, "option -a: not a number: no");
    EXPECT_EQ(second, "option -b: not a number: no");
    EXPECT_STREQ(option_error_text(), "option -n: not a number: zz") << "the default note was written";
    EXPECT_EQ(convert_option_value_state(nullptr, &row, ok), OPT_ERROR);
    EXPECT_EQ(n, 5);
}

// A failed parse keeps what its text needs: a caller may free its words
// (here scribbled over first, so that a text read from them shows in any
// build; the sanitizer build sees the read of freed memory itself) before
// it asks for the text, on the default state and on one of its own. The
// text asked for while the words were there is the one to match.
TEST(OptionErrorText, OutlivesTheWordsItIsAbout) {
    int16_t level = 0;
    bool verbose = false;
    const option_spec table[] = {option_flag('v', &verbose, "verbose"), option_value('l', &level, "level")};
    const std::string long_word = "--" + std::string(100, 'z');
    for (const std::string& line : {std::string("-x"), std::string("/l abc"), std::string("-l 99999"), std::string("--v"),
                                    std::string("-l"), long_word, "-l " + std::string(100, '7')}) {
        for (bool own_state : {false, true}) {
            SCOPED_TRACE(line + (own_state ? ", a state of its own" : ""));
            restart_scanner();
            option_state state{};
            auto* w = new words(line);
            int16_t result = own_state ? parse_option_table(&state, w->count(), w->pointers.data(), 2, table, nullptr)
                                       : parse_option_table(w->count(), w->pointers.data(), 2, table, nullptr);
            ASSERT_EQ(result, OPT_ERROR);
            std::string before = own_state ? option_error_text(&state) : option_error_text();
            for (std::string& t : w->texts) t.assign(t.size(), '#');
            delete w;
            std::string after = own_state ? option_error_text(&state) : option_error_text();
            EXPECT_EQ(after, before);
            EXPECT_EQ(after.find('#'), std::string::npos) << after;
        }
    }
}

}  // namespace
