// The file list reader over in-memory files whose bytes arrive in blocks of
// seven (and of three, the smallest), so runs of names, line ends and
// byte-order marks cross block boundaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tool/file_list.h"
#include "case_name.h"
#include "fake_platform.h"
#include "names_of.h"

namespace {

using names = std::vector<std::string>;

struct read_outcome {
    list_status status;
    names got;
    uintptr_t count;
};

// Reads through a buffer of exactly `read_size` bytes, so that the
// sanitizers see a byte touched past it.
list_status read_small(const char* path, name_table* table, uint32_t read_size = fake::SMALL_READ_BLOCK) {
    std::vector<char> buffer(read_size);
    list_status status = read_file_list(path, table, buffer.data(), read_size);
    EXPECT_EQ(fake::open_handles(), 0) << "the file list was left open";
    EXPECT_EQ(fake::out + fake::err, "") << "the reader printed something";
    return status;
}

read_outcome read_list(const std::string& bytes, uint32_t read_size = fake::SMALL_READ_BLOCK) {
    fake::reset();
    fake::add_file("objs.lst", bytes);
    name_table table{};
    list_status status = read_small("objs.lst", &table, read_size);
    return {status, status == LIST_READ ? names_of(table) : names{}, table.count};
}

struct text_case {
    const char* what;
    std::string bytes;
    names want;
};

class TextRules : public testing::TestWithParam<text_case> {};

TEST_P(TextRules, GiveTheseNames) {
    for (uint32_t read_size : {3u, 7u, 4096u}) {
        SCOPED_TRACE("reads of " + std::to_string(read_size));
        read_outcome r = read_list(GetParam().bytes, read_size);
        EXPECT_EQ(r.status, LIST_READ);
        EXPECT_EQ(r.got, GetParam().want);
        EXPECT_EQ(r.count, GetParam().want.size());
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

// Whatever the bytes left in the buffer, a list of a UTF-8 mark alone
// holds no names: the mark test once looked past the three bytes read.
TEST(ReadFileList, AMarkAloneIsNoUtf16WhateverTheBufferHeld) {
    fake::reset();
    fake::add_file("objs.lst", "\xEF\xBB\xBF");
    std::vector<char> buffer = {'\0', '\0', '\0', '\xFF', '\xFE', '\0', '\0'};
    name_table table{};
    EXPECT_EQ(read_file_list("objs.lst", &table, buffer.data(), static_cast<uint32_t>(buffer.size())), LIST_READ);
    EXPECT_EQ(table.count, 0u);
}

TEST(ReadFileList, ByteOrderMarkReadOneByteAtATime) {
    // A pipe may hand the first bytes over one by one.
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF" "a.obj b"), std::string("\xEF\xBB" "a b")}) {
        fake::reset();
        fake::read_piece = 1;
        fake::add_file("objs.lst", bytes);
        name_table table{};
        EXPECT_EQ(read_small("objs.lst", &table), LIST_READ);
        EXPECT_EQ(names_of(table), bytes[2] == '\xBF' ? (names{"a.obj", "b"}) : (names{"\xEF\xBB" "a", "b"}));
    }
}

TEST(ReadFileList, KeepsEveryNameOfALongList) {
    for (int total : {200, 201, 5000}) {
        std::string bytes;
        names want;
        for (int i = 0; i < total; ++i) {
            want.push_back("m" + std::to_string(i) + ".obj");
            bytes += want.back() + "\r\n";
        }
        read_outcome r = read_list(bytes);
        EXPECT_EQ(r.count, static_cast<uintptr_t>(total));
        EXPECT_EQ(r.got, want);
    }
}

// Where the platform says how much memory is left, names of any lengths
// fit as long as their bytes, plus one each, do: the last block takes all
// that is left, so no name is moved out of a full block and lost there.
TEST(ReadFileList, NamesOfAnyLengthsFitTheMemoryLeft) {
    const uint32_t held = 10000 - sizeof(name_block) - NAME_BLOCK_SLACK;
    for (int names_count : {1, 2, 3, 5, 40}) {
        for (uint32_t bytes_with_zeros : {held - 1, held + 1}) {
            SCOPED_TRACE(std::to_string(names_count) + " names in " + std::to_string(bytes_with_zeros) + " bytes");
            names want;
            std::string list;
            uint32_t left = bytes_with_zeros;
            for (int i = 0; i < names_count; ++i) {
                uint32_t length = i + 1 < names_count ? bytes_with_zeros / names_count - 1 : left - 1;
                want.emplace_back(length, static_cast<char>('a' + i % 26));
                list += want.back() + "\r\n";
                left -= length + 1;
            }
            fake::reset();
            fake::memory_room = 10000;
            fake::add_file("objs.lst", list);
            name_table table{};
            list_status status = read_small("objs.lst", &table, 1024);
            if (bytes_with_zeros < held) {
                ASSERT_EQ(status, LIST_READ);
                EXPECT_EQ(names_of(table), want);
            } else {
                EXPECT_EQ(status, LIST_NO_MEMORY);
            }
        }
    }
}

// A plain file whose reads end before its size says (DOS does this where a
// cluster chain is cut short) was not read whole.
TEST(ReadFileList, ReadsThatEndShortOfTheFilesSizeFail) {
    struct short_case {
        const char* what;
        std::string bytes;
        size_t size;
        list_status want;
    };
    for (const short_case& c : {short_case{"cut short", "a.obj b.obj", 4500, LIST_NOT_READ},
                                short_case{"one byte short", "a.obj b.obj", 12, LIST_NOT_READ},
                                short_case{"the whole size", "a.obj b.obj", 11, LIST_READ},
                                short_case{"grown while read", "a.obj b.obj", 5, LIST_READ},
                                short_case{"a size of 0, as Linux says of /proc files", "a.obj b.obj", 0, LIST_READ},
                                short_case{"Ctrl-Z before the cut", "a.obj\x1a", 4500, LIST_READ}}) {
        SCOPED_TRACE(c.what);
        fake::reset();
        fake::add_file("objs.lst", c.bytes, fake::NEVER, c.size);
        name_table table{};
        EXPECT_EQ(read_small("objs.lst", &table), c.want);
    }
}

TEST(ReadFileList, UsesSmallerBlocksWhenMemoryIsShort) {
    fake::reset();
    fake::memory_room = 4000;
    fake::add_file("objs.lst", name1000 + " " + name1000 + " " + name79);
    name_table table{};
    EXPECT_EQ(read_small("objs.lst", &table), LIST_READ);
    EXPECT_EQ(names_of(table), (names{name1000, name1000, name79}));
}

struct failure_case {
    const char* what;
    bool exists;
    size_t fail_after;
    size_t memory_room;
    list_status want;
};

class Failures : public testing::TestWithParam<failure_case> {};

TEST_P(Failures, AreReportedAndTheFileIsClosed) {
    const failure_case& c = GetParam();
    fake::reset();
    fake::memory_room = c.memory_room;
    if (c.exists) fake::add_file("my.lst", "a.obj b.obj c.obj d.obj", c.fail_after);
    name_table table{};
    EXPECT_EQ(read_small("my.lst", &table), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    testing::Values(failure_case{"missing", false, fake::NEVER, fake::NEVER, LIST_NOT_OPENED},
                    failure_case{"read fails at once", true, 0, fake::NEVER, LIST_NOT_READ},
                    failure_case{"read fails inside a name", true, 9, fake::NEVER, LIST_NOT_READ},
                    failure_case{"no memory", true, fake::NEVER, 30, LIST_NO_MEMORY}),
    case_name());

// Block sizes for unfinished names near the 32-bit limits: a name of more
// than 2^31 bytes once made the doubled size wrap to a block too small for
// it.
TEST(SizeNewBlock, NeverWrapsAndRefusesWhatCannotBeHeld) {
    struct sizing {
        uint32_t unfinished_length, coming;
        bool held;
        uint32_t size_at_least;
    };
    const uint32_t most = UINT32_MAX - sizeof(name_block) - NAME_BLOCK_SLACK;
    for (const sizing& c : {sizing{0, 7, true, BLOCK_REQUEST}, sizing{1000000, 32768, true, 2065538},
                            sizing{0x80000000u, 32768, true, most}, sizing{0xFFFF0000u, 32768, true, most},
                            sizing{most - 2, 1, true, most}, sizing{most - 1, 1, false, 0},
                            sizing{UINT32_MAX, UINT32_MAX, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.unfinished_length) + " + " + std::to_string(c.coming));
        block_request r{};
        ASSERT_EQ(size_new_block(c.unfinished_length, c.coming, &r), c.held);
        if (!c.held) continue;
        EXPECT_EQ(r.need, c.unfinished_length + 2);
        EXPECT_GE(r.size, r.need) << "the block holds the name and one more byte";
        EXPECT_GE(r.size, c.size_at_least);
        EXPECT_LE(r.size, most) << "the request with its header stays a 32-bit size";
    }
}

}  // namespace
