// The file list reader over in-memory files whose bytes arrive in reads of
// seven (and of three, and of one), read into blocks as small as three
// bytes, so runs of names, line ends and byte-order marks cross the edges of
// reads and of blocks; the names are its pieces' text split by the plain
// rules (reference_split.h), so these cases hold the reader to the text it
// hands out, and the writer's tests hold the split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tool/file_list.h"
#include "case_name.h"
#include "fake_platform.h"
#include "list_pieces.h"
#include "reference_split.h"

namespace {

using names = std::vector<std::string>;

struct read_outcome {
    list_status status;
    names got;
};

read_result read_small(const char* path, uint32_t block_size = fake::SMALL_READ_BLOCK) {
    read_result r = read_pieces(path, block_size);
    EXPECT_EQ(fake::open_handles(), 0) << "the file list was left open";
    EXPECT_EQ(fake::out + fake::err, "") << "the reader printed something";
    return r;
}

read_outcome read_list(const std::string& bytes, uint32_t block_size = fake::SMALL_READ_BLOCK) {
    fake::reset();
    fake::add_file("objs.lst", bytes);
    read_result r = read_small("objs.lst", block_size);
    return {r.status, r.status == LIST_END ? reference_names(r.text) : names{}};
}

struct text_case {
    const char* what;
    std::string bytes;
    names want;
};

class TextRules : public testing::TestWithParam<text_case> {};

TEST_P(TextRules, GiveTheseNames) {
    for (uint32_t block_size : {3u, 7u, 4096u}) {
        SCOPED_TRACE("blocks of " + std::to_string(block_size));
        read_outcome r = read_list(GetParam().bytes, block_size);
        EXPECT_EQ(r.status, LIST_END);
        EXPECT_EQ(r.got, GetParam().want);
    }
}

const names abcd = {"a.obj", "b.obj", "c.obj", "d.obj"};
const std::string name79(79, 'n'), name1000 = std::string(500, 'x') + std::string(500, 'y');

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRules,
    testing::Values(
        text_case{"empty", "", {}},
        text_case{"white space only", " \t\r\n\v\f\r\n  \n", {}},
        text_case{"Ctrl-Z first", "\x1a" "a.obj\r\n", {}},
        text_case{"lines", "a.obj   b.obj\r\n    c.obj\r\n\r\nd.obj", abcd},
        text_case{"tabs, form and vertical feeds", "a.obj\tb.obj\fc.obj\vd.obj\t", abcd},
        text_case{"carriage return joins", "ab\rcd\n", {"abcd"}},
        text_case{"carriage returns anywhere", "\r\ra.\r\robj\r\r \r", {"a.obj"}},
        text_case{"Ctrl-Z ends the text", "a.obj\x1a" "b.obj", {"a.obj"}},
        text_case{"Ctrl-Z after white space", "a.obj\r\n\x1a\r\nb.obj", {"a.obj"}},
        text_case{"zero byte separates", std::string("a.obj\0b.obj", 11), {"a.obj", "b.obj"}},
        text_case{"79 bytes", name79 + "\r\n", {name79}},
        text_case{"longer names whole", name1000 + " " + name79, {name1000, name79}},
        text_case{"high bytes and case", "\x80\xFFMix.OBJ \xE9t\xE9.obj", {"\x80\xFFMix.OBJ", "\xE9t\xE9.obj"}},
        text_case{"quotes are name bytes", "\"a b\" ;c #d", {"\"a", "b\"", ";c", "#d"}},
        text_case{"repeats kept in order", "b a b", {"b", "a", "b"}},
        text_case{"other control bytes are name bytes", "a\x01\x1b" "b \x7f", {"a\x01\x1b" "b", "\x7f"}},
        // A UTF-8 byte-order mark: skipped at the very start only, and only
        // its three bytes.
        text_case{"byte-order mark", "\xEF\xBB\xBF" "a.obj\r\nb.obj", {"a.obj", "b.obj"}},
        text_case{"byte-order mark alone", "\xEF\xBB\xBF", {}},
        text_case{"byte-order mark then white space", "\xEF\xBB\xBF \r\na", {"a"}},
        text_case{"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", {"\xEF\xBB\xBF" "a"}},
        text_case{"byte-order mark after white space", " \xEF\xBB\xBF" "a", {"\xEF\xBB\xBF" "a"}},
        text_case{"byte-order mark on a later name", "a \xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
        text_case{"two bytes of a mark", "\xEF\xBB" "a", {"\xEF\xBB" "a"}},
        text_case{"two bytes of a mark alone", "\xEF\xBB", {"\xEF\xBB"}},
        // After a UTF-8 mark, FF FE and FE FF are name bytes like any other.
        text_case{"UTF-16 mark after a UTF-8 one", "\xEF\xBB\xBF\xFF\xFE" "ab", {"\xFF\xFE" "ab"}},
        text_case{"big-endian UTF-16 mark after a UTF-8 one", "\xEF\xBB\xBF\xFE\xFF", {"\xFE\xFF"}}),
    case_name());

// The mark test looks at the bytes in hand and no further.
TEST(ByteOrderMark, TellsWhatTheFirstBytesAre) {
    struct mark_case {
        std::string bytes;
        int16_t want;
    };
    for (const mark_case& c : {mark_case{"", 0}, mark_case{"a", 0}, mark_case{"\xFF", 0}, mark_case{"\xFF\xFE", MARK_UTF16},
                               mark_case{"\xFE\xFF" "a", MARK_UTF16}, mark_case{"\xFF\xFF", 0}, mark_case{"\xFE\xFE", 0},
                               mark_case{"\xEF\xBB", 0}, mark_case{"\xEF\xBB\xBF", 3}, mark_case{"\xEF\xBB\xBF\xFF\xFE", 3},
                               mark_case{"\xEF\xBB\xBE", 0}}) {
        // Exactly the bytes, in memory of their own: a byte read past them
        // is one the sanitizers see.
        std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(byte_order_mark(bytes.data(), static_cast<uint32_t>(bytes.size())), c.want) << testing::PrintToString(c.bytes);
    }
}

// Whatever the block held before (FF FE here), a list of a UTF-8 mark
// alone holds no names: the mark test once looked past the three bytes
// read.
TEST(ReadFileList, AMarkAloneIsNoUtf16WhateverTheBlockHeld) {
    for (size_t piece : {1u, 3u, 7u}) {
        fake::reset();
        fake::read_piece = piece;
        fake::add_file("objs.lst", "\xEF\xBB\xBF");
        read_result r = read_small("objs.lst", 3);
        EXPECT_EQ(r.status, LIST_END);
        EXPECT_EQ(r.text, "");
    }
}

TEST(ReadFileList, ByteOrderMarkReadOneByteAtATime) {
    // A pipe may hand the first bytes over one by one.
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF" "a.obj b"), std::string("\xEF\xBB" "a b")}) {
        for (size_t no_size : {fake::NEVER, fake::NO_SIZE}) {
            fake::reset();
            fake::read_piece = 1;
            fake::add_file("objs.lst", bytes, fake::NEVER, no_size);
            read_result r = read_small("objs.lst");
            EXPECT_EQ(r.status, LIST_END);
            EXPECT_EQ(reference_names(r.text), bytes[2] == '\xBF' ? (names{"a.obj", "b"}) : (names{"\xEF\xBB" "a", "b"}));
        }
    }
}

