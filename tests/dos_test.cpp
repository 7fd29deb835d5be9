// TARNWICK.COM under DOSBox against the end-to-end case table: one DOSBox
// start runs every case from a batch file, each in its own folder with its
// output redirected to a file, and the bytes are compared here.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cases.h"
#include "reference_split.h"
#include "run_program.h"

namespace {

// A case as the batch runs it, with the memory below the program that
// LOADFIX holds while it runs (in KB; 0 for none), so that little is left.
struct dos_case {
    e2e_case c;
    int held_kb;
};

std::vector<std::string> numbered_names(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i) + ".obj");
    return names;
}

// `count` names of 16 bytes: "module", six digits, ".obj".
std::vector<std::string> sixteen_byte_names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string digits = std::to_string(i);
        names.push_back("module" + std::string(6 - digits.size(), '0') + digits + ".obj");
    }
    return names;
}

std::string list_of(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += n + "\r\n";
    return list;
}

e2e_case generated(const std::string& what, const std::string& list, const std::string& output, int status) {
    return e2e_case{"dos", what, "objs.lst", true, list, output, status, "", 0};
}

// Cases the table cannot hold: file lists too large to write out there, and
// runs in less memory than a whole segment. DOS here has 632 KB free, so
// LOADFIX -608 leaves the program a 24 KB block and LOADFIX -628 one too
// small for it to run at all.
std::vector<dos_case> generated_cases() {
    std::vector<std::string> two_thousand = numbered_names("m", 2000), hundred = numbered_names("m", 100);
    const std::string no_memory = "Not enough memory to read the file: objs.lst\r\n";
    // What the manuals promise the 64 KB segment holds.
    std::vector<std::string> promised = sixteen_byte_names(3330);
    return {
        {generated("the segment holds 3,330 names of 16 bytes", list_of(promised), reference_response(promised), 0), 0},
        {generated("two thousand names", list_of(two_thousand), reference_response(two_thousand), 0), 0},
        {generated("names beyond the program's memory", list_of(numbered_names("module", 9000)), no_memory, 1), 0},
        {generated("a 24 KB block holds a hundred names", list_of(hundred), reference_response(hundred), 0), 608},
        {generated("a 24 KB block does not hold two thousand", list_of(two_thousand), no_memory, 1), 608},
        {generated("a 4 KB block is too small to run in", list_of(hundred),
                   "Not enough memory to run TARNWICK.\r\n", 1), 628},
    };
}

// Every case the DOS program runs, built once.
const std::vector<dos_case>& all_dos_cases() {
    static const std::vector<dos_case> cases = [] {
        std::vector<dos_case> all;
        for (const e2e_case& c : cases_for(CASES_FILE, "dos")) all.push_back({c, 0});
        for (const dos_case& c : generated_cases()) all.push_back(c);
        return all;
    }();
    return cases;
}

std::vector<e2e_case> all_dos_e2e_cases() {
    std::vector<e2e_case> cases;
    for (const dos_case& c : all_dos_cases()) cases.push_back(c.c);
    return cases;
}

// Runs every case once, on first use; empty when DOSBox is not installed.
struct dos_run {
    std::string root;
    std::string skipped;
    std::string no_full_disk;  // why the full-disk run could not be set up
};

// Lines that record ERRORLEVEL (0, 1, or 2 and above) in `file`.
std::string record_status(const std::string& label, const std::string& file = "RC.TXT") {
    return "IF ERRORLEVEL 2 GOTO B" + label + "\r\nIF ERRORLEVEL 1 GOTO A" + label + "\r\n" +
           "ECHO 0 > " + file + "\r\nGOTO Z" + label + "\r\n" + ":A" + label + "\r\nECHO 1 > " + file + "\r\nGOTO Z" +
           label + "\r\n" + ":B" + label + "\r\nECHO 2 > " + file + "\r\n:Z" + label + "\r\n";
}

// The response the full-disk run's list gives where there is room.
std::string full_disk_response;

// A 360 KB floppy image that a file fills but for a few kilobytes: the
// response file written there runs out of room.
std::string full_disk_batch(dos_run& r) {
    if (std::system(("PATH=$PATH:/usr/sbin:/sbin mkfs.fat -C -n FULL '" + r.root + "/FULL.IMG' 360 >/dev/null 2>&1").c_str()) != 0) {
        r.no_full_disk = "mkfs.fat is not installed (Debian: dosfstools)";
        return "";
    }
    mkdir((r.root + "/FULLDISK").c_str(), 0755);
    write_file(r.root + "/FULLDISK/FILLER.BIN", std::string(350000, 'x'));
    std::vector<std::string> names = numbered_names("module", 2500);
    full_disk_response = reference_response(names);
    write_file(r.root + "/FULLDISK/objs.lst", list_of(names));
    return "IMGMOUNT A C:\\FULL.IMG -t floppy\r\nCD \\FULLDISK\r\nCOPY FILLER.BIN A:\\ > NUL\r\n"
           "C:\\TARNWICK.COM objs.lst > A:\\OUT.TXT\r\n" + record_status("FULL") +
           "C:\\TARNWICK.COM objs.lst > OUT.TXT\r\n" + record_status("ROOM", "ROOM.TXT");
}

