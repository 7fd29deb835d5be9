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
// Hands what the system still holds for `handle` to its disk (DOS keeps
// writes in its buffers past a program's end, where a disk error would meet
// no handler of the program's); false where that failed. Where writes reach
// the system at once (Linux, Windows), there is nothing to do.
bool sys_commit(int16_t handle);
// True when the handle is the console (a terminal), which a user reads
// line by line; false for files, pipes and other devices.
bool sys_is_console(int16_t handle);
// True when both handles lead to the same open file, pipe or device
// (standard error sent where standard output goes, say).
bool sys_same_file(int16_t a, int16_t b);

// Where the next write to `handle` lands, where it is a plain file written
// at its end (as `>` and `>>` leave standard output); -1 where it is not (a
// pipe, a device, a file written in its middle). Moves nothing.
int64_t sys_end_place(int16_t handle);
// Cuts the plain file written through `handle` back to `size` bytes, where
// its next write then lands; false where that failed.
bool sys_cut(int16_t handle, int64_t size);

// Each start-up ends the process itself, with the status the driver returns.
