// The file list reader over in-memory files whose bytes arrive in reads of
// seven (and of three, and of one), so runs of names, line ends and
// byte-order marks cross their edges; the names are its text split by the
// plain rules (names_of.h), so these cases hold the reader to the text it
// leaves, and the writer's tests hold the split.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "../tool/file_list.h"
#include "case_name.h"
#include "fake_platform.h"
#include "names_of.h"
#include "reference_split.h"

namespace {

using names = std::vector<std::string>;

struct read_outcome {
    list_status status;
    names got;
};

list_status read_small(const char* path, name_text* table, uint32_t read_size = fake::SMALL_READ_BLOCK) {
    list_status status = read_file_list(path, table, read_size);
    EXPECT_EQ(fake::open_handles(), 0) << "the file list was left open";
    EXPECT_EQ(fake::out + fake::err, "") << "the reader printed something";
    return status;
}

read_outcome read_list(const std::string& bytes, uint32_t read_size = fake::SMALL_READ_BLOCK) {
    fake::reset();
    fake::add_file("objs.lst", bytes);
    name_text table{};
    list_status status = read_small("objs.lst", &table, read_size);
    return {status, status == LIST_READ ? names_of(table) : names{}};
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

// Whatever fresh memory held (the in-memory platform fills it with FF FE),
// a list of a UTF-8 mark alone holds no names: the mark test once looked
// past the three bytes read.
TEST(ReadFileList, AMarkAloneIsNoUtf16WhateverMemoryHeld) {
    for (uint32_t read_size : {1u, 3u, 7u}) {
        fake::reset();
        fake::add_file("objs.lst", "\xEF\xBB\xBF");
        name_text table{};
        EXPECT_EQ(read_small("objs.lst", &table, read_size), LIST_READ);
        EXPECT_EQ(table.last_name, nullptr);
    }
}

TEST(ReadFileList, ByteOrderMarkReadOneByteAtATime) {
    // A pipe may hand the first bytes over one by one.
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF" "a.obj b"), std::string("\xEF\xBB" "a b")}) {
        fake::reset();
        fake::read_piece = 1;
        fake::add_file("objs.lst", bytes);
        name_text table{};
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
        EXPECT_EQ(r.got, want);
    }
}

// Where the platform says how much memory is left, names of any lengths
// fit as long as their bytes, plus one each, do: the text is squeezed where
// it does not fit as it came.
TEST(ReadFileList, NamesOfAnyLengthsFitTheMemoryLeft) {
    const uint32_t held = 10000 - NAME_TEXT_SLACK;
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
            name_text table{};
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

// Separators never take room that names need, however long their runs and
// however many passes of squeezing they cross: names that fit alone fit
// among any separators.
TEST(ReadFileList, LongSeparatorRunsTakeNoRoom) {
    const std::string names = "first.obj\r\nsecond.obj";
    for (const std::string& separators : {std::string(20000, ' '), std::string(20000, '\0'), std::string(5000, '\r') + "\n\r\n\r\n"}) {
        for (bool sized : {true, false}) {
            SCOPED_TRACE(testing::PrintToString(separators.substr(0, 4)) + (sized ? ", a file" : ", a pipe"));
            fake::reset();
            // Room for the names, each with one byte after it, and two bytes
            // to spare, after the region's slack.
            fake::memory_room = NAME_TEXT_SLACK + names.size() + 2;
            fake::add_file("objs.lst", names.substr(0, 11) + separators + names.substr(11) + separators, fake::NEVER,
                           sized ? fake::NEVER : fake::NO_SIZE);
            name_text table{};
            ASSERT_EQ(read_small("objs.lst", &table, 64), LIST_READ);
            EXPECT_EQ(names_of(table), (std::vector<std::string>{"first.obj", "second.obj"}));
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
        name_text table{};
        EXPECT_EQ(read_small("objs.lst", &table), c.want);
    }
}

// A list with no size (a pipe) that outgrows the region it began in moves
// to a larger one; where memory runs short it is squeezed instead.
TEST(ReadFileList, AListWithNoSizeGrowsOrIsSqueezed) {
    std::string bytes;
    names want;
    for (int i = 0; i < 250; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%09d", i);
        want.push_back(name);
        bytes += want.back() + (i % 2 == 0 ? "\r\n" : " \t");
    }
    for (size_t room : {fake::NEVER, size_t(3000)}) {
        for (bool ctrl_z_after : {false, true}) {
            SCOPED_TRACE(std::string(room == fake::NEVER ? "memory to grow" : "memory for the squeezed text alone") +
                         (ctrl_z_after ? ", Ctrl-Z and two names after" : ""));
            fake::reset();
            fake::memory_room = room;
            // A Ctrl-Z that comes in the read after a squeeze is found
            // there too: the search goes on from the squeezed text's end.
            std::string after = ctrl_z_after ? "\x1a" "late1.obj late2.obj\r\n" : "";
            fake::add_file("objs.lst", bytes + std::string(room == fake::NEVER ? 100000 : 0, ' ') + after, fake::NEVER,
                           fake::NO_SIZE);
            name_text table{};
            EXPECT_EQ(read_small("objs.lst", &table, 4096), LIST_READ);
            EXPECT_EQ(names_of(table), want);
        }
    }
}

TEST(SqueezeText, KeepsTheNamesInLessRoom) {
    struct squeeze_case {
        std::string text, squeezed;
    };
    for (const squeeze_case& c : {squeeze_case{"a\r\nb\r\n", std::string("a\0b\0", 4)},
                                  squeeze_case{"  a  \t\f\v b", std::string("\0a\0b", 4)},
                                  squeeze_case{"a\rb\r\r c", std::string("ab\0c", 4)},
                                  squeeze_case{std::string("a\0\0b", 4), std::string("a\0b", 3)},
                                  squeeze_case{"", ""}, squeeze_case{"\r\r", ""}}) {
        std::string text = c.text;
        char* end = squeeze_text(&text[0], &text[0] + text.size());
        EXPECT_EQ(std::string(&text[0], end), c.squeezed) << testing::PrintToString(c.text);
        EXPECT_EQ(reference_names(std::string(&text[0], end)), reference_names(c.text));
    }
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
    name_text table{};
    EXPECT_EQ(read_small("my.lst", &table), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    testing::Values(failure_case{"missing", false, fake::NEVER, fake::NEVER, LIST_NOT_OPENED},
                    failure_case{"read fails at once", true, 0, fake::NEVER, LIST_NOT_READ},
                    failure_case{"read fails inside a name", true, 9, fake::NEVER, LIST_NOT_READ},
                    failure_case{"no memory", true, fake::NEVER, NAME_TEXT_SLACK + 10, LIST_NO_MEMORY}),
    case_name());

// Larger regions near the 32-bit limits never wrap: a doubled size once
// wrapped to a block too small for the name it was for. The sizes are
// fixed numbers: twice the bytes used and two more, and never more than
// 2^32 - 1 less the region's slack: 4,294,967,103 with the wide paths' 192
// bytes, 4,294,967,295 with none.
TEST(LargerRegion, NeverWrapsAndSaysWhenThereIsNone) {
    static_assert(NAME_TEXT_SLACK == 192 || NAME_TEXT_SLACK == 0, "the sizes below are for 192 bytes of slack or none");
    struct sizing {
        uint32_t used, want;
    };
    const std::vector<sizing> wide_slack = {{0, 2}, {1000, 2002}, {2147483550u, 4294967102u}, {2147483551u, 4294967103u},
                                            {4294901760u, 4294967103u}, {4294967102u, 4294967103u}, {4294967103u, 0},
                                            {4294967295u, 0}};
    const std::vector<sizing> no_slack = {{0, 2}, {1000, 2002}, {2147483646u, 4294967294u}, {2147483647u, 4294967295u},
                                          {4294901760u, 4294967295u}, {4294967294u, 4294967295u}, {4294967295u, 0}};
    for (const sizing& c : NAME_TEXT_SLACK == 0 ? no_slack : wide_slack) EXPECT_EQ(larger_region(c.used), c.want) << c.used;
}

}  // namespace
