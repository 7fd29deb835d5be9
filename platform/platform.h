// The platform layer: the system calls that differ between Linux, DOS and
// Windows, and nothing else. Each platform defines them in its own file, and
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
// The size of an open file, or -1 where the handle is no plain file (a
// device, a pipe) and has no size to keep to.
int64_t sys_file_size(int16_t handle);

// Writes all `size` bytes; false on a failed or short write (a full disk, a
// closed pipe).
bool sys_write(int16_t handle, const char* data, uint32_t size);
// True when the handle is the console (a terminal), which a user reads
// line by line; false for files, pipes and other devices.
bool sys_is_console(int16_t handle);
// True when both handles lead to the same open file, pipe or device
// (standard error sent where standard output goes, say).
bool sys_same_file(int16_t a, int16_t b);

// Memory that lives until the process ends; null when that much is not left.
void* sys_memory(uint32_t size);
// Makes `block`, `size` bytes from sys_memory, `new_size` bytes (more),
// keeping its bytes: in place, or moved (by its page tables where the
// system can: Linux's large blocks). Returns the block's place, or null
// where it cannot grow (it then stays as it was).
void* sys_memory_grow(void* block, uint32_t size, uint32_t new_size);
// The most that one sys_memory call can still give, where the platform
// knows it (the DOS segment's rest); UINT32_MAX elsewhere.
uint32_t sys_memory_left();

// Each start-up ends the process itself, with the status the driver returns.
