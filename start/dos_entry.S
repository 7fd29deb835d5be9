/* Entry of the .COM program: the processor test, the critical-error
   handler, the stack where the program's memory ends, the bss zeroed, and
   the command tail split into words; then dos_start, in C++. */
#include "dos_tail.h"

/* DOS leaves CS = DS = ES = SS = the PSP's segment. The code is 16-bit with
   32-bit operations where they are named, as the compiler's own (-m16). */
    .code16gcc
    .section .text.com_entry,"ax"
    .globl _start
_start:
/* The first instructions must run on any x86: the rest of the program is
   386 code, which an 8086, 80186 or 80286 would execute as other
   instructions or fault on. FLAGS bits 12-15 tell them apart: an 8086 or
   80186 always reads them as 1s, an 80286 in real mode always as 0s, a 386
   keeps what was written. Before a 386 the program says so and ends with
   ERRORLEVEL 1 through calls and instructions that an 8086 can make (int
   21h, 40h and 4Ch). */
    pushfw
    popw %ax
    movw %ax, %dx                   /* the flags as they were */
    andw $0x0FFF, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je .Lold_cpu                    /* 8086 or 80186: the bits stay set */
    movw %dx, %ax
    orw $0xF000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    pushw %dx
    popfw
    testw $0xF000, %ax
    jnz .Lcpu_ok                    /* 80286: the bits stay clear */
.Lold_cpu:
    movw $.Lold_cpu_text, %dx
    movw $.Lold_cpu_end - .Lold_cpu_text, %cx
/* The text at DX, CX bytes, goes where every message goes: to standard
   output (int 21h, 40h), and to standard error where that is another file
   (the PSP's job file table, at its far address in offset 34h, names each
   handle's open file), so that it reaches the screen when standard output
   is redirected. DOS keeps CX and DX. */
.Lsay_and_end:
    movw $1, %bx
    movb $0x40, %ah
    int $0x21
    lesw (0x34), %di
    movb %es:1(%di), %al
    cmpb %es:2(%di), %al
    je 1f
    incw %bx
    movb $0x40, %ah
    int $0x21
1:  movw $0x4C01, %ax
    int $0x21
.Lold_cpu_text:
    .ascii "TARNWICK needs an 80386 or later processor.\r\n"
.Lold_cpu_end:
.Lno_room_text:
    .ascii "Not enough memory to run TARNWICK.\r\n"
.Lno_room_end:

/* DOS's critical-error handler (int 24h) for this run: Fail (AL = 3), so
   that a disk error comes back to the program as a failed call rather than
   as "Abort, Retry, Ignore, Fail?", which waits for a key, and whose Abort
   ends the program with ERRORLEVEL 0. DOS puts back the vector saved in
   the PSP when the program ends. */
.Lfail_call:
    movb $3, %al
    iretw
.Lcpu_ok:
    movw $0x2524, %ax
    movw $.Lfail_call, %dx
    int $0x21

/* The stack goes where the program's memory really ends. The word at PSP
   offset 2 is the segment just past the memory DOS gave the program; some
   loaders leave SP at FFFE even when that is less than 64 KB, and a stack
   (or the list) there would write over memory that is not ours. When the
   code, the data and a minimal stack do not fit, the program says so and
   ends. The 32-bit code that -m16 emits needs the upper half of ESP clear,
   and DOS clears no memory, so the bss is zeroed here. */
    movzwl %sp, %esp
    movw (2), %ax
    movw %cs, %bx
    subw %bx, %ax                   /* paragraphs from the PSP to the end */
    cmpw $0x1000, %ax
    jae .Lstack_placed              /* a whole segment: SP as DOS set it */
    movzwl %ax, %eax
    shll $4, %eax
    cmpl %eax, %esp
    jbe .Lstack_placed
    movl %eax, %esp
.Lstack_placed:
    cmpl $__room_needed, %esp
    jae .Lroom
    movw $.Lno_room_text, %dx
    movw $.Lno_room_end - .Lno_room_text, %cx
    jmp .Lsay_and_end
.Lroom:
    cld
    movw $__bss_start, %di
    movw $_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb

/* The command tail (PSP 80h: its length, then the text, ended by a
   carriage return) split at spaces and tabs into tail_words, each word's
   start in `words`; double quotes keep a word together and are dropped,
   and a backslash before a double quote makes it a literal one. Word 0 is
   empty (the tool reads no program path, so none is looked for): the
   zeroed first byte of tail_words. A null entry ends `words`. String
   instructions, as the compiler's 32-bit code for the same loops took
   twice the room. SI: the tail, CX: its end, EDI: where the next word's
   bytes go, BX: the next entry of `words`, DX: the count of words, AH:
   inside double quotes. */
    movl $tail_words, %edi
    movl %edi, (words)
    incw %di
    movw $0x81, %si
    movzbw (0x80), %cx
    andb $DOS_TAIL_MAX, %cl
    addw %si, %cx
    movw $words + 4, %bx
    movw $1, %dx
1:  cmpw %cx, %si                   /* between words: blanks skipped */
    jae 9f
    lodsb
    cmpb $' ', %al
    je 1b
    cmpb $'\t', %al
    je 1b
    cmpb $'\r', %al
    je 9f
    decw %si
    movl %edi, (%bx)                /* a word begins here */
    addw $4, %bx
    incw %dx
    xorb %ah, %ah
2:  cmpw %cx, %si                   /* inside a word */
    jae 8f
    lodsb
    cmpb $'\r', %al
    jne 3f
    decw %si
    jmp 8f
3:  cmpb $'\\', %al                 /* \" is a quote itself */
    jne 4f
    cmpw %cx, %si
    jae 6f
    cmpb $'"', (%si)
    jne 6f
    lodsb
    jmp 6f
4:  cmpb $'"', %al                  /* quotes group, and are dropped */
    jne 5f
    xorb $1, %ah
    jmp 2b
5:  testb %ah, %ah                  /* a blank outside quotes ends it */
    jnz 6f
    cmpb $' ', %al
    je 8f
    cmpb $'\t', %al
    je 8f
6:  stosb
    jmp 2b
8:  movb $0, %al
    stosb
    jmp 1b
/* The entry past the last is already null: the bss was zeroed. */
9:  movl %esp, %eax                 /* dos_start(stack top, word count) */
    calll dos_start

/* No stack needs to be executable (the section tells the linker so). */
    .section .note.GNU-stack,"",@progbits
