// Which block code the reader and the writer run with: in a build pinned to
// one (EXPECTED_BLOCKS), that one; in a build that picks at run time, AVX2's
// exactly where the processor says it has AVX2 (read from /proc/cpuinfo,
// not by the code's own question). The run prints the name, so a test's
// log shows which block code it tested.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "../tool/wide_blocks.h"

#ifndef EXPECTED_BLOCKS
#define EXPECTED_BLOCKS "auto"
#endif

namespace {

// Whether /proc/cpuinfo lists `flag` among the first processor's flags;
// false where there is no such file.
bool cpu_has(const std::string& flag) {
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("flags", 0) != 0) continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        for (std::string word; words >> word;)
            if (word == flag) return true;
        return false;
    }
    return false;
}

TEST(BlockCode, IsTheOneBuiltFor) {
    std::string ran = with_block_masks([](auto masks) { return std::string(decltype(masks)::name); });
    std::cout << "block code: " << ran << "\n";
    std::string expected = EXPECTED_BLOCKS;
    if (expected != "auto") {
        EXPECT_EQ(ran, expected);
        EXPECT_EQ(WIDE_BLOCKS, ran != "portable");
    } else if (ran != "portable") {
        EXPECT_EQ(ran, cpu_has("avx2") ? "avx2" : "sse2");
    }
}

}  // namespace
