// The tool's entry point, which each platform's start-up calls.
#pragma once
#include <stdint.h>

// What the start-up knows of its platform and hands the driver. The blocks
// it sizes and owns: the one the file list is read into, a read at a time
// (LIST_SLACK readable bytes past its size; less than LIST_MIN_BLOCK bytes
// and the list is refused for memory), and the buffers of standard output
// and standard error (each at least TEXT_OUT_MIN_BLOCK bytes; a message to
// standard error goes out in one write where its block holds it).
struct tarnwick_start_facts {
    char* list_block;
    uint32_t list_size;
    char* out_block;
    uint32_t out_size;
    char* err_block;
    uint32_t err_size;
    // Standard error's line ends: CR LF as on DOS, or a plain line feed
    // where the system's own messages end so (Linux). Standard output is
    // the response file and always takes CR LF.
    bool err_crlf;
    // The text a long option word asks for, printed in place of the
    // response as a success (tarnwick_long_option, where the system's
    // programs take long options: Linux, Windows): null for other words,
    // and otherwise `unwritten` set to what a failed write of it says; no
    // function at all where there are none (DOS).
    const char* (*long_option)(const char* word, const char*& unwritten);
    // Whether the command line held more words than 16 bits count, so that
    // the run is refused rather than seen in part.
    bool too_many_words;
};

// The usage text, which a refused command line prints, and --help.
extern const char tarnwick_usage[];

// --version's text, and --help's (the usage text), with `unwritten` set to
// the message for a failed write of it; null for other words.
const char* tarnwick_long_option(const char* word, const char*& unwritten);

// Runs the tool on the command-line words (word 0, the program's path, is
// not used): prints the response file or a message, writes standard output
// out, and returns the exit status for the start-up to end the process with.
int16_t tarnwick_main(int16_t word_count, char* words[], const tarnwick_start_facts& facts);
