// Start-up for the .COM program, after the entry code (dos_entry.S): the
// command tail's words, the buffers, and the exit with the driver's status.
// The .COM image is one 64 KB segment: code and data from 0x100, then the
// zeroed bss, then the file list's block, with the stack at the top.
#include "../platform/dos_call.h"
#include "dos_tail.h"
#include "../io/text_out.h"
#include "../tool/tarnwick.h"

extern "C" char __bss_start[], _end[];
extern "C" const uint8_t __psp[256];  // the PSP, at offset 0 of the segment
extern "C" [[noreturn]] void dos_start(uint32_t stack_top, int16_t count);
// The stack's room below its top, which the file list's block ends at, and the
// lowest stack top with that room above the bss: set in start/com.ld,
// where the entry code and the start-up read them.
extern "C" char __stack_room[], __room_needed[];

// The command tail's words, which the entry code splits it into. Each word
// takes at least a byte of the tail and, but the last, a blank after it, so
// there are at most (DOS_TAIL_MAX + 1) / 2 of them; with word 0 and the
// null entry after the last, that is `words`'s size. A word's bytes and its
// zero take no more than its text and the blank after it, so the words take
// at most DOS_TAIL_MAX + 1 bytes, after word 0's zero.
constexpr int MAX_TAIL_WORDS = (DOS_TAIL_MAX + 1) / 2;
extern "C" {
char* words[1 + MAX_TAIL_WORDS + 1];
char tail_words[1 + DOS_TAIL_MAX + 1];
}
// The worst tails: "a b c ..." (64 words of one byte), and one word of 127.
static_assert(sizeof words / sizeof words[0] >= 1 + 64 + 1, "64 one-byte words, word 0 and the null entry");
static_assert(sizeof tail_words >= 1 + 127 + 1, "word 0's zero, a 127-byte word and its zero");

extern "C" __attribute__((used)) void dos_start(uint32_t stack_top, int16_t count) {
    // The file list is read into all the memory between the bss and the
    // stack's room below its top, which the entry code put at the top of
    // the program's memory (less than 64 KB: one read asks for it all).
    // Output goes out in DOS's own 512-byte blocks; standard error's block
    // is the smallest, on the stack, as each byte of the segment not taken
    // is the list's.
    char* list_end = reinterpret_cast<char*>(stack_top - reinterpret_cast<uintptr_t>(__stack_room));
    static char out_block[512];
    char err_block[TEXT_OUT_MIN_BLOCK];
    int16_t status = tarnwick_main(count, words,
                                   tarnwick_start_facts{_end, static_cast<uint32_t>(list_end - _end), out_block, sizeof out_block,
                                                    err_block, sizeof err_block, true, nullptr, false});
    uint16_t ax = static_cast<uint16_t>(0x4C00 | (status & 0xFF)), dx = 0;
    dos(ax, 0, 0, dx);
    for (;;) {
    }
}
