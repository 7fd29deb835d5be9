// The text stream over the in-memory platform, in its smallest block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../io/text_out.h"
#include "../platform/platform.h"
#include "fake_platform.h"

namespace {

text_out small_stream() {
    fake::reset();
    return text_out_on(STDOUT_HANDLE, fake::out_block, fake::SMALL_OUT_BLOCK);
}

TEST(TextOut, LineFeedsBecomeCarriageReturnLineFeedAcrossBlocks) {
    text_out out = small_stream();
    std::string text, want;
    for (int i = 0; i < 40; ++i) text += "ab\n\ncd", want += "ab\r\n\r\ncd";
    out_text(out, text.c_str());
    out_text(out, "\n");
    out_text(out, nullptr);
    EXPECT_TRUE(out_flush(out));
    EXPECT_EQ(fake::out, want + "\r\n");
}

TEST(TextOut, FileOutputIsWrittenInWholeBlocks) {
    text_out out = small_stream();
    for (int i = 0; i < 60; ++i) out_text(out, "x\n");  // 180 bytes: two whole blocks and a part
    EXPECT_EQ(fake::out_writes, 2u);
    EXPECT_TRUE(out_flush(out));
    EXPECT_EQ(fake::out_writes, 3u);
    EXPECT_EQ(fake::out.size(), 180u);
}

TEST(TextOut, ConsoleOutputGoesOutWithEveryCall) {
    fake::reset();
    fake::out_is_console = true;
    text_out out = text_out_on(STDOUT_HANDLE, fake::out_block, fake::SMALL_OUT_BLOCK);
    out_text(out, "a");
    EXPECT_EQ(fake::out, "a");
    out_text(out, "b\n");
    EXPECT_EQ(fake::out, "ab\r\n");
}

// A stream made buffered holds a message's parts until it is flushed, on
// the console too, so that they go out in one write.
TEST(TextOut, ABufferedStreamWritesOnlyWhenFlushed) {
    fake::reset();
    fake::out_is_console = true;
    text_out out = text_out_on(STDOUT_HANDLE, fake::out_block, fake::SMALL_OUT_BLOCK, true, true);
    out_text(out, "Unable to open");
    out_text(out, " the file: a.lst\n");
    EXPECT_EQ(fake::out_writes, 0u);
    EXPECT_TRUE(out_flush(out));
    EXPECT_EQ(fake::out_writes, 1u);
    EXPECT_EQ(fake::out, "Unable to open the file: a.lst\r\n");
}

TEST(TextOut, AFailedWriteIsReportedOnceByTheFlush) {
    for (size_t room : {0, 5, 70}) {
        text_out out = small_stream();
        fake::out_room = room;
        for (int i = 0; i < 30; ++i) out_text(out, "line\n");
        EXPECT_FALSE(out_flush(out)) << room;
        EXPECT_TRUE(out_flush(out)) << "the next flush starts clean";
    }
}

TEST(TextOut, StreamsOnTwoHandlesKeepTheirOwnBytes) {
    fake::reset();
    char err_block[TEXT_OUT_MIN_BLOCK];
    text_out out = text_out_on(STDOUT_HANDLE, fake::out_block, fake::SMALL_OUT_BLOCK);
    text_out err = text_out_on(STDERR_HANDLE, err_block, sizeof err_block);
    out_text(out, "response\n");
    out_text(err, "warning\n");
    EXPECT_TRUE(out_flush(err));
    EXPECT_TRUE(out_flush(out));
    EXPECT_EQ(fake::out, "response\r\n");
    EXPECT_EQ(fake::err, "warning\r\n");
}

// No write reaches past the block: guard bytes after it stay as they were,
// for texts that fill the block exactly, and one byte more, with and
// without line feeds.
TEST(TextOut, NothingIsWrittenPastTheBlock) {
    for (const std::string& text : {std::string(64, 'a'), std::string(63, 'a') + "\n", std::string(65, 'b'),
                                    std::string(62, 'c') + "\n\n", std::string(200, '\n')}) {
        fake::reset();
        std::vector<char> memory(TEXT_OUT_MIN_BLOCK + 16, '\x5A');
        text_out out = text_out_on(STDOUT_HANDLE, memory.data(), TEXT_OUT_MIN_BLOCK);
        out_text(out, text.c_str());
        EXPECT_TRUE(out_flush(out));
        EXPECT_EQ(std::string(memory.begin() + TEXT_OUT_MIN_BLOCK, memory.end()), std::string(16, '\x5A')) << text.size();
        std::string want;
        for (char c : text) want += c == '\n' ? "\r\n" : std::string(1, c);
        EXPECT_EQ(fake::out, want);
    }
}

}  // namespace

