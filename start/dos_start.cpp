// Start-up for the .COM program: the entry code, the command tail split
// into words, the buffers, and the exit with the driver's status. The .COM
// image is one 64 KB segment: code and data from 0x100, then the zeroed
// bss, then the file list's block, with the stack at the top.
#include "../platform/dos_call.h"
#include "../io/text_out.h"
#include "../tool/tarnwick.h"

extern "C" char __bss_start[], _end[];
extern "C" const uint8_t __psp[256];  // the PSP, at offset 0 of the segment
extern "C" [[noreturn]] void dos_start(uint32_t stack_top);
// The stack's room below its top, which the file list's block ends at, and the
// lowest stack top with that room above the bss: set in start/com.ld,
// where the entry code below and the start-up read them.
extern "C" char __stack_room[], __room_needed[];

// Entry: DOS leaves CS = DS = ES = SS = the PSP's segment.
//
// The first instructions must run on any x86: the rest of the program is
// 386 code, which an 8086, 80186 or 80286 would execute as other
// instructions or fault on. FLAGS bits 12-15 tell them apart: an 8086 or
// 80186 always reads them as 1s, an 80286 in real mode always as 0s, a 386
// keeps what was written. Before a 386 the program says so and ends with
// ERRORLEVEL 1 through calls and instructions that an 8086 can make (int
// 21h, 40h and 4Ch).
//
// Then the stack goes where the program's memory really ends. The word at
// PSP offset 2 is the segment just past the memory DOS gave the program;
// some loaders leave SP at FFFE even when that is less than 64 KB, and a
// stack (or the list) there would write over memory that is not ours. When
// the code, the data and a minimal stack do not fit, the program says so
// and ends. The 32-bit code that -m16 emits needs the upper half of ESP
// clear, and DOS clears no memory, so the bss is zeroed here.
asm(".section .text.com_entry,\"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "    pushfw\n"
    "    popw %ax\n"
    "    movw %ax, %dx\n"               // the flags as they were
    "    andw $0x0FFF, %ax\n"
    "    pushw %ax\n"
    "    popfw\n"
    "    pushfw\n"
    "    popw %ax\n"
    "    andw $0xF000, %ax\n"
    "    cmpw $0xF000, %ax\n"
    "    je .Lold_cpu\n"                // 8086 or 80186: the bits stay set
    "    movw %dx, %ax\n"
    "    orw $0xF000, %ax\n"
    "    pushw %ax\n"
    "    popfw\n"
    "    pushfw\n"
    "    popw %ax\n"
    "    pushw %dx\n"
    "    popfw\n"
    "    testw $0xF000, %ax\n"
    "    jnz .Lcpu_ok\n"                // 80286: the bits stay clear
    ".Lold_cpu:\n"
    "    movw $.Lold_cpu_text, %dx\n"
    "    movw $.Lold_cpu_end - .Lold_cpu_text, %cx\n"
    // The text at DX, CX bytes, goes where every message goes: to standard
    // output (int 21h, 40h), and to standard error where that is another
    // file (the PSP's job file table, at its far address in offset 34h,
    // names each handle's open file), so that it reaches the screen when
    // standard output is redirected. DOS keeps CX and DX.
    ".Lsay_and_end:\n"
    "    movw $1, %bx\n"
    "    movb $0x40, %ah\n"
    "    int $0x21\n"
    "    lesw (0x34), %di\n"
    "    movb %es:1(%di), %al\n"
    "    cmpb %es:2(%di), %al\n"
    "    je 1f\n"
    "    incw %bx\n"
    "    movb $0x40, %ah\n"
    "    int $0x21\n"
    "1:  movw $0x4C01, %ax\n"
    "    int $0x21\n"
    ".Lold_cpu_text:\n"
    "    .ascii \"TARNWICK needs an 80386 or later processor.\\r\\n\"\n"
    ".Lold_cpu_end:\n"
    ".Lno_room_text:\n"
    "    .ascii \"Not enough memory to run TARNWICK.\\r\\n\"\n"
    ".Lno_room_end:\n"
    // DOS's critical-error handler (int 24h) for this run: Fail (AL = 3), so
    // that a disk error comes back to the program as a failed call rather
    // than as "Abort, Retry, Ignore, Fail?", which waits for a key, and whose
    // Abort ends the program with ERRORLEVEL 0. DOS puts back the vector
    // saved in the PSP when the program ends.
    ".Lfail_call:\n"
    "    movb $3, %al\n"
    "    iretw\n"
    ".Lcpu_ok:\n"
    "    movw $0x2524, %ax\n"
    "    movw $.Lfail_call, %dx\n"
    "    int $0x21\n"
    "    movzwl %sp, %esp\n"
    "    movw (2), %ax\n"
    "    movw %cs, %bx\n"
    "    subw %bx, %ax\n"                // paragraphs from the PSP to the end
    "    cmpw $0x1000, %ax\n"
    "    jae .Lstack_placed\n"          // a whole segment: SP as DOS set it
    "    movzwl %ax, %eax\n"
    "    shll $4, %eax\n"
    "    cmpl %eax, %esp\n"
    "    jbe .Lstack_placed\n"
    "    movl %eax, %esp\n"
    ".Lstack_placed:\n"
    "    cmpl $__room_needed, %esp\n"
    "    jae .Lroom\n"
    "    movw $.Lno_room_text, %dx\n"
    "    movw $.Lno_room_end - .Lno_room_text, %cx\n"
    "    jmp .Lsay_and_end\n"
    ".Lroom:\n"
    "    cld\n"
    "    movw $__bss_start, %di\n"
    "    movw $_end, %cx\n"
    "    subw %di, %cx\n"
    "    xorb %al, %al\n"
    "    rep stosb\n"
    "    movl %esp, %eax\n"
    "    calll dos_start\n"
    ".text\n");

