// The platform layer on DOS: the DOS handle calls (int 21h) and names
// memory, for code that g++ -m16 builds for real mode. The start-up
// (start/dos_start.cpp) hands over the memory between the bss and the stack.
#include "platform.h"

#include "dos_call.h"

int16_t sys_open(const char* path) {
    uint16_t ax = 0x3D00, dx = offset_of(path);
    return dos(ax, 0, 0, dx) ? -1 : static_cast<int16_t>(ax);
}

int32_t sys_read(int16_t handle, char* buffer, uint32_t size) {
    uint16_t ax = 0x3F00, dx = offset_of(buffer);
    if (dos(ax, handle, static_cast<uint16_t>(size), dx)) return -1;
    // A device with nothing to read can still report a full read of zero
    // bytes, every time: DOSBox's NUL, and PRN and LPT1-3 under DOSBox and
    // FreeDOS alike. Zero bytes are no text a user types or a device sends
    // as names, so a device read of nothing else is the end of the text.
    uint16_t zeros = 0;
    while (zeros < ax && buffer[zeros] == '\0') ++zeros;
    return zeros == ax && sys_is_device(handle) ? 0 : ax;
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

bool sys_is_device(int16_t handle) {
    uint16_t ax = 0x4400, dx = 0;
    return !dos(ax, handle, 0, dx) && (dx & 0x80) != 0;
}

namespace {

char* heap_next = nullptr;
char* heap_limit = nullptr;

}  // namespace

void dos_give_memory(char* from, char* to) {
    heap_next = from;
    heap_limit = to;
}

void* sys_memory(uint32_t size) {
    uint32_t room = static_cast<uint32_t>(heap_limit - heap_next);
    if (size > room) return nullptr;  // tested first: rounding up could wrap
    size = (size + 3) & ~uint32_t(3);
    if (size > room) return nullptr;
    void* block = heap_next;
    heap_next += size;
    return block;
}
