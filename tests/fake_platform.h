// An in-memory platform for unit tests: files, standard output and error
// live in this process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fake {

constexpr size_t NEVER = static_cast<size_t>(-1);
// A file's size where it has none (a pipe, a device): sys_file_size says -1.
constexpr size_t NO_SIZE = NEVER - 1;

// Forgets files and output; the next run starts clean.
void reset();
// A file that reads `bytes`; reading fails once `fail_after` bytes are read.
// Its size is that of `bytes` unless `size` gives another: more, for a file
// whose reads end early; less, for one that grew.
void add_file(const std::string& path, const std::string& bytes, size_t fail_after = NEVER, size_t size = NEVER);
// Files opened and not yet closed.
int open_handles();

extern std::string out, err;  // what reached standard output and error
extern bool out_is_console;
extern bool err_is_out;  // standard error goes where standard output goes
extern bool out_discarded;  // writes succeed and keep nothing
extern bool out_commit_fails;  // sys_commit of standard output fails (a write-protected disk)
extern size_t out_room;  // writes beyond this many bytes fail
extern size_t out_writes;  // write calls to standard output
extern size_t err_writes;  // and to standard error
// Standard output as a plain file written at its end, `out` its bytes so
// far: sys_end_place says where (-1, the default: a pipe), and sys_cut
// cuts `out` back.
extern int64_t out_end_place;
extern size_t out_cuts;  // sys_cut calls
extern std::string out_path;  // the file list that standard output is, if any
extern size_t read_piece;  // a read returns at most this many bytes

// Blocks as small as the code allows, so that names, runs and line ends
// keep crossing block boundaries: a list's block of seven bytes, and output
// in the stream's smallest block.
constexpr uint16_t SMALL_READ_BLOCK = 7, SMALL_OUT_BLOCK = 64;
extern char out_block[SMALL_OUT_BLOCK];

}  // namespace fake