namespace {

// The command tail (PSP 0x80: its length, then the text, ended by a
// carriage return) split at spaces and tabs; double quotes keep a word
// together and are dropped, and a backslash before a double quote makes it
// a literal one. Returns the count of words, an empty word 0 first (the
// tool reads no program path, so none is looked for), and ends `words`
// with a null entry.
char tail_words[128 * 2];
char* words[66];
int16_t split_tail() {
    // By hand, as string instructions: the compiler's 32-bit code for the
    // same loops took twice the room. SI: the tail, CX: its end, DI: where
    // the next word's bytes go, BX: the next entry of `words`, AH: inside
    // double quotes. DOS leaves DS = ES, and the entry code cleared the
    // direction flag.
    static char no_path[] = "";
    words[0] = no_path;
    int16_t count;
    char* out = tail_words;
    asm volatile("    movw $0x81, %%si\n"
                 "    movzbw (0x80), %%cx\n"
                 "    andb $0x7F, %%cl\n"
                 "    addw %%si, %%cx\n"
                 "    movw %[first], %%bx\n"
                 "    movw $1, %%dx\n"
                 "1:  cmpw %%cx, %%si\n"          // between words: blanks skipped
                 "    jae 9f\n"
                 "    lodsb\n"
                 "    cmpb $' ', %%al\n"
                 "    je 1b\n"
                 "    cmpb $'\\t', %%al\n"
                 "    je 1b\n"
                 "    cmpb $'\\r', %%al\n"
                 "    je 9f\n"
                 "    decw %%si\n"
                 "    movl %%edi, (%%bx)\n"        // a word begins here
                 "    addw $4, %%bx\n"
                 "    incw %%dx\n"
                 "    xorb %%ah, %%ah\n"
                 "2:  cmpw %%cx, %%si\n"          // inside a word
                 "    jae 8f\n"
                 "    lodsb\n"
                 "    cmpb $'\\r', %%al\n"
                 "    jne 3f\n"
                 "    decw %%si\n"
                 "    jmp 8f\n"
                 "3:  cmpb $'\\\\', %%al\n"       // \" is a quote itself
                 "    jne 4f\n"
                 "    cmpw %%cx, %%si\n"
                 "    jae 6f\n"
                 "    cmpb $'\"', (%%si)\n"
                 "    jne 6f\n"
                 "    lodsb\n"
                 "    jmp 6f\n"
                 "4:  cmpb $'\"', %%al\n"         // quotes group, and are dropped
                 "    jne 5f\n"
                 "    xorb $1, %%ah\n"
                 "    jmp 2b\n"
                 "5:  testb %%ah, %%ah\n"         // a blank outside quotes ends it
                 "    jnz 6f\n"
                 "    cmpb $' ', %%al\n"
                 "    je 8f\n"
                 "    cmpb $'\\t', %%al\n"
                 "    je 8f\n"
                 "6:  stosb\n"
                 "    jmp 2b\n"
                 "8:  movb $0, %%al\n"
                 "    stosb\n"
                 "    jmp 1b\n"
                 "9:  movl $0, (%%bx)\n"
                 : "=d"(count), "+D"(out)
                 : [first] "i"(words + 1)
                 : "ax", "bx", "cx", "si", "cc", "memory");
    return count;
}

}  // namespace

extern "C" __attribute__((used)) void dos_start(uint32_t stack_top) {
    int16_t count = split_tail();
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
