// The platform layer: the only calls that differ between the Linux host and
// DOS. Everything above it is shared; each platform defines these in its own
// file, and the build picks one.
#pragma once
#include <stdint.h>

// Opens a file for reading. Returns its handle, or -1 when it cannot be
// opened or is not a file (a directory, say).
int16_t sys_open(const char* path);
// Reads up to `size` bytes. Returns the count read, 0 at the end, -1 when
// reading failed.
int32_t sys_read(int16_t handle, char* buffer, uint16_t size);
void sys_close(int16_t handle);

// Writes all `size` bytes; returns 1 when they all reached the output, 0 on a
// failed or short write (a full disk, a closed pipe).
int16_t sys_write(int16_t handle, const char* data, uint16_t size);
// 1 when the handle is a character device such as the console.
int16_t sys_is_device(int16_t handle);

// Memory that lives until the process ends; null when that much is not left.
void* sys_memory(uint32_t size);

// Ends the process; the low 8 bits of the status reach the parent.
[[noreturn]] void sys_exit(int16_t status);

// Block buffers sized for the platform: reading the file list, and standard
// output when it is not a device (at least 32 bytes).
extern char sys_read_block[];
extern const uint16_t SYS_READ_BLOCK_SIZE;
extern char sys_out_block[];
extern const uint16_t SYS_OUT_BLOCK_SIZE;

constexpr int16_t STDOUT_HANDLE = 1, STDERR_HANDLE = 2;
