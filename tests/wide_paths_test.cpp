// The reader's and the writer's wide paths (the Ctrl-Z search and the
// split, whole 64-byte blocks at a time where the processor has byte
// vectors) against the plain reading of the rules: generated lists whose
// names, separators, lone carriage returns and Ctrl-Zs fall at every place
// in and across the wide blocks and the list's blocks, read and written by
// the driver through blocks large enough for the wide paths and small
// enough that their edges keep coming.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../options/options.h"
#include "../tool/file_list.h"
#include "../tool/response.h"
#include "../tool/tarnwick.h"
#include "fake_platform.h"
#include "reference_split.h"

namespace {

// A list of about `length` bytes: mostly names of 1 to 40 bytes (a few of
// 100 to 300) between CR LF, LF, spaces, tabs and zero bytes; now and then a
// lone carriage return, inside a name or beside a separator, and, where
// `ctrl_z`, one Ctrl-Z somewhere.
std::string generated_list(std::mt19937& random, size_t length, bool ctrl_z) {
    auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    // Entry 4 stands for a zero byte.
    static const char* const separators[] = {"\r\n", "\n", " ", "\t", "", "\r\n\r\n", " \r\n", "\f"};
    std::string text;
    while (text.size() < length) {
        size_t name = pick(20) == 0 ? 100 + pick(200) : 1 + pick(40);
        for (size_t i = 0; i < name; ++i) text += static_cast<char>(pick(8) == 0 ? 0x80 + pick(0x80) : 'a' + pick(26));
        if (pick(30) == 0) text += '\r';
        unsigned s = pick(sizeof separators / sizeof separators[0]);
        if (s == 4)
            text += '\0';
        else
            text += separators[s];
        if (pick(40) == 0) text.insert(text.size() - 1, "\r");
    }
    if (ctrl_z) text.insert(pick(static_cast<unsigned>(text.size())), "\x1a");
    return text;
}

struct buffers {
    uint32_t list_size, out_size;
};

// Runs the tool on `bytes` as the file list in `style` (the default one
// unless given), through blocks of exactly the sizes given (so that the
// sanitizers see a byte read or written past them, the list's block with
// only its slack after it), and checks the response against the plain
// rules; on a console with room for every line, each line goes out by
// itself.
void read_and_write(const std::string& bytes, buffers b, bool console, const std::string& where,
                    response_style style = response_style{false, false}) {
    std::vector<std::string> want = reference_split(bytes);
    std::vector<char> out_block(b.out_size), list_block(b.list_size + LIST_SLACK), err_block(256);
    fake::reset();
    fake::out_is_console = console;
    fake::add_file("objs.lst", bytes);
    std::string texts[] = {"tarnwick", "-m", "-w", "objs.lst"};
    std::vector<char*> words = {&texts[0][0]};
    if (style.microsoft_style) words.push_back(&texts[1][0]);
    if (style.watcom_style) words.push_back(&texts[2][0]);
    words.push_back(&texts[3][0]);
    words.push_back(nullptr);
    option_index = 0;
    tarnwick_start_facts buffers{list_block.data(), b.list_size, out_block.data(), b.out_size, err_block.data(), 256, true, tarnwick_long_option, false};
    int status = tarnwick_main(static_cast<int16_t>(words.size() - 1), words.data(), buffers);
    if (want.empty()) {
        ASSERT_EQ(fake::out, "No names in the file: objs.lst\r\n") << where;
        return;
    }
    ASSERT_EQ(status, 0) << where;
    ASSERT_EQ(fake::out, reference_response(want, style.microsoft_style, style.watcom_style))
        << where << ", reading " << b.list_size << ", writing " << b.out_size << ", -m " << style.microsoft_style
        << ", -w " << style.watcom_style;
    // The Microsoft style's closing line goes with the last name's line end.
    if (console && b.out_size == 4096) EXPECT_GE(fake::out_writes, want.size()) << where;
}

TEST(WidePaths, ReadAndWriteAsThePlainRulesSay) {
    const buffers sizes[] = {{129, 64}, {1000, 300}, {4096, 4096}, {5000, 97}};
    std::mt19937 random(20261231);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = generated_list(random, 200 + random() % 4000, round % 5 == 4);
        // Each style in turn: the wide path builds every one's line ends.
        response_style style{(round / 4) % 2 == 1, (round / 8) % 2 == 1};
        for (bool console : {false, true})
            read_and_write(bytes, sizes[round % 4], console, "round " + std::to_string(round), style);
    }
}

// A name as long as a block, or several, or just past one, at every offset
// in the first block.
TEST(WidePaths, NamesOfBlockLengthsAtEveryOffset) {
    for (size_t offset = 0; offset < 64; ++offset)
        for (size_t length : {31, 32, 33, 63, 64, 65, 127, 128, 129, 1000}) {
            std::string bytes = std::string(offset, ' ') + std::string(length, 'n') + "\r\nb.obj\r\n" + std::string(200, 'c');
            read_and_write(bytes, buffers{4096, 4096}, false,
                           std::to_string(offset) + " spaces, a name of " + std::to_string(length));
        }
}

// Carriage returns inside a name join its bytes: a run of them that ends in
// a name byte, at every place around a block's edge, keeps the name whole
// (a run that crossed the edge once split it in the wide path).
TEST(WidePaths, RunsOfCarriageReturnsAcrossBlockEdges) {
    for (size_t offset = 40; offset < 140; ++offset)
        for (size_t run : {1, 2, 3, 12})
            for (const char* after : {"y", " ", "\n"}) {
                std::string bytes = std::string(offset, 'x') + std::string(run, '\r') + after + "yy\r\nb.obj\r\n" +
                                    std::string(200, 'c');
                read_and_write(bytes, buffers{4096, 4096}, false,
                               std::to_string(offset) + " bytes, " + std::to_string(run) + " carriage returns, then " +
                                   testing::PrintToString(std::string(after)));
            }
}

}  // namespace
