// The host program on hostile and faulty input and output: every case ends
// with its own message and status, never a crash, a hang or a lost name.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>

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

// A list that cannot be opened though it is there: a socket, which no one
// opens, root included (so the case runs in CI, which runs as root); and,
// for other users, a file without read permission.
TEST_F(Hostile, UnreadableFile) {
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = folder + "/sock.lst";
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    program_result r = run_program(TARNWICK_PROGRAM, {"sock.lst"}, folder);
    close(listening);
    EXPECT_EQ(r.out, "Unable to open the file: sock.lst\r\n");
    EXPECT_EQ(r.status, 1);
    if (geteuid() == 0) return;  // root reads every file
    write_file(folder + "/locked.lst", "a.obj");
    chmod((folder + "/locked.lst").c_str(), 0);
    r = run_program(TARNWICK_PROGRAM, {"locked.lst"}, folder);
    EXPECT_EQ(r.out, "Unable to open the file: locked.lst\r\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(Hostile, FullDevice) {
    // A response of one line, one of several lines; and messages in its
    // place, which go to standard error too (once: standard output is no
    // console), so that the reason for no response is not lost behind the
    // write failure.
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
                               full_case{"", {}, "No file list named\nUsage: tarnwick [-wms] <filelist>\n\nwhere"}}) {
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

// What reaches a person when a run fails, as a shell redirects it: the
// message stays on standard output (scripts read it there), and goes to
// standard error as well unless that is the same file, or standard output
// is the terminal, where the person sees it already.
TEST_F(Hostile, AFailureReachesAPersonOnce) {
    write_file(folder + "/objs.lst", "a.obj\r\n");
    const std::string tool = TARNWICK_PROGRAM, missing = "Unable to open the file: nosuch.lst";
    const std::string usage = unescape("@usage"), usage_lf = usage_with_line_feeds();
    struct shell_case {
        std::string command, out_txt, screen;
    };
    for (const shell_case& c : {
             shell_case{tool + " nosuch.lst > out.txt", missing + "\r\n", missing + "\n"},
             shell_case{tool + " nosuch.lst > out.txt 2>&1", missing + "\r\n", ""},
             shell_case{tool + " -mx objs.lst > out.txt", usage, "Unknown option -x in -mx\n" + usage_lf},
             shell_case{tool + " -mx objs.lst > out.txt 2>&1", "Unknown option -x in -mx\n" + usage, ""},
             shell_case{tool + " -m > out.txt", usage, "No file list named\n" + usage_lf},
         }) {
        program_result r = run_program("/bin/sh", {"-c", c.command}, folder);
        EXPECT_EQ(r.status, 1) << c.command;
        EXPECT_EQ(shown(read_file(folder + "/out.txt")), shown(c.out_txt)) << c.command;
        EXPECT_EQ(shown(r.err), shown(c.screen)) << c.command;
    }
    // At a terminal (script gives the program one), standard output is seen:
    // the message shows once.
    if (std::system("command -v script > /dev/null") != 0) GTEST_SKIP() << "script is not installed (Debian: bsdutils)";
    program_result r = run_program("/usr/bin/script", {"-qec", tool + " nosuch.lst", "/dev/null"}, folder);
    size_t first = r.out.find(missing);
    EXPECT_NE(first, std::string::npos) << shown(r.out);
    EXPECT_EQ(r.out.find(missing, first + 1), std::string::npos) << shown(r.out);
}

// A warning goes to standard error whole, before the first response byte,
// however the two streams are joined.
TEST_F(Hostile, AWarningGoesOutWholeBeforeTheResponse) {
    write_file(folder + "/objs.lst", "a.obj\r\nb.obj\r\n");
    std::string words, warning = "Ignored after the file list:";
    for (int i = 0; i < 40; ++i) {
        std::string word = "word0" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        words += " " + word;
        warning += " " + word;
    }
    program_result r = run_program("/bin/sh", {"-c", std::string(TARNWICK_PROGRAM) + " objs.lst" + words + " > both.txt 2>&1"}, folder);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(shown(read_file(folder + "/both.txt")), shown(warning + "\n-+a.obj &\r\n-+b.obj\r\n"));
}

// The word count is 16-bit: a longer command line is refused whole, rather
// than read in part.
TEST_F(Hostile, MoreWordsThanSixteenBitsCount) {
    write_file(folder + "/objs.lst", "a.obj\r\n");
    // 32,767 words with the program's own: the most that are read.
    std::vector<std::string> words(32766, "-m");
    words.back() = "objs.lst";
    program_result r = run_program(TARNWICK_PROGRAM, words, folder);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "-+a.obj &\r\n,,\r\n");
    words.resize(40000, "-m");
    r = run_program(TARNWICK_PROGRAM, words, folder);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, unescape("@usage"));
    EXPECT_EQ(shown(r.err), shown("More than 32767 words on the command line\n" + usage_with_line_feeds()));
}

