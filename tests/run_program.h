// Runs a program in a folder and collects what it wrote.
#pragma once
#include <string>
#include <vector>

struct program_result {
    int status;  // exit status, or 128 + signal
    std::string out, err;
};

// Runs `program` with `words` (after word 0) in `folder`, standard input
// closed; standard output goes to `out_path` when given, else is collected.
program_result run_program(const std::string& program, const std::vector<std::string>& words,
                           const std::string& folder, const char* out_path = nullptr);

// A new empty folder under the system's temporary folder.
std::string make_temp_folder();
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
