// The DOS program under DOSBox against the end-to-end case table: one DOSBox
// start runs every case from the shared batch file (tests/dos_batch.h) on
// the folder mounted as C:, and a full floppy besides.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos_batch.h"
#include "reference_split.h"
#include "run_program.h"

namespace {

const dos_runner DOSBOX{RUNNER_TAGS, true, false};

// Every case the DOS program runs here, built once.
const std::vector<dos_case>& all_dos_cases() {
    static const std::vector<dos_case> cases = dos_cases(DOSBOX);
    return cases;
}

// Runs every case once, on first use; empty when DOSBox is not installed.
struct dos_run {
    std::string root;
    std::string skipped;
    std::string no_full_disk;  // why the full-disk run could not be set up
};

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
           "C:\\" PROGRAM_NAME " objs.lst > A:\\OUT.TXT\r\n" + record_status("FULL") +
           "C:\\" PROGRAM_NAME " objs.lst > OUT.TXT\r\n" + record_status("ROOM", "ROOM.TXT");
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
        const char* program = std::getenv("TARNWICK_PROGRAM");
        write_file(r.root + "/" PROGRAM_NAME, read_file(program != nullptr ? program : TARNWICK_PROGRAM));
        std::string batch = write_case_batch(r.root, all_dos_cases(), PROGRAM_NAME) + full_disk_batch(r);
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
    check_dos_case(run.root, all_dos_cases(), GetParam());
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
testing::Environment* const cleaner =
    testing::AddGlobalTestEnvironment(new remove_folder_when_passed([] { return run_all().root; }));

INSTANTIATE_TEST_SUITE_P(Table, DosCases, testing::ValuesIn(e2e_cases_of(all_dos_cases())), e2e_case_name());

}  // namespace