// The list goes through the block a piece at a time, however long it is
// and however long its names: a block of 7 bytes takes names of 5,000.
TEST(ReadFileList, ALongListAndLongNamesPassThroughASmallBlock) {
    for (int total : {200, 201, 5000}) {
        std::string bytes;
        names want;
        for (int i = 0; i < total; ++i) {
            want.push_back("m" + std::to_string(i) + ".obj");
            bytes += want.back() + "\r\n";
        }
        want.push_back(std::string(5000, 'n'));
        bytes += want.back() + std::string(20000, ' ');
        read_outcome r = read_list(bytes);
        EXPECT_EQ(r.status, LIST_END);
        EXPECT_EQ(r.got, want);
    }
}

// Only a list with no size whose read gave less than it asked for may make
// the next read wait: that is when the driver sends the lines so far.
TEST(ReadFileList, SaysWhenTheNextReadMayWait) {
    struct drain_case {
        const char* what;
        size_t size, piece;
        bool drained;
    };
    for (const drain_case& c : {drain_case{"a pipe, short reads", fake::NO_SIZE, 5, true},
                                drain_case{"a pipe, full reads", fake::NO_SIZE, fake::NEVER, false},
                                drain_case{"a file, short reads", fake::NEVER, 5, false}}) {
        SCOPED_TRACE(c.what);
        fake::reset();
        fake::read_piece = c.piece;
        fake::add_file("objs.lst", std::string(100, 'a'), fake::NEVER, c.size);
        std::vector<char> block(64 + LIST_SLACK);
        file_list list;
        ASSERT_EQ(list_open(&list, "objs.lst", block.data(), 64), LIST_TEXT);
        text_piece piece;
        ASSERT_EQ(list_next(&list, &piece), LIST_TEXT);
        EXPECT_EQ(list.drained, c.drained);
        list_close(&list);
    }
}

