// The block code this build takes, named by the build (TARNWICK_BLOCK_CODE,
// a header in wide/): the platform's own, or the one TARNWICK_BLOCKS pins.
// Each gives WIDE_BLOCKS, WIDE_BLOCK, BLOCK_SLACK, text_masks and
// with_block_masks.
#pragma once
#include TARNWICK_BLOCK_CODE
