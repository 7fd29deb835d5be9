// The response writer and the driver over the in-memory platform: the
// writer's chunk-at-a-time lines across blocks, and the driver's messages
// and exit statuses, which only it decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../io/text_out.h"
#include "../options/options.h"
#include "../platform/platform.h"
#include "../tool/response.h"
#include "../tool/tarnwick.h"
#include "fake_platform.h"
#include "list_pieces.h"

namespace {

// The names' text, each ended by a line end.
std::string text_of(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& n : names) bytes += n + "\r\n";
    return bytes;
}

TEST(WriteResponse, NamesOfEveryLengthAcrossTheStreamsBlocks) {
    std::vector<std::string> names;
    for (size_t length = 1; length < 150; length += 3) names.emplace_back(length, static_cast<char>('a' + length % 26));
    const std::string text = text_of(names);
    // Each style's line ends, as its manual gives them: after every name
    // but the last, after the last, and the closing line.
    struct style_lines {
        response_style style;
        const char *middle, *last, *closing;
    };
    for (bool console : {false, true}) {
        for (const style_lines& s : {style_lines{{false, false}, " &\r\n", "\r\n", ""},
                                     style_lines{{true, false}, " &\r\n", " &\r\n", ",,\r\n"},
                                     style_lines{{false, true}, "\r\n", "\r\n", ""},
                                     style_lines{{true, true}, "\r\n", " &\r\n", ",,\r\n"}}) {
            fake::reset();
            fake::out_is_console = console;
            text_out out = text_out_on(STDOUT_HANDLE, fake::out_block, fake::SMALL_OUT_BLOCK);
            // In pieces of 7 bytes, and as one piece.
            EXPECT_TRUE(write_pieces(out, text, s.style, console ? 7 : SIZE_MAX));
            EXPECT_TRUE(out_flush(out));
            std::string want;
            for (size_t i = 0; i < names.size(); ++i) want += "-+" + names[i] + (i + 1 < names.size() ? s.middle : s.last);
            want += s.closing;
            EXPECT_EQ(fake::out, want) << "console " << console << ", -m " << s.style.microsoft_style << ", -w "
                                       << s.style.watcom_style;
            if (console) EXPECT_GE(fake::out_writes, names.size()) << "the console gets every line at once";
        }
    }
}

// Standard error's block as small as DOS has it.
constexpr uint32_t ERR_BLOCK = 256;

// Writes `text` (names ended by line feeds) through a stream on a block of
// `size` bytes followed by guard bytes, and checks that the guard bytes
// stay as they were.
void expect_nothing_past_the_block(const std::string& text, uint32_t size, response_style style) {
    fake::reset();
    std::vector<char> memory(size + 64, '\x5A');
    text_out out = text_out_on(STDOUT_HANDLE, memory.data(), size);
    EXPECT_TRUE(write_pieces(out, text, style));
    EXPECT_TRUE(out_flush(out));
    EXPECT_EQ(std::string(memory.begin() + size, memory.end()), std::string(64, '\x5A')) << size;
}

// A name with lone carriage returns: every 64-byte block of it goes the
// byte-at-a-time path.
std::string name_with_lone_returns(size_t length) {
    std::string name(length, 'n');
    for (size_t i = 3; i < name.size(); i += 7) name[i] = '\r';
    return name;
}

// The writer builds its lines in the stream's block: whatever the block's
// size, nothing is written past it. Guard bytes after blocks of 4,097 to
// 4,103 bytes (where a block's room for the wide path runs out in odd
// places) stay as they were, for many one-byte names and for a long name
// with lone carriage returns in it.
TEST(WriteResponse, NothingIsWrittenPastTheBlock) {
    // One-byte names each with one separator, the most output a byte of
    // text makes (3.5 bytes a byte); and a long name with lone carriage
    // returns.
    std::string short_names;
    for (int i = 0; i < 5000; ++i) short_names += "a\n";
    // Names of a whole 64-byte block each, written in the next block
    // with its one-byte names (31 of them, and a separator that starts
    // the next long name on a block's first byte again).
    std::string carried;
    while (carried.size() < 10000) {
        carried += std::string(64, 'c') + "\n";
        for (int j = 0; j < 31; ++j) carried += "a\n";
        carried += "\n";
    }
    for (const std::string& text : {short_names, name_with_lone_returns(3000) + "\n", carried})
        for (uint32_t size = 4097; size <= 4103; ++size)
            for (response_style style : {response_style{false, false}, response_style{true, false}})
                expect_nothing_past_the_block(text, size, style);
}