const dos_run& run_all() {
    static dos_run run = [] {
        dos_run r;
        if (std::system("command -v dosbox >/dev/null 2>&1") != 0) {
            r.skipped = "dosbox is not installed (Debian: dosbox)";
            return r;
        }
        r.root = make_temp_folder();
        // The package test points this at the program it unpacked.
        const char* program = std::getenv("TARNWICK_COM");
        write_file(r.root + "/TARNWICK.COM", read_file(program != nullptr ? program : TARNWICK_COM));
        std::string batch;
        const std::vector<dos_case>& cases = all_dos_cases();
        for (size_t i = 0; i < cases.size(); ++i) {
            std::string f = batch_folder(i);
            const e2e_case& c = cases[i].c;
            mkdir((r.root + "/" + f).c_str(), 0755);
            if (c.has_list) write_file(r.root + "/" + f + "/objs.lst", c.list);
            std::string tail = unescape(c.arguments);
            batch += "CD \\" + f + "\r\n";
            // LOADFIX with no program keeps its memory until LOADFIX -F.
            if (cases[i].held_kb > 0) batch += "LOADFIX -" + std::to_string(cases[i].held_kb) + " > NUL\r\n";
            batch += "C:\\TARNWICK.COM" + (tail.empty() ? "" : " " + tail) + " > OUT.TXT\r\n";
            batch += record_status(f);
            if (cases[i].held_kb > 0) batch += "LOADFIX -F > NUL\r\n";
        }
        batch += full_disk_batch(r);
        write_file(r.root + "/RUN.BAT", batch + "EXIT\r\n");
        write_file(r.root + "/dosbox.conf", "[sdl]\nfullscreen=false\n[cpu]\ncycles=max\n[dos]\nkeyboardlayout=none\n"
                                               "[serial]\nserial3=dummy\nserial4=dummy\n");
        // DOSBox may ignore SIGTERM while the program inside it hangs, so
        // SIGKILL follows after a short grace.
        std::string command = "cd '" + r.root + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                              "timeout --kill-after=10 300 dosbox " +
                              "-noconsole -conf dosbox.conf -c 'mount c .' -c 'c:' -c 'RUN.BAT' >dosbox.log 2>&1";
        int status = std::system(command.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_EQ(code, 0) << (code == 124 || code == 137 ? "DOSBox hung and was ended" : "dosbox failed")
                           << "; see " << r.root << "/dosbox.log";
        return r;
    }();
    return run;
}

class DosCases : public testing::TestWithParam<e2e_case> {};

TEST_P(DosCases, WriteTheseBytesAndEndWithThisStatus) {
    const dos_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const e2e_case& c = GetParam();
    size_t index = 0;
    const std::vector<dos_case>& cases = all_dos_cases();
    while (index < cases.size() && (cases[index].c.line != c.line || cases[index].c.what != c.what)) ++index;
    ASSERT_LT(index, cases.size());
    std::string folder = run.root + "/" + batch_folder(index);
    EXPECT_EQ(shown(read_file(folder + "/OUT.TXT")), shown(c.output));
    std::string status = read_file(folder + "/RC.TXT");
    ASSERT_FALSE(status.empty()) << "the case did not run";
    EXPECT_EQ(status[0] - '0', c.status);
}

TEST(DosFullDisk, AShortWriteEndsWithStatusOne) {
    const dos_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    if (!run.no_full_disk.empty()) GTEST_SKIP() << run.no_full_disk;
    std::string status = read_file(run.root + "/FULLDISK/RC.TXT");
    ASSERT_FALSE(status.empty()) << "the full-disk run did not happen";
    EXPECT_EQ(status[0], '1');
    // The same run where there is room succeeds, so the status above is the
    // full disk's.
    std::string with_room = read_file(run.root + "/FULLDISK/ROOM.TXT");
    ASSERT_FALSE(with_room.empty());
    EXPECT_EQ(with_room[0], '0');
    EXPECT_EQ(shown(read_file(run.root + "/FULLDISK/OUT.TXT")), shown(full_disk_response));
}

// The run's folder stays behind only when a case failed, to be looked at.
struct clean_up : testing::Environment {
    void TearDown() override {
        const dos_run& run = run_all();
        if (!run.root.empty() && testing::UnitTest::GetInstance()->Passed())
            std::system(("rm -rf '" + run.root + "'").c_str());
    }
};
testing::Environment* const cleaner = testing::AddGlobalTestEnvironment(new clean_up);

INSTANTIATE_TEST_SUITE_P(Table, DosCases, testing::ValuesIn(all_dos_e2e_cases()), e2e_case_name());

}  // namespace
