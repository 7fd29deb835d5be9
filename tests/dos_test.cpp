// TARNWICK.COM under DOSBox against the end-to-end case table: one DOSBox
// start runs every case from a batch file, each in its own folder with its
// output redirected to a file, and the bytes are compared here.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cases.h"
#include "run_program.h"

namespace {

// Cases the table cannot hold: file lists too large to write out there.
std::vector<e2e_case> generated_cases() {
    std::vector<e2e_case> extra;
    std::string list, output;
    for (int i = 0; i < 2000; ++i) {
        std::string name = "m" + std::to_string(i) + ".obj";
        list += name + "\r\n";
        output += "-+" + name + (i < 1999 ? " &\r\n" : "\r\n");
    }
    extra.push_back({"dos", "two thousand names", "objs.lst", true, list, output, 0, "", 0});
    std::string too_many;
    for (int i = 0; i < 9000; ++i) too_many += "module" + std::to_string(i) + ".obj ";
    extra.push_back({"dos", "names beyond the program's memory", "objs.lst", true, too_many,
                     "Not enough memory to read the file: objs.lst\r\n", 1, "", 0});
    return extra;
}

std::vector<e2e_case> all_dos_cases() {
    std::vector<e2e_case> cases = cases_for(CASES_FILE, "dos");
    for (const e2e_case& c : generated_cases()) cases.push_back(c);
    return cases;
}

std::string folder_of(size_t index) {
    char name[8];
    std::snprintf(name, sizeof name, "C%03zu", index);
    return name;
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
    std::string full_disk_list;
    for (int i = 0; i < 2500; ++i) {
        std::string name = "module" + std::to_string(i) + ".obj";
        full_disk_list += name + "\r\n";
        full_disk_response += "-+" + name + (i < 2499 ? " &\r\n" : "\r\n");
    }
    write_file(r.root + "/FULLDISK/objs.lst", full_disk_list);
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
        std::vector<e2e_case> cases = all_dos_cases();
        for (size_t i = 0; i < cases.size(); ++i) {
            std::string f = folder_of(i);
            mkdir((r.root + "/" + f).c_str(), 0755);
            if (cases[i].has_list) write_file(r.root + "/" + f + "/objs.lst", cases[i].list);
            std::string tail = unescape(cases[i].arguments);
            batch += "CD \\" + f + "\r\n";
            batch += "C:\\TARNWICK.COM" + (tail.empty() ? "" : " " + tail) + " > OUT.TXT\r\n";
            batch += record_status(f);
        }
        batch += full_disk_batch(r);
        write_file(r.root + "/RUN.BAT", batch + "EXIT\r\n");
        write_file(r.root + "/dosbox.conf", "[sdl]\nfullscreen=false\n[cpu]\ncycles=max\n[dos]\nkeyboardlayout=none\n");
        std::string command = "cd '" + r.root + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 dosbox " +
                              "-noconsole -conf dosbox.conf -c 'mount c .' -c 'c:' -c 'RUN.BAT' >dosbox.log 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "dosbox failed; see " << r.root << "/dosbox.log";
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
    std::vector<e2e_case> cases = all_dos_cases();
    while (index < cases.size() && (cases[index].line != c.line || cases[index].what != c.what)) ++index;
    std::string folder = run.root + "/" + folder_of(index);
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

INSTANTIATE_TEST_SUITE_P(Table, DosCases, testing::ValuesIn(all_dos_cases()), e2e_case_name());

}  // namespace
