// The vector block masks (SSE2, and AVX2 where the processor has it)
// against the portable ones, which are made byte by byte from the byte
// classes' one definition: on random blocks, on blocks
// of every byte value at every place, and on carriage returns, line feeds
// and Ctrl-Z at the block's edges (the masks read the byte after it too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "../tool/byte_chunks.h"
#include "../tool/byte_classes.h"
// The system's vector header at file scope, before the namespaces below
// take in the block code that includes it.
#include <immintrin.h>

namespace portable {
#include "../tool/wide/portable_blocks.h"
}
namespace vector {
#include "../tool/wide/x86_64_masks.h"
}

namespace {

// 64 bytes and the one after them, in memory of their own.
void expect_same_masks(const std::string& block, const std::string& what) {
    ASSERT_EQ(block.size(), 65u);
    unsigned char bytes[65];
    std::memcpy(bytes, block.data(), sizeof bytes);
    portable::text_masks want = portable::text_masks_of(bytes);
    vector::text_masks got = vector::text_masks_of(bytes);
    ASSERT_EQ(got.usable, want.usable) << what;
    if (want.usable) ASSERT_EQ(got.separators, want.separators) << what;
    ASSERT_EQ(vector::has_ctrl_z(reinterpret_cast<const char*>(bytes)),
              portable::has_ctrl_z(reinterpret_cast<const char*>(bytes)))
        << what;
    // The long-name shortcut: never where a separator or carriage return
    // stands, and always where every byte is 0x21 or more (a control byte
    // among name bytes may send a block the whole way instead).
    bool names_alone = portable::portable_masks::names_only(bytes);
    bool all_high = std::all_of(bytes, bytes + 64, [](unsigned char c) { return c >= FIRST_NAME_ONLY; });
    ASSERT_EQ(vector::names_only_in(bytes), all_high) << what;
    ASSERT_TRUE(!all_high || names_alone) << what;
    // The AVX2 forms too, where this processor has them.
    if (!vector::wide_detail::has_avx2()) return;
    ASSERT_EQ(vector::avx2_masks::names_only(bytes), all_high) << what << " (AVX2)";
    vector::text_masks wide = vector::avx2_masks::of(bytes);
    ASSERT_EQ(wide.usable, want.usable) << what << " (AVX2)";
    if (want.usable) ASSERT_EQ(wide.separators, want.separators) << what << " (AVX2)";
    ASSERT_EQ(vector::avx2_masks::ctrl_z_in(reinterpret_cast<const char*>(bytes)),
              portable::has_ctrl_z(reinterpret_cast<const char*>(bytes)))
        << what << " (AVX2)";
}

TEST(WideMasks, RandomBlocksOfTheBytesThatMatter) {
    // Mostly bytes below 0x21 and a few above, so that separators, carriage
    // returns before and not before line feeds, and Ctrl-Z all turn up.
    const std::string common = std::string("\x00\x09\x0a\x0b\x0c\x0d\x0d\x0d\x1a\x20\x21\x08\x0e\x1f\x7f\x80\xff", 17) + "ab";
    std::mt19937 random(1231);
    for (int round = 0; round < 200000; ++round) {
        std::string block(65, 'a');
        int used = 1 + static_cast<int>(random() % 8);
        for (char& c : block) c = random() % 4 == 0 ? static_cast<char>(random()) : common[random() % (used + 11)];
        expect_same_masks(block, "round " + std::to_string(round));
    }
}

TEST(WideMasks, EveryByteAtEveryPlace) {
    for (unsigned value = 0; value < 256; ++value)
        for (unsigned next : {0u, 0x0Au, 0x20u, 0x61u})
            for (int at = 0; at < 64; ++at) {
                std::string block(65, 'a');
                block[at] = static_cast<char>(value);
                block[at + 1] = static_cast<char>(next);
                expect_same_masks(block, "byte " + std::to_string(value) + " at " + std::to_string(at) + ", then " +
                                             std::to_string(next));
            }
}

TEST(WideMasks, LineEndsAcrossTheBlocksEdge) {
    // The last byte's neighbour is the byte after the block.
    for (const std::string& tail : {std::string("\r\n"), std::string("\r\r"), std::string("\ra"), std::string("\n\r"),
                                    std::string("\x1a\n"), std::string(" \r")}) {
        std::string block(63, 'a');
        block += tail;
        expect_same_masks(block, "ending " + testing::PrintToString(tail));
    }
}

}  // namespace