// The same over a sweep of block sizes, a few hundred bytes to a few
// thousand in steps of 7 (every remainder of the wide block), with names of
// 64 to 127 bytes, each followed by dense one-byte names: wherever the
// block's room runs out against a long name carried and the lines after it.
TEST(WriteResponse, NothingIsWrittenPastBlocksOfAnySize) {
    std::string text;
    for (size_t k = 0; k < WIDE_BLOCK; ++k) {
        text += std::string(WIDE_BLOCK + k, 'c') + "\n";
        for (int j = 0; j < 31; ++j) text += "a\n";
    }
    for (uint32_t size = 300; size <= 3000; size += 7)
        for (response_style style : {response_style{false, false}, response_style{true, false}})
            expect_nothing_past_the_block(text, size, style);
}

// A name with lone carriage returns goes byte by byte, and each time the
// wide path is handed the rest it takes no block: it must then write none
// of the name's bytes, as it asked for no room for them. The block's sizes
// put those hand-overs at each place near the block's end.
TEST(WriteResponse, NothingIsWrittenPastTheBlockWhereTheWidePathTakesNoBlock) {
    for (uint32_t size = 1024; size < 1024 + 64; ++size)
        expect_nothing_past_the_block(name_with_lone_returns(6000) + "\n", size, response_style{false, false});
}

// A text as standard output writes it, each line feed a CR LF.
std::string crlf(const char* text) {
    std::string out;
    for (; *text != '\0'; ++text) out += *text == '\n' ? std::string("\r\n") : std::string(1, *text);
    return out;
}

struct run_result {
    int status;
    std::string out, err;
};

// Runs the driver as the DOS start-up does (standard error in CR LF too),
// or as the Linux one does with `err_crlf` false.
run_result run_tool(std::vector<std::string> texts, bool err_crlf = true, uint32_t list_size = fake::SMALL_READ_BLOCK) {
    texts.insert(texts.begin(), "tarnwick");
    std::vector<char*> words;
    for (std::string& t : texts) words.push_back(&t[0]);
    words.push_back(nullptr);
    option_index = 0;
    static char err_block[ERR_BLOCK];
    std::vector<char> list_block(list_size + LIST_SLACK);
    tarnwick_start_facts buffers{list_block.data(), list_size, fake::out_block, fake::SMALL_OUT_BLOCK, err_block, ERR_BLOCK, err_crlf, tarnwick_long_option, false};
    int status = tarnwick_main(static_cast<int16_t>(texts.size()), words.data(), buffers);
    EXPECT_EQ(fake::open_handles(), 0);
    return {status, fake::out, fake::err};
}

