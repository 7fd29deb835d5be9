// The DOS call that both the DOS platform layer and the DOS start-up make:
// int 21h, for code that g++ -m16 builds for real mode.
#pragma once
#include <stdint.h>

// Calls int 21h with AX, BX, CX and DX; returns the carry flag, which DOS
// sets on failure. AX and DX come back as DOS left them.
inline bool dos(uint16_t& ax, uint16_t bx, uint16_t cx, uint16_t& dx) {
    uint8_t carry;
    asm volatile("int $0x21\n\tsetc %b[carry]"
                 : "+a"(ax), "+d"(dx), [carry] "=q"(carry)
                 : "b"(bx), "c"(cx)
                 : "cc", "memory");
    return carry != 0;
}

// The offset of a near pointer in the program's one segment.
inline uint16_t offset_of(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }
