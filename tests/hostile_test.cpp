// The host program on hostile and faulty input and output: every case ends
// with its own message and status, never a crash, a hang or a lost name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// A list through a pipe, three times the reader's largest block: names of
// every length up to 300 bytes and each kind of separator, wherever the
// pipe's pieces and the blocks end. Every line is checked.
TEST_F(Hostile, AListOfThreeMegabytesThroughAPipe) {
    std::mt19937 random(20270102);
    static const char* const separators[] = {"\r\n", "\n", " ", "\t", "\r\n\r\n", " \t "};
    std::string list;
    while (list.size() < (3u << 20)) {
        list += std::string(1 + random() % 300, static_cast<char>('a' + random() % 26));
        list += separators[random() % 6];
    }
    run_options piped;
    piped.stdin_bytes = &list;
    program_result r = run("", {"-m", "/dev/stdin"}, piped);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == reference_response(reference_split(list), true)) << r.out.size() << " bytes";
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
    // A text asked for is no response: the failure names what it was
    // written to.
    for (const char* word : {"--version", "--help"}) {
        program_result r = run("", {word}, to_full);
        EXPECT_EQ(r.status, 1) << word;
        const std::string unwritten = "Unable to write standard output\n";
        ASSERT_GE(r.err.size(), unwritten.size()) << word;
        EXPECT_EQ(r.err.substr(r.err.size() - unwritten.size()), unwritten) << word;
        EXPECT_EQ(r.err.find(failure), std::string::npos) << word;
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

// The list streams through one block: an address space far smaller than
// the list is enough.
TEST_F(Hostile, AListLargerThanTheAddressSpaceStreams) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    std::string list;
    std::vector<std::string> names;
    for (int i = 0; i < 3000000; ++i) {
        names.push_back("module" + std::to_string(i) + ".obj");
        list += names.back() + "\n";
    }
    run_options small;
    small.memory_limit = 24L << 20;
    program_result r = run(list, {"objs.lst"}, small);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == reference_response(names)) << r.out.size() << " bytes";
}

// A write that fails partway (a file-size limit, as a full disk) under `>>`:
// the file is cut back to what it held before; the message goes to
// standard error.
TEST_F(Hostile, AFailedAppendLeavesTheFileAsItWas) {
    std::string list;
    for (int i = 0; i < 5000; ++i) list += "module" + std::to_string(i) + ".obj\r\n";
    std::string out = folder + "/old.rsp";
    write_file(out, "-+old.obj\r\n");
    run_options appended;
    appended.out_path = out.c_str();
    appended.out_append = true;
    appended.file_size_limit = 40000;
    program_result r = run(list, {"objs.lst"}, appended);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Unable to write the response file\n");
    EXPECT_EQ(read_file(out), "-+old.obj\r\n");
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

// The program's peak resident memory in KB as /usr/bin/time reports it
// (the test's own fork would count the test's memory too), or -1.
long peak_kb(const std::string& folder, const std::string& command) {
    std::string peak = folder + "/peak.txt";
    std::system(("cd '" + folder + "' && /usr/bin/time -f %M -o '" + peak + "' " + command + " > /dev/null 2>&1").c_str());
    std::string figure = read_file(peak);
    // A run ended by a signal is reported on a line of its own first.
    size_t last = figure.find_last_of("0123456789");
    if (last == std::string::npos) return -1;
    size_t first = figure.find_last_not_of("0123456789", last);
    return std::atol(figure.c_str() + (first == std::string::npos ? 0 : first + 1));
}

// Peak memory stays within a few MB whatever the list: 10^7 names of 16
// bytes from a file and from a pipe, a 4 GB sparse file (zero bytes,
// separators all) with one name at its end, and /dev/zero without end.
TEST_F(Hostile, AnyListRunsInConstantMemory) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory would be measured too";
#endif
    if (std::system("test -x /usr/bin/time") != 0) GTEST_SKIP() << "/usr/bin/time is not installed (Debian: time)";
    constexpr long MOST_KB = 4096;
    {
        std::string list;
        list.reserve(170000000);
        char name[32];
        for (int i = 0; i < 10000000; ++i) list.append(name, std::snprintf(name, sizeof name, "m%010d.obj\n", i));
        write_file(folder + "/objs.lst", list);
    }
    const std::string tool = TARNWICK_PROGRAM;
    std::string sparse = folder + "/sparse.lst";
    write_file(sparse, "");
    ASSERT_EQ(truncate(sparse.c_str(), off_t(4) << 30), 0);
    ASSERT_EQ(std::system(("printf 'last.obj' >> '" + sparse + "'").c_str()), 0);
    for (const std::string& command : {tool + " -m objs.lst", tool + " -m /dev/stdin < objs.lst",
                                       "sh -c 'cat objs.lst | " + tool + " -m /dev/stdin'", tool + " sparse.lst",
                                       "timeout 2 " + tool + " /dev/zero"}) {
        long peak = peak_kb(folder, command);
        EXPECT_GT(peak, 0) << command;
        EXPECT_LE(peak, MOST_KB) << command;
    }
    program_result r = run_program(TARNWICK_PROGRAM, {"sparse.lst"}, folder);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "-+last.obj\r\n");
}

