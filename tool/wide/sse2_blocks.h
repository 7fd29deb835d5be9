// The x86-64 block code with SSE2's masks only, whatever the processor has
// (a build with TARNWICK_BLOCKS=sse2, which tests and measures that path).
#pragma once
#include "x86_64_masks.h"

template <typename Loop>
inline auto with_block_masks(Loop&& loop) {
    return loop(sse2_masks{});
}
