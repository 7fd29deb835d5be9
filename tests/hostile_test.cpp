// The host program on hostile and faulty input and output: every case ends
// with its own message and status, never a crash, a hang or a lost name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <string>

#include "cases.h"
#include "reference_split.h"
#include "run_program.h"

namespace {

struct hostile : testing::Test {
    std::string folder;
    void SetUp() override {
        folder = make_temp_folder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
    program_result run(const std::string& list_bytes, const std::vector<std::string>& words = {"objs.lst"},
                       const run_options& options = {}) {
        write_file(folder + "/objs.lst", list_bytes);
        return run_program(TARNWICK_PROGRAM, words, folder, options);
    }
};

using Hostile = hostile;

// The response the reader and writer must make of arbitrary bytes.
std::string expected_response(const std::string& bytes) {
    std::vector<std::string> names = reference_split(bytes);
    return names.empty() ? "No names in the file: objs.lst\r\n" : reference_response(names);
}

TEST_F(Hostile, OneMebibyteName) {
    std::string name(1 << 20, 'n');
    program_result r = run(name + "\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == "-+" + name + "\r\n") << "output of " << r.out.size() << " bytes";
}

TEST_F(Hostile, AMillionNames) {
    std::string list;
    for (int i = 0; i < 1000000; ++i) list += "m" + std::to_string(i) + " ";
    program_result r = run(list, {"-w", "objs.lst"});
    EXPECT_EQ(r.status, 0);
    std::string want;
    for (int i = 0; i < 1000000; ++i) want += "-+m" + std::to_string(i) + "\r\n";
    EXPECT_TRUE(r.out == want) << "output of " << r.out.size() << " bytes, " << want.size() << " expected";
}

TEST_F(Hostile, OnlyWhiteSpace) {
    program_result r = run(std::string(100000, ' ') + "\r\n\t\f\v");
    EXPECT_EQ(r.out, "No names in the file: objs.lst\r\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(Hostile, RandomBinaryBytes) {
    std::mt19937 random(20261231);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(1 + random() % 100000, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % (round % 2 ? 256 : 40));  // odd rounds: no Ctrl-Z bias
        program_result r = run(bytes);
        std::string want = expected_response(bytes);
        EXPECT_EQ(r.status, want.rfind("No names", 0) == 0 ? 1 : 0);
        EXPECT_TRUE(r.out == want) << "round " << round;
    }
}

TEST_F(Hostile, ReadFailingAfterTheOpen) {
    // Reading /proc/self/mem at its start fails, though opening it works.
    ASSERT_EQ(symlink("/proc/self/mem", (folder + "/mem.lst").c_str()), 0);
    program_result r = run_program(TARNWICK_PROGRAM, {"mem.lst"}, folder);
    EXPECT_EQ(r.out, "Unable to read the file: mem.lst\r\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(Hostile, UnreadableFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    write_file(folder + "/locked.lst", "a.obj");
    chmod((folder + "/locked.lst").c_str(), 0);
    program_result r = run_program(TARNWICK_PROGRAM, {"locked.lst"}, folder);
    EXPECT_EQ(r.out, "Unable to open the file: locked.lst\r\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(Hostile, FullDevice) {
    // A response of one line, one of several lines; and messages in its
    // place, which then go to standard error too, so that the reason for no
    // response is not lost behind the write failure.
    struct full_case {
        const char* list;
        std::vector<std::string> words;
        std::string err_first;
    };
    run_options to_full;
    to_full.out_path = "/dev/full";
    const std::string failure = "Unable to write the response file\n";
    for (const full_case& c : {full_case{"a.obj", {"objs.lst"}, ""}, full_case{"a.obj\r\nb.obj\r\n", {"objs.lst"}, ""},
                               full_case{"a.obj", {"nosuch.lst"}, "Unable to open the file: nosuch.lst\n"},
                               full_case{"", {}, "Usage: tarnwick [-wms] <filelist>\n\nwhere"}}) {
        program_result r = run(c.list, c.words, to_full);
        EXPECT_EQ(r.status, 1) << c.list;
        EXPECT_EQ(r.err.substr(0, c.err_first.size()), c.err_first);
        ASSERT_GE(r.err.size(), failure.size());
        EXPECT_EQ(r.err.substr(r.err.size() - failure.size()), failure) << c.list;
        if (c.err_first.empty()) EXPECT_EQ(r.err, failure);
    }
}

TEST_F(Hostile, ClosedPipe) {
    run_options closed;
    closed.out_to_closed_pipe = true;
    std::string list;
    for (int i = 0; i < 100000; ++i) list += "name" + std::to_string(i) + "\n";
    program_result r = run(list, {"objs.lst"}, closed);
    EXPECT_EQ(r.status, 1) << "not ended by a signal, and not a success";
    EXPECT_EQ(r.err, "Unable to write the response file\n");
}

TEST_F(Hostile, FileSizeLimit) {
    // As `ulimit -f 1`: the response file may not grow past 1024 bytes. The
    // write that would is reported, not a signal that ends the process.
    std::string list;
    for (int i = 0; i < 1000; ++i) list += "module" + std::to_string(i) + ".obj\r\n";
    run_options limited;
    std::string out = folder + "/out.rsp";
    limited.out_path = out.c_str();
    limited.file_size_limit = 1024;
    program_result r = run(list, {"-m", "objs.lst"}, limited);
    EXPECT_EQ(r.status, 1) << "not ended by SIGXFSZ, and not a success";
    EXPECT_EQ(r.err, "Unable to write the response file\n");
}

TEST_F(Hostile, MemoryRunningOut) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    std::string list;
    for (int i = 0; i < 3000000; ++i) list += "module" + std::to_string(i) + ".obj\n";
    run_options small;
    small.memory_limit = 48L << 20;
    program_result r = run(list, {"objs.lst"}, small);
    EXPECT_EQ(r.out, "Not enough memory to read the file: objs.lst\r\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