// A list read from a pipe grows its region without standing in memory
// twice: the most held at once is the list and a few MB.
TEST_F(Hostile, APipedListIsHeldOnce) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory would be measured too";
#endif
    std::string list;
    for (int i = 0; list.size() < (size_t(40) << 20); ++i) list += "module" + std::to_string(i) + ".obj\r\n";
    run_options piped;
    piped.stdin_bytes = &list;
    piped.out_path = "/dev/null";
    program_result r = run_program(TARNWICK_PROGRAM, {"-m", "/dev/stdin"}, folder, piped);
    EXPECT_EQ(r.status, 0);
    long list_kb = static_cast<long>(list.size() >> 10);
    EXPECT_LE(r.peak_kb, list_kb + list_kb / 10 + 8192) << "a list of " << list_kb << " KB";
}

// A list of nothing but separators, without end, runs in a small region
// until it is stopped.
TEST_F(Hostile, EndlessSeparatorsRunInLittleMemory) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory would be measured too";
#endif
    run_options stopped;
    stopped.out_path = "/dev/null";
    stopped.stop_after_seconds = 2;
    program_result r = run_program(TARNWICK_PROGRAM, {"/dev/zero"}, folder, stopped);
    EXPECT_EQ(r.status, 128 + SIGTERM) << "still reading when stopped";
    EXPECT_LE(r.peak_kb, 16384);
}

// A file too large for the memory the process may have is read as a pipe
// is, squeezed as it comes, where its names fit.
TEST_F(Hostile, AFileLargerThanMemoryIsSqueezed) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    run_options small;
    small.memory_limit = 64L << 20;
    program_result r = run("first.obj\n" + std::string(100 << 20, ' ') + "\nsecond.obj\n", {"objs.lst"}, small);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "-+first.obj &\r\n-+second.obj\r\n");
}

// Standard output left non-blocking by another program: a full pipe is
// waited for, not taken as a failed write.
TEST_F(Hostile, ANonBlockingPipeIsWaitedFor) {
    std::string list;
    for (int i = 0; i < 1000000; ++i) list += "module" + std::to_string(i) + ".obj\n";
    write_file(folder + "/objs.lst", list);
    run_options nonblocking;
    nonblocking.out_nonblocking_pipe = true;
    program_result r = run_program(TARNWICK_PROGRAM, {"-w", "objs.lst"}, folder, nonblocking);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string want;
    for (int i = 0; i < 1000000; ++i) want += "-+module" + std::to_string(i) + ".obj\r\n";
    EXPECT_TRUE(r.out == want) << r.out.size() << " bytes of " << want.size();
}

// On a terminal each line goes out as it is made; into a file the response
// goes out in blocks. strace counts the program's writes to standard
// output, on a terminal that script gives it and into a file.
TEST_F(Hostile, ATerminalGetsEachLineAtOnce) {
    if (std::system("command -v script > /dev/null && command -v strace > /dev/null") != 0)
        GTEST_SKIP() << "script or strace is not installed (Debian: bsdutils, strace)";
    std::string list;
    for (int i = 0; i < 50; ++i) list += "m" + std::to_string(i) + ".obj\n";
    write_file(folder + "/objs.lst", list);
    const std::string trace = "strace -o trace.txt -e trace=write " + std::string(TARNWICK_PROGRAM) + " objs.lst";
    auto writes = [&](const std::string& command) {
        std::system(("cd '" + folder + "' && " + command + " && grep -c '^write(1,' trace.txt > count.txt").c_str());
        return std::atoi(read_file(folder + "/count.txt").c_str());
    };
    int terminal = writes("script -qec \"" + trace + "\" /dev/null > /dev/null");
    int file = writes(trace + " > out.txt");
    if (terminal == 0 && file == 0) GTEST_SKIP() << "strace cannot trace here";
    EXPECT_EQ(terminal, 50) << "a line at a time";
    EXPECT_EQ(file, 1) << "one block";
}

}  // namespace

