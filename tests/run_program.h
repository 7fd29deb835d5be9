// Runs a program in a folder and collects what it wrote.
#pragma once
#include <string>
#include <vector>

struct program_result {
    int status;  // exit status, or 128 + signal
    std::string out, err;
    long peak_kb;  // the most memory it held at once (resident), in KB
};

struct run_options {
    const char* out_path = nullptr;  // standard output goes here instead of being collected
    bool out_append = false;  // opened to append to it (`>>`), not to replace it
    bool out_to_closed_pipe = false;  // standard output is a pipe nobody reads
    long memory_limit = 0;  // bytes of address space, 0 for no limit
    long file_size_limit = 0;  // bytes a written file may hold, 0 for no limit
    const std::string* stdin_bytes = nullptr;  // fed through a pipe on standard input instead of /dev/null
    bool out_nonblocking_pipe = false;  // standard output is a pipe set O_NONBLOCK, read only after a while
    int stop_after_seconds = 0;  // ended with SIGTERM after this long, 0 for never
};

// Runs `program` with `words` (after word 0) in `folder`, standard input
// empty unless the options give it bytes.
program_result run_program(const std::string& program, const std::vector<std::string>& words,
                           const std::string& folder, const run_options& options = {});

// A new empty folder under the system's temporary folder.
std::string make_temp_folder();
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
