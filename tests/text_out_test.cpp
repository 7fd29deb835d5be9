// The standard-output text stream and the run's way out, over the in-memory
// platform with an output block of 32 bytes.
#include <gtest/gtest.h>

#include "../io/text_out.h"
#include "../tool/run.h"
#include "fake_platform.h"

namespace {

TEST(TextOut, LineFeedsBecomeCarriageReturnLineFeedAcrossBlocks) {
    fake::reset();
    out_text("ab\n\ncdefg\nh");
    out_text("\n");
    EXPECT_EQ(out_flush(), 1);
    EXPECT_EQ(fake::out, "ab\r\n\r\ncdefg\r\nh\r\n");
}

TEST(TextOut, FileOutputIsWrittenInWholeBlocks) {
    fake::reset();
    for (int i = 0; i < 30; ++i) out_text("x\n");  // 90 bytes: three blocks
    EXPECT_EQ(fake::out_writes, 2u);
    EXPECT_EQ(out_flush(), 1);
    EXPECT_EQ(fake::out_writes, 3u);
    EXPECT_EQ(fake::out.size(), 90u);
}

TEST(TextOut, LinesOfNamesAcrossBlocks) {
    // Names of every length around a word and a block, with a word of
    // readable bytes after them.
    std::string names, want;
    for (size_t length = 1; length < 70; length += 3) {
        std::string name(length, static_cast<char>('a' + length % 26));
        names += name + '\0';
        want += "-+" + name + " &\r\n";
    }
    std::string texts = names + std::string(8, 'x');
    for (bool device : {false, true}) {
        fake::reset();
        fake::out_is_device = device;
        out_lines(texts.data(), texts.data() + names.size(), "-+", " &");
        EXPECT_EQ(out_flush(), 1);
        EXPECT_EQ(fake::out, want);
        if (device) EXPECT_GE(fake::out_writes, 23u) << "a device gets every line at once";
    }
    fake::reset();
    out_lines(texts.data(), texts.data() + 2, "", "");
    out_flush();
    EXPECT_EQ(fake::out, "b\r\n");
}

TEST(TextOut, LineOfTexts) {
    fake::reset();
    std::string name(40, 'n');
    const char* const texts[] = {"-+", name.c_str(), ""};
    out_line(texts, 3);
    out_flush();
    EXPECT_EQ(fake::out, "-+" + std::string(40, 'n') + "\r\n");
}

TEST(TextOut, DeviceOutputGoesOutWithEveryCall) {
    fake::reset();
    fake::out_is_device = true;
    out_text("a");
    EXPECT_EQ(fake::out, "a");
    out_text("b\n");
    EXPECT_EQ(fake::out, "ab\r\n");
}

TEST(EndRun, FlushesAndKeepsTheStatus) {
    fake::reset();
    out_text("done\n");
    EXPECT_EQ(fake::run([] { end_run(0); }), 0);
    EXPECT_EQ(fake::out, "done\r\n");
    EXPECT_EQ(fake::err, "");
}

TEST(EndRun, AFailedWriteEndsWithStatusOneAndAMessage) {
    for (size_t room : {0, 5, 12}) {
        fake::reset();
        fake::out_room = room;
        for (int i = 0; i < 4; ++i) out_text("line\n");
        EXPECT_EQ(fake::run([] { end_run(0); }), 1) << room;
        EXPECT_EQ(fake::err, "Unable to write the response file\r\n");
    }
}

}  // namespace
