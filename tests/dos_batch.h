// What the DOS runners share: the cases the DOS program runs (the table's DOS
// rows and the generated ones), one batch file that runs them all, each in
// its own folder with its output and ERRORLEVEL in files there, and the
// check of those files. Each runner (DOSBox, a FreeDOS kernel under QEMU)
// only starts its DOS on the folder.
#pragma once
#include <string>
#include <vector>

#include "cases.h"

// What a runner's DOS can set up beyond the table.
struct dos_runner {
    std::string tags;  // the case table's tags for this runner (RUNNER_TAGS)
    bool holds_memory;  // LOADFIX is there, to leave the program little memory
    bool cuts_chains;  // its disk is an image whose clusters the test can cut
};

// A case as the batch runs it, with the memory below the program that
// LOADFIX holds while it runs (in KB; 0 for none), so that little is left,
// the FAT entry to write for the list's first cluster (0 for none): FFFFh
// ends its chain there, FFF7h marks the next cluster bad; and what the
// output file holds before (where not empty, the output is appended to it
// with `>>`, and the case's output is what it holds after).
struct dos_case {
    e2e_case c;
    int held_kb;
    unsigned first_cluster_entry;
    std::string before = "";
};

// Every case that the runner runs: the table's rows for its tags, then the
// generated ones it can set up.
std::vector<dos_case> dos_cases(const dos_runner& runner);
std::vector<e2e_case> e2e_cases_of(const std::vector<dos_case>& cases);

// Lines that record ERRORLEVEL (0, 1, or 2 and above) in `file`; `label`
// keeps their jump labels apart from those of other cases.
std::string record_status(const std::string& label, const std::string& file = "RC.TXT");

// Writes each case's folder under `root` (C000, C001, ...) with its list,
// and returns the batch lines that run them with the program `program`
// in C:\, C: being `root`.
std::string write_case_batch(const std::string& root, const std::vector<dos_case>& cases, const std::string& program);

// Checks the index-th case's output and status, found in `root` after the run.
void check_dos_case(const std::string& root, const std::vector<dos_case>& cases, const e2e_case& c);

