// The platform layer on DOS: the DOS handle calls (int 21h) and names
// for code that g++ -m16 builds for real mode.
#include "platform.h"

#include "dos_call.h"

int16_t sys_open(const char* path) {
    uint16_t ax = 0x3D00, dx = offset_of(path);
    return dos(ax, 0, 0, dx) ? -1 : static_cast<int16_t>(ax);
}

namespace {

// The handle's device information word (IOCTL 4400h): bit 7 a character
// device, bits 0 and 1 the console's input and output.
constexpr uint16_t DEVICE = 0x80, CONSOLE = 0x03;
uint16_t device_info(int16_t handle) {
    uint16_t ax = 0x4400, dx = 0;
    return dos(ax, handle, 0, dx) ? 0 : dx;
}

}  // namespace

int32_t sys_read(int16_t handle, char* buffer, uint32_t size) {
    // Of the character devices only the console is read. The others have no
    // names to give, and reading them is not safe: a FreeDOS kernel never
    // returns from a read of PRN or LPT1-3, DOSBox's NUL and printers hand
    // out zero bytes for ever, and CLOCK$ or a COM port with no port behind
    // it brings up DOS's "Abort, Retry, Fail?" prompt. So they read as empty.
    if ((device_info(handle) & (DEVICE | CONSOLE)) == DEVICE) return 0;
    uint16_t ax = 0x3F00, dx = offset_of(buffer);
    if (dos(ax, handle, static_cast<uint16_t>(size), dx)) return -1;
    return ax;
}

void sys_close(int16_t handle) {
    uint16_t ax = 0x3E00, dx = 0;
    dos(ax, handle, 0, dx);
}

bool sys_write(int16_t handle, const char* data, uint32_t size) {
    if (size == 0) return true;  // a write of no bytes would cut a file short
    uint16_t ax = 0x4000, dx = offset_of(data);
    return !dos(ax, handle, static_cast<uint16_t>(size), dx) && ax == size;
}

int64_t sys_file_size(int16_t handle) {
    if ((device_info(handle) & DEVICE) != 0) return -1;
    // Seek to the end (4202h), which gives the size in DX:AX, kept on the
    // stack while a seek back to the start (4200h) is made: by hand, as the
    // compiler's code for the same took twice the room.
    uint32_t size;
    uint8_t failed;
    asm volatile("    movw $0x4202, %%ax\n"
                 "    xorw %%cx, %%cx\n"
                 "    xorw %%dx, %%dx\n"
                 "    int $0x21\n"
                 "    jc 1f\n"
                 "    pushw %%dx\n"
                 "    pushw %%ax\n"
                 "    movw $0x4200, %%ax\n"
                 "    xorw %%dx, %%dx\n"
                 "    int $0x21\n"
                 "    popl %%eax\n"
                 "1:  setc %b1\n"
                 : "=a"(size), "=q"(failed)
                 : "b"(handle)
                 : "cx", "dx", "cc", "memory");
    return failed ? -1 : size;
}

// Commit (68h, DOS 3.3 and later; before, error 1: nothing to commit). On
// a device DOS commits nothing and says it did.
bool sys_commit(int16_t handle) {
    uint16_t ax = 0x6800, dx = 0;
    return !dos(ax, handle, 0, dx) || ax == 1;
}

bool sys_is_console(int16_t handle) { return (device_info(handle) & (DEVICE | CONSOLE)) > DEVICE; }

// A handle is an index into the PSP's job file table (its far address at
// PSP offset 34h), whose bytes name entries of DOS's system file table:
// two handles on one entry are one open file or device, as `2>&1` or CTTY
// leave them.
namespace {

uint8_t open_file_of(int16_t handle) {
    uint8_t entry;
    asm("lfsw (0x34), %%bx\n"
        "    movb %%fs:(%%bx,%%si), %0"
        : "=q"(entry)
        : "S"(handle)
        : "bx");
    return entry;
}

}  // namespace

bool sys_same_file(int16_t a, int16_t b) { return open_file_of(a) == open_file_of(b); }

// The place (4201h), then the end (4202h), each in DX:AX; where they
// differ, back to the place (4200h) and -1. By hand, as the compiler's
// code for the same took twice the room. (A FAT file is less than 4 GB:
// its place fits 32 bits.)
int64_t sys_end_place(int16_t handle) {
    if ((device_info(handle) & DEVICE) != 0) return -1;
    uint32_t place;
    uint8_t elsewhere;
    asm volatile("    movw $0x4201, %%ax\n"
                 "    xorw %%cx, %%cx\n"
                 "    xorw %%dx, %%dx\n"
                 "    int $0x21\n"
                 "    jc 1f\n"
                 "    pushw %%dx\n"
                 "    pushw %%ax\n"
                 "    movw $0x4202, %%ax\n"
                 "    xorw %%dx, %%dx\n"
                 "    int $0x21\n"
                 "    popw %%si\n"
                 "    popw %%cx\n"
                 "    jc 1f\n"
                 "    xorw %%si, %%ax\n"
                 "    xorw %%cx, %%dx\n"
                 "    orw %%dx, %%ax\n"
                 "    jz 2f\n"
                 "    movw %%si, %%dx\n"
                 "    movw $0x4200, %%ax\n"
                 "    int $0x21\n"
                 "1:  stc\n"
                 "2:  setc %b1\n"
                 "    movw %%cx, %%ax\n"
                 "    shll $16, %%eax\n"
                 "    movw %%si, %%ax\n"
                 : "=a"(place), "=q"(elsewhere)
                 : "b"(handle)
                 : "cx", "dx", "si", "cc", "memory");
    return elsewhere ? -1 : static_cast<int64_t>(place);
}

// DOS cuts a file where a write of no bytes is made.
bool sys_cut(int16_t handle, int64_t size) {
    uint16_t ax = 0x4200, dx = static_cast<uint16_t>(size);
    if (dos(ax, handle, static_cast<uint16_t>(size >> 16), dx)) return false;
    ax = 0x4000;
    return !dos(ax, handle, 0, dx);
}
