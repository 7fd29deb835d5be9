// The x86-64 block code with AVX2's masks only, never asking the processor
// (a build with TARNWICK_BLOCKS=avx2): it runs only where AVX2 is there.
#pragma once
#include "x86_64_masks.h"

template <typename Loop>
inline auto with_block_masks(Loop&& loop) {
    return run_with_avx2(loop);
}