TEST(TarnwickMain, MessagesAndStatuses) {
    struct driver_case {
        const char* what;
        std::vector<std::string> words;
        const char* list;  // null: no file
        size_t fail_after;
        uint32_t list_size;
        std::string out, err;
        int status;
    };
    const std::string none, usage = crlf(tarnwick_usage);
    for (const driver_case& c : {
             driver_case{"response", {"-m", "a.lst"}, "x y", fake::NEVER, fake::SMALL_READ_BLOCK, "-+x &\r\n-+y &\r\n,,\r\n", none, 0},
             driver_case{"usage", {"-x", "a.lst"}, "x", fake::NEVER, fake::SMALL_READ_BLOCK, usage, "Unknown option -x in -x\r\n", 1},
             // The refusal's letter is this run's, not the run's before.
             driver_case{"control letter", {"/\x01", "a.lst"}, "x", fake::NEVER, fake::SMALL_READ_BLOCK, usage, "Unknown option /? in /\x01\r\n", 1},
             driver_case{"version", {"--version"}, nullptr, fake::NEVER, fake::SMALL_READ_BLOCK, "tarnwick " TARNWICK_VERSION "\r\n", none, 0},
             driver_case{"help", {"--help"}, nullptr, fake::NEVER, fake::SMALL_READ_BLOCK, usage, none, 0},
             // A text asked for in an earlier run makes no later refusal a success.
             driver_case{"usage after help", {"-m"}, nullptr, fake::NEVER, fake::SMALL_READ_BLOCK, usage, "No file list named\r\n", 1},
             driver_case{"missing", {"a.lst"}, nullptr, fake::NEVER, fake::SMALL_READ_BLOCK, "Unable to open the file: a.lst\r\n", none, 1},
             driver_case{"read fails", {"a.lst"}, "x y", 2, fake::SMALL_READ_BLOCK, "Unable to read the file: a.lst\r\n", none, 1},
             driver_case{"no memory", {"a.lst"}, "x y", fake::NEVER, LIST_MIN_BLOCK - 1, "Not enough memory to read the file: a.lst\r\n", none, 1},
             driver_case{"no names", {"a.lst"}, " \r\n", fake::NEVER, fake::SMALL_READ_BLOCK, "No names in the file: a.lst\r\n", none, 1},
             driver_case{"UTF-16", {"a.lst"}, "\xff\xfe" "a", fake::NEVER, fake::SMALL_READ_BLOCK,
                         "UTF-16 text, not plain text, in the file: a.lst\r\n", none, 1},
             driver_case{"words after", {"a.lst", "-m", "b"}, "x", fake::NEVER, fake::SMALL_READ_BLOCK, "-+x\r\n",
                         "Ignored after the file list: -m b\r\n", 0},
             driver_case{"an empty word after", {"a.lst", "", "b"}, "x", fake::NEVER, fake::SMALL_READ_BLOCK, "-+x\r\n",
                         "Ignored after the file list: \"\" b\r\n", 0},
         }) {
        SCOPED_TRACE(c.what);
        fake::reset();
        fake::out_is_console = true;  // a message there is seen, and not copied
        if (c.list != nullptr) fake::add_file("a.lst", c.list, c.fail_after);
        run_result r = run_tool(c.words, true, c.list_size);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(TarnwickMain, AFailedWriteEndsWithStatusOneAndAMessage) {
    // No room at all, a little, more; and room for all, with a commit that
    // fails (DOS's buffers written out onto a write-protected disk).
    for (size_t room : {size_t(0), size_t(5), size_t(100), fake::NEVER}) {
        fake::reset();
        std::string list;
        for (int i = 0; i < 50; ++i) list += "module" + std::to_string(i) + ".obj\n";
        fake::add_file("a.lst", list);
        fake::out_room = room;
        fake::out_commit_fails = room == fake::NEVER;
        run_result r = run_tool({"a.lst"});
        EXPECT_EQ(r.status, 1) << room;
        EXPECT_EQ(r.err, "Unable to write the response file\r\n") << room;
    }
}

// A message that stands where the response would have gone, and cannot be
// written there, goes to standard error too: the write failure alone would
// hide why there was no response.
TEST(TarnwickMain, AMessageThatCannotBeWrittenGoesToStandardErrorToo) {
    struct lost_case {
        std::vector<std::string> words;
        bool list;
        std::string err;
    };
    const std::string write_failure = "Unable to write the response file\r\n";
    for (const lost_case& c : {lost_case{{"nosuch.lst"}, false, "Unable to open the file: nosuch.lst\r\n" + write_failure},
                               lost_case{{"a.lst"}, true, "No names in the file: a.lst\r\n" + write_failure},
                               lost_case{{"-x"}, false, "Unknown option -x in -x\r\n" + crlf(tarnwick_usage) + write_failure}}) {
        SCOPED_TRACE(c.words[0]);
        fake::reset();
        if (c.list) fake::add_file("a.lst", " \r\n");
        fake::out_room = 0;
        run_result r = run_tool(c.words);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err) << "the write failure comes last";
    }
}

// A message in place of the response reaches standard error too, in one
// write, where standard output is neither the console nor standard error's
// own file; a text that was asked for (the version) is no failure to copy.
TEST(TarnwickMain, AMessageGoesToStandardErrorWhereNoOneWouldSeeIt) {
    const std::string missing = "Unable to open the file: a.lst\r\n";
    struct copy_case {
        bool console, same_file;
        std::vector<std::string> words;
        std::string err;
    };
    for (const copy_case& c : {copy_case{false, false, {"a.lst"}, missing}, copy_case{true, false, {"a.lst"}, ""},
                               copy_case{false, true, {"a.lst"}, ""}, copy_case{false, false, {"--version"}, ""}}) {
        SCOPED_TRACE(c.words[0] + (c.console ? ", console" : "") + (c.same_file ? ", one file" : ""));
        fake::reset();
        fake::out_is_console = c.console;
        fake::err_is_out = c.same_file;
        run_result r = run_tool(c.words);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(fake::err_writes, c.err.empty() ? 0u : 1u) << "one write a message";
    }
}

TEST(TarnwickMain, StandardErrorTakesTheStartUpsLineEnds) {
    for (bool err_crlf : {true, false}) {
        fake::reset();
        fake::add_file("a.lst", "x\n");
        run_result r = run_tool({"a.lst", "-m"}, err_crlf);
        EXPECT_EQ(r.out, "-+x\r\n") << "the response keeps CR LF";
        EXPECT_EQ(r.err, err_crlf ? "Ignored after the file list: -m\r\n" : "Ignored after the file list: -m\n");
    }
}

// Lines go out as the list is read, so a run can fail after some did. Where
// standard output is a plain file written at its end, it is cut back to
// where the run began: it holds what it held before and the message (none
// for a failed write, whose message goes to standard error). Where it is a
// pipe, the message follows the lines written.
TEST(TarnwickMain, AFailureAfterLinesWereWrittenLeavesAFileAsItWas) {
    std::string list;
    for (int i = 0; i < 60; ++i) list += "module" + std::to_string(i) + ".obj\n";
    const std::string before = "old\r\n", read_failure = "Unable to read the file: a.lst\r\n";
    struct late_case {
        const char* what;
        bool file;
        size_t fail_after, out_room;
        std::string out, err;
    };
    for (const late_case& c : {
             late_case{"read fails, a file", true, 500, fake::NEVER, before + read_failure, read_failure},
             late_case{"read fails, a pipe", false, 500, fake::NEVER, "", read_failure},
             late_case{"write fails, a file", true, fake::NEVER, 300, before, "Unable to write the response file\r\n"},
         }) {
        SCOPED_TRACE(c.what);
        fake::reset();
        fake::add_file("a.lst", list, c.fail_after);
        fake::out = before;
        fake::out_room = c.out_room;
        if (c.file) fake::out_end_place = static_cast<int64_t>(before.size());
        run_result r = run_tool({"a.lst"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.substr(r.err.size() - c.err.size()), c.err);
        if (c.file) {
            EXPECT_EQ(r.out, c.out);
            EXPECT_GE(fake::out_cuts, 1u);
        } else {
            // The lines of the bytes read, the last name cut where the read
            // failed and given no line end, then the message.
            std::string written = before;
            size_t at = 0;
            for (size_t end; (end = list.find('\n', at)) < c.fail_after; at = end + 1)
                written += "-+" + list.substr(at, end - at) + " &\r\n";
            written += "-+" + list.substr(at, c.fail_after - at);
            EXPECT_EQ(r.out, written + read_failure);
            EXPECT_EQ(fake::out_cuts, 0u);
        }
    }
}

// Standard output on the list itself, but not at its end: the lines would
// overwrite names not yet read, so the run is refused before a byte is
// written. At its end (the response appended to the list) it runs.
TEST(TarnwickMain, StandardOutputOnTheListItself) {
    for (int64_t place : {int64_t(-1), int64_t(4)}) {
        SCOPED_TRACE(place);
        fake::reset();
        fake::add_file("a.lst", "x y\n");
        fake::out_path = "a.lst";
        fake::out_is_console = true;
        fake::out_end_place = place;
        if (place >= 0) fake::out = "x y\n";
        run_result r = run_tool({"a.lst"});
        EXPECT_EQ(r.status, place < 0 ? 1 : 0);
        EXPECT_EQ(r.out, place < 0 ? "" : "x y\n-+x &\r\n-+y\r\n");
        EXPECT_EQ(r.err, place < 0 ? "Standard output would overwrite the file: a.lst\r\n" : "");
    }
}

// Where the list comes from a writer that has nothing more yet (a pipe whose
// read gave less than asked), the lines so far go out before the next read,
// though the stream's block has room for them all.
TEST(TarnwickMain, LinesGoOutBeforeAReadThatMayWait) {
    for (size_t size : {fake::NO_SIZE, fake::NEVER}) {
        fake::reset();
        fake::read_piece = 3;
        fake::add_file("a.lst", "aa bb cc dd ee\n", fake::NEVER, size);
        std::vector<std::string> texts = {"tarnwick", "a.lst"};
        char* words[] = {&texts[0][0], &texts[1][0], nullptr};
        option_index = 0;
        static char out_block[4096], err_block[ERR_BLOCK], list_block[64 + LIST_SLACK];
        tarnwick_start_facts buffers{list_block, 64, out_block, sizeof out_block, err_block, ERR_BLOCK, true, tarnwick_long_option, false};
        EXPECT_EQ(tarnwick_main(2, words, buffers), 0);
        EXPECT_EQ(fake::out, "-+aa &\r\n-+bb &\r\n-+cc &\r\n-+dd &\r\n-+ee\r\n");
        if (size == fake::NO_SIZE)
            EXPECT_GE(fake::out_writes, 4u) << "a write at each read that gave less";
        else
            EXPECT_EQ(fake::out_writes, 1u) << "a file's short reads do not wait";
    }
}

}  // namespace