// A plain file whose reads end before its size says (DOS does this where a
// cluster chain is cut short) was not read whole; one that grew after it
// was opened (the response appended to the list itself) is read up to its
// size at open and no further.
TEST(ReadFileList, ReadsKeepToTheFilesSizeAtOpen) {
    struct short_case {
        const char* what;
        std::string bytes;
        size_t size;
        list_status want;
        names got;
    };
    for (const short_case& c : {short_case{"cut short", "a.obj b.obj", 4500, LIST_NOT_READ, {}},
                                short_case{"one byte short", "a.obj b.obj", 12, LIST_NOT_READ, {}},
                                short_case{"the whole size", "a.obj b.obj", 11, LIST_END, {"a.obj", "b.obj"}},
                                short_case{"grown while read", "a.obj b.obj", 5, LIST_END, {"a.obj"}},
                                short_case{"grown by a name's part", "a.obj b.obj", 8, LIST_END, {"a.obj", "b."}},
                                short_case{"a size of 0, as Linux says of /proc files", "a.obj b.obj", 0, LIST_END, {"a.obj", "b.obj"}},
                                short_case{"Ctrl-Z before the cut", "a.obj\x1a", 4500, LIST_END, {"a.obj"}}}) {
        SCOPED_TRACE(c.what);
        fake::reset();
        fake::add_file("objs.lst", c.bytes, fake::NEVER, c.size);
        read_result r = read_small("objs.lst");
        EXPECT_EQ(r.status, c.want);
        if (c.want == LIST_END) EXPECT_EQ(reference_names(r.text), c.got);
    }
}

struct failure_case {
    const char* what;
    bool exists;
    size_t fail_after;
    uint32_t block_size;
    list_status want;
};

class Failures : public testing::TestWithParam<failure_case> {};

TEST_P(Failures, AreReportedAndTheFileIsClosed) {
    const failure_case& c = GetParam();
    fake::reset();
    if (c.exists) fake::add_file("my.lst", "a.obj b.obj c.obj d.obj", c.fail_after);
    EXPECT_EQ(read_small("my.lst", c.block_size).status, c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    testing::Values(failure_case{"missing", false, fake::NEVER, 7, LIST_NOT_OPENED},
                    failure_case{"read fails at once", true, 0, 7, LIST_NOT_READ},
                    failure_case{"read fails inside a name", true, 9, 7, LIST_NOT_READ},
                    failure_case{"read fails in a later block", true, 20, 7, LIST_NOT_READ},
                    failure_case{"no room for a mark", true, fake::NEVER, LIST_MIN_BLOCK - 1, LIST_NO_MEMORY},
                    failure_case{"room for a mark", true, fake::NEVER, LIST_MIN_BLOCK, LIST_END}),
    case_name());

}  // namespace
