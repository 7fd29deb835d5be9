// The x86-64 block code as shipped: each loop over blocks runs with AVX2's
// masks where the processor and the system have AVX2, else with SSE2's.
#pragma once
#include "x86_64_masks.h"

template <typename Loop>
inline auto with_block_masks(Loop&& loop) {
    return wide_detail::has_avx2() ? run_with_avx2(loop) : loop(sse2_masks{});
}
