// The tool's entry point and its way out.
#pragma once
#include <stdint.h>

// Runs the tool on the command-line words (word 0, the program's path, is
// not used); returns the exit status.
int16_t tarnwick_main(int16_t word_count, char* words[]);

// Writes out standard output and ends the process with `status`; when any
// write to standard output failed, says so on standard error and ends with 1.
[[noreturn]] void end_run(int16_t status);

// Prints "<text><path>\n" and ends the run with status 1.
[[noreturn]] void fail_with_path(const char* text, const char* path);
