// The platform layer: the system calls that differ between the Linux host
// and DOS, and nothing else. Each platform defines them in its own file, and
// the build picks one.
#pragma once
#include <stdint.h>

constexpr int16_t STDOUT_HANDLE = 1, STDERR_HANDLE = 2;

// Opens a file for reading. Returns its handle, or -1 when it cannot be
// opened or is not a file (a directory, say).
int16_t sys_open(const char* path);
// Reads up to `size` bytes (on DOS, at most 65535). Returns the count read, 0 at the end, -1 when
// reading failed.
int32_t sys_read(int16_t handle, char* buffer, uint32_t size);
void sys_close(int16_t handle);

// Writes all `size` bytes; false on a failed or short write (a full disk, a
// closed pipe).
bool sys_write(int16_t handle, const char* data, uint32_t size);
// True when the handle is a character device such as the console.
bool sys_is_device(int16_t handle);

// Memory that lives until the process ends; null when that much is not left.
void* sys_memory(uint32_t size);

// Each start-up ends the process itself, with the status the driver returns.