// Standard error into the response's own file (`> out 2>&1`): the warning
// comes whole before the first line, not wherever the output block happened
// to fill, however many blocks the response takes.
TEST_F(Hostile, AWarningIntoTheResponsesFileComesFirst) {
    std::vector<std::string> names;
    std::string list;
    for (int i = 0; i < 200000; ++i) {
        names.push_back("module" + std::to_string(i) + ".obj");
        list += names.back() + "\n";
    }
    write_file(folder + "/objs.lst", list);
    for (const char* redirect : {"> out.rsp 2>&1", ">> out.rsp 2>&1"}) {
        std::remove((folder + "/out.rsp").c_str());
        std::string command = "cd '" + folder + "' && '" TARNWICK_PROGRAM "' -m objs.lst -x " + redirect;
        EXPECT_EQ(std::system(command.c_str()), 0) << redirect;
        std::string out = read_file(folder + "/out.rsp");
        EXPECT_GT(out.size(), size_t(1) << 20) << "more than an output block";
        EXPECT_TRUE(out == "Ignored after the file list: -x\n" + reference_response(names, true))
            << redirect << ": " << out.substr(0, 80);
    }
}

// A list of nothing but separators, without end, is read until it is
// stopped.
TEST_F(Hostile, EndlessSeparatorsAreReadUntilStopped) {
    run_options stopped;
    stopped.out_path = "/dev/null";
    stopped.stop_after_seconds = 2;
    program_result r = run_program(TARNWICK_PROGRAM, {"/dev/zero"}, folder, stopped);
    EXPECT_EQ(r.status, 128 + SIGTERM) << "still reading when stopped";
}

// A name that never ends streams out as it is read: a megabyte of it
// reaches the output before the program is stopped.
TEST_F(Hostile, ANameThatNeverEndsStreamsOut) {
    // /dev/zero through tr: 'n' for ever.
    std::string command = "tr '\\0' n < /dev/zero | timeout 2 " + std::string(TARNWICK_PROGRAM) +
                          " /dev/stdin | head -c 1000000 | wc -c > count.txt";
    ASSERT_EQ(std::system(("cd '" + folder + "' && " + command).c_str()), 0);
    EXPECT_EQ(std::atoi(read_file(folder + "/count.txt").c_str()), 1000000);
}

// The response appended to the list itself reads the list as it was at
// open, never its own output; standard output on the list but not at its
// end would overwrite names not yet read, and is refused before a byte is
// written.
TEST_F(Hostile, TheListAsItsOwnOutput) {
    const std::string tool = TARNWICK_PROGRAM, list = "a.obj\r\nb.obj\r\n";
    struct own_case {
        std::string command, after, err;
        int status;
    };
    for (const own_case& c : {own_case{tool + " objs.lst >> objs.lst", list + "-+a.obj &\r\n-+b.obj\r\n", "", 0},
                              own_case{tool + " objs.lst 1<> objs.lst", list, "Standard output would overwrite the file: objs.lst\n", 1}}) {
        write_file(folder + "/objs.lst", list);
        program_result r = run_program("/bin/sh", {"-c", c.command}, folder);
        EXPECT_EQ(r.status, c.status) << c.command;
        EXPECT_EQ(r.err, c.err) << c.command;
        EXPECT_EQ(shown(read_file(folder + "/objs.lst")), shown(c.after)) << c.command;
    }
}

// Standard input on a socket (as a service manager or a CI runner may hand
// it over) cannot be opened again by its name: /dev/stdin is read where it
// stands.
TEST_F(Hostile, DevStdinOnASocket) {
    int ends[2], out[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(ends[1], 0);
        dup2(out[1], 1);
        close(ends[0]);
        close(ends[1]);
        close(out[0]);
        close(out[1]);
        execl(TARNWICK_PROGRAM, TARNWICK_PROGRAM, "/dev/stdin", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    close(out[1]);
    const std::string list = "a.obj\r\nb.obj\r\n";
    ASSERT_EQ(write(ends[0], list.data(), list.size()), static_cast<ssize_t>(list.size()));
    shutdown(ends[0], SHUT_WR);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got, "-+a.obj &\r\n-+b.obj\r\n");
}

// A list that comes through a FIFO gives its lines while its writer is
// still writing: half a list, then the lines appear, then the rest.
TEST_F(Hostile, LinesComeOutAsTheListArrives) {
    std::string fifo = folder + "/objs.lst";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(TARNWICK_PROGRAM, TARNWICK_PROGRAM, fifo.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    std::string half, rest;
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        names.push_back("module" + std::to_string(i) + ".obj");
        (i < 1000 ? half : rest) += names.back() + "\r\n";
    }
    ASSERT_EQ(write(writer, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    // Lines appear while the writer holds the rest back (ten seconds at most).
    pollfd ready{out[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1) << "no line before the list ended";
    std::string got(4096, '\0');
    ssize_t early = read(out[0], &got[0], got.size());
    ASSERT_GT(early, 0);
    got.resize(static_cast<size_t>(early));
    EXPECT_EQ(got.substr(0, 16), "-+module0.obj &\r");
    ASSERT_EQ(write(writer, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(writer);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(got == reference_response(names)) << got.size() << " bytes";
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
    // Each line as soon as the next name shows it was not the last; the
    // last one's name, then its end.
    EXPECT_EQ(terminal, 51) << "a line at a time";
    EXPECT_EQ(file, 1) << "one block";
}

}  // namespace

