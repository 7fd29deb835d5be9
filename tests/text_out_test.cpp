// The standard-output text stream and the run's way out, over the in-memory
// platform with an output block of six bytes.
#include <gtest/gtest.h>

#include "../io/text_out.h"
#include "../tool/run.h"
#include "fake_platform.h"

namespace {

TEST(TextOut, LineFeedsBecomeCarriageReturnLineFeedAcrossBlocks) {
    fake::reset();
    out_text("ab\n\ncdefg\nh");
    out_bytes("\n\0z", 3);
    EXPECT_EQ(out_flush(), 1);
    EXPECT_EQ(fake::out, std::string("ab\r\n\r\ncdefg\r\nh\r\n\0z", 18));
}

TEST(TextOut, FileOutputIsWrittenInWholeBlocks) {
    fake::reset();
    for (int i = 0; i < 6; ++i) out_text("x\n");  // 18 bytes: three blocks
    EXPECT_EQ(fake::out_writes, 2u);
    EXPECT_EQ(out_flush(), 1);
    EXPECT_EQ(fake::out_writes, 3u);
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
