// An in-memory platform for unit tests: files, standard output and memory
// live in this process, and the process exit comes back to the test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace fake {

constexpr size_t NEVER = static_cast<size_t>(-1);

// Forgets files, output and memory; the next run starts clean.
void reset();
// A file that reads `bytes`; reading fails once `fail_after` bytes are read.
void add_file(const std::string& path, const std::string& bytes, size_t fail_after = NEVER);
// Files opened and not yet closed.
int open_handles();

extern std::string out, err;  // what reached standard output and error
extern bool out_is_device;
extern bool out_discarded;  // writes succeed and keep nothing
extern size_t out_room;  // writes beyond this many bytes fail
extern size_t out_writes;  // write calls to standard output
extern size_t memory_room;  // sys_memory fails beyond this many bytes in all

// Runs `body`; returns the status it ended the process with, or -1 when it
// returned without ending it.
int run(const std::function<void()>& body);

}  // namespace fake
