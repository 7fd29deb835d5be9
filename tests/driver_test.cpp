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

namespace {

// A name table whose text holds `names`, each ended by a line end, with the
// region's slack after it.
struct one_text {
    std::string bytes;
    name_text table;
    explicit one_text(const std::vector<std::string>& names) {
        for (const std::string& n : names) bytes += n + "\r\n";
        size_t used = bytes.size(), last = used - names.back().size() - 2;
        bytes += std::string(NAME_TEXT_SLACK, 'x');
        table = name_text{&bytes[0], &bytes[0] + used, &bytes[0] + last, &bytes[0] + last + names.back().size()};
    }
};

TEST(WriteResponse, NamesOfEveryLengthAcrossTheStreamsBlocks) {
    std::vector<std::string> names;
    for (size_t length = 1; length < 150; length += 3) names.emplace_back(length, static_cast<char>('a' + length % 26));
    one_text list(names);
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
            write_response(out, list.table, s.style);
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
    std::string bytes = text + std::string(NAME_TEXT_SLACK, 'x');
    size_t used = text.size(), last = text.find_last_of('\n', used - 2) + 1;
    if (text.find('\n') == used - 1) last = 0;
    name_text table{&bytes[0], &bytes[0] + used, &bytes[0] + last, &bytes[0] + used - 1};
    fake::reset();
    std::vector<char> memory(size + 64, '\x5A');
    text_out out = text_out_on(STDOUT_HANDLE, memory.data(), size);
    write_response(out, table, style);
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

// A name with lone carriage returns goes byte by byte, and each time the
// wide path is handed the rest it takes no block: it must then write none
// of the name's bytes, as it asked for no room for them. The block's sizes
// put those hand-overs at each place near the block's end.
TEST(WriteResponse, NothingIsWrittenPastTheBlockWhereTheWidePathTakesNoBlock) {
    for (uint32_t size = 1024; size < 1024 + 64; ++size)
        expect_nothing_past_the_block(name_with_lone_returns(6000) + "\n", size, response_style{false, false});
}

struct run_result {
    int status;
    std::string out, err;
};

// Runs the driver as the DOS start-up does (standard error in CR LF too),
// or as the Linux one does with `err_crlf` false.
run_result run_tool(std::vector<std::string> texts, bool err_crlf = true) {
    texts.insert(texts.begin(), "tarnwick");
    std::vector<char*> words;
    for (std::string& t : texts) words.push_back(&t[0]);
    words.push_back(nullptr);
    option_index = 0;
    static char err_block[ERR_BLOCK];
    tarnwick_buffers buffers{fake::SMALL_READ_BLOCK, fake::out_block, fake::SMALL_OUT_BLOCK, err_block, ERR_BLOCK, err_crlf, true, false};
    int status = tarnwick_main(static_cast<int16_t>(texts.size()), words.data(), buffers);
    EXPECT_EQ(fake::open_handles(), 0);
    return {status, fake::out, fake::err};
}

TEST(TarnwickMain, MessagesAndStatuses) {
    struct driver_case {
        const char* what;
        std::vector<std::string> words;
        const char* list;  // null: no file
        size_t fail_after, memory_room;
        std::string out, err;
        int status;
    };
    const std::string none;
    for (const driver_case& c : {
             driver_case{"response", {"-m", "a.lst"}, "x y", fake::NEVER, fake::NEVER, "-+x &\r\n-+y &\r\n,,\r\n", none, 0},
             driver_case{"usage", {"-x", "a.lst"}, "x", fake::NEVER, fake::NEVER, "Usage: tarnwick", "Unknown option -x in -x\r\n", 1},
             driver_case{"version", {"--version"}, nullptr, fake::NEVER, fake::NEVER, "tarnwick " TARNWICK_VERSION "\r\n", none, 0},
             driver_case{"missing", {"a.lst"}, nullptr, fake::NEVER, fake::NEVER, "Unable to open the file: a.lst\r\n", none, 1},
             driver_case{"read fails", {"a.lst"}, "x y", 2, fake::NEVER, "Unable to read the file: a.lst\r\n", none, 1},
             driver_case{"no memory", {"a.lst"}, "x y", fake::NEVER, NAME_TEXT_SLACK + 2, "Not enough memory to read the file: a.lst\r\n", none, 1},
             driver_case{"no names", {"a.lst"}, " \r\n", fake::NEVER, fake::NEVER, "No names in the file: a.lst\r\n", none, 1},
             driver_case{"UTF-16", {"a.lst"}, "\xff\xfe" "a", fake::NEVER, fake::NEVER,
                         "UTF-16 text, not plain text, in the file: a.lst\r\n", none, 1},
             driver_case{"words after", {"a.lst", "-m", "b"}, "x", fake::NEVER, fake::NEVER, "-+x\r\n",
                         "Ignored after the file list: -m b\r\n", 0},
             driver_case{"an empty word after", {"a.lst", "", "b"}, "x", fake::NEVER, fake::NEVER, "-+x\r\n",
                         "Ignored after the file list: \"\" b\r\n", 0},
         }) {
        SCOPED_TRACE(c.what);
        fake::reset();
        fake::out_is_console = true;  // a message there is seen, and not copied
        if (c.list != nullptr) fake::add_file("a.lst", c.list, c.fail_after);
        fake::memory_room = c.memory_room;
        run_result r = run_tool(c.words);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(TarnwickMain, AFailedWriteEndsWithStatusOneAndAMessage) {
    for (size_t room : {0, 5, 100}) {
        fake::reset();
        std::string list;
        for (int i = 0; i < 50; ++i) list += "module" + std::to_string(i) + ".obj\n";
        fake::add_file("a.lst", list);
        fake::out_room = room;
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
                               lost_case{{"-x"}, false, "Unknown option -x in -x\r\nUsage: tarnwick [-wms] <filelist>\r\n\r\n"}}) {
        SCOPED_TRACE(c.words[0]);
        fake::reset();
        if (c.list) fake::add_file("a.lst", " \r\n");
        fake::out_room = 0;
        run_result r = run_tool(c.words);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(r.err.substr(r.err.size() - write_failure.size()), write_failure) << "the write failure comes last";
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

}  // namespace
