// The host program against the end-to-end case table.
#include <gtest/gtest.h>

#include "cases.h"
#include "run_program.h"

#include <cstdio>
#include <string>

namespace {

class HostCases : public testing::TestWithParam<e2e_case> {};

// A program that only an emulator runs here is named empty where the
// emulator is missing.
#define SKIP_WITHOUT_PROGRAM()                                                                            \
    if (std::string(TARNWICK_PROGRAM).empty())                                                           \
    GTEST_SKIP() << "the emulator that runs this platform's program is not installed (Debian: qemu-user)"

TEST_P(HostCases, WriteTheseBytesAndEndWithThisStatus) {
    SKIP_WITHOUT_PROGRAM();
    const e2e_case& c = GetParam();
    std::string folder = make_temp_folder();
    ASSERT_FALSE(folder.empty());
    // A list given as "stdin:..." comes through a pipe on standard input;
    // "@dir" in a word stands for the case's folder, as an absolute path.
    const std::string piped = "stdin:";
    bool on_stdin = c.list.compare(0, piped.size(), piped) == 0;
    std::string stdin_bytes = on_stdin ? c.list.substr(piped.size()) : "";
    if (c.has_list && !on_stdin) write_file(folder + "/objs.lst", c.list);
    std::vector<std::string> words = split_words(c.arguments);
    for (std::string& w : words) w = in_case_folder(w, folder);
    run_options options;
    if (on_stdin) options.stdin_bytes = &stdin_bytes;
    program_result r = run_program(TARNWICK_PROGRAM, words, folder, options);
    EXPECT_EQ(shown(r.out), shown(in_case_folder(c.output, folder)));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(shown(r.err), shown(in_case_folder(c.err, folder))) << "standard error";
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A file list from a shell's process substitution: a pipe named
// /dev/fd/N, an absolute path.
TEST(HostShell, ProcessSubstitution) {
    SKIP_WITHOUT_PROGRAM();
    std::string command = "bash -c '" TARNWICK_PROGRAM " -m <(printf \"a.obj\\nb.obj\\n\")'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[256];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(shown(out), shown("-+a.obj &\r\n-+b.obj &\r\n,,\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Table, HostCases, testing::ValuesIn(cases_for(CASES_FILE, RUNNER_TAGS)), e2e_case_name());

}  // namespace
