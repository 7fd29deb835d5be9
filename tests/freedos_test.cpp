// The DOS program on a real FreeDOS kernel under QEMU, against the end-to-end
// case table: one boot of the FreeDOS floppy given at build time runs every
// case from the shared batch file (tests/dos_batch.h) on a FAT16 hard disk
// made here with mtools, and the files are read back from that disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos_batch.h"
#include "run_program.h"

namespace {

const dos_runner FREEDOS{RUNNER_TAGS, false, true};

const std::vector<dos_case>& all_cases() {
    static const std::vector<dos_case> cases = dos_cases(FREEDOS);
    return cases;
}

// The hard disk: an MBR and one FAT16 partition (type 04) from sector 63, in
// 16 heads of 63 sectors a cylinder (20 MB, room for the long lists and
// their responses); mtools reach it at this offset. Its clusters of 4
// sectors make about 10,000, as FAT16 needs more than 4,085.
constexpr unsigned HEADS = 16, SECTORS = 63, CYLINDERS = 40, FIRST = 63, TOTAL = CYLINDERS * HEADS * SECTORS;
const std::string PARTITION = "@@" + std::to_string(FIRST * 512);

std::string chs(unsigned lba) {
    unsigned c = lba / (HEADS * SECTORS), h = lba / SECTORS % HEADS, s = lba % SECTORS + 1;
    return {static_cast<char>(h), static_cast<char>((c >> 2 & 0xC0) | s), static_cast<char>(c & 0xFF)};
}

std::string le32(unsigned v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

std::string disk_image() {
    std::string image(TOTAL * 512, '\0');
    std::string entry = "\x80" + chs(FIRST) + "\x04" + chs(TOTAL - 1) + le32(FIRST) + le32(TOTAL - FIRST);
    image.replace(446, entry.size(), entry);
    image[510] = '\x55';
    image[511] = '\xAA';
    return image;
}

int shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes `entry` for the list's first cluster in every FAT of the partition
// (FFFFh: the chain ends there, while the directory entry keeps the whole
// size; FFF7h: the next cluster is bad).
bool set_first_cluster(const std::string& image_path, const std::string& dos_path, unsigned entry) {
    std::string listing = make_temp_folder() + "/chain.txt";
    if (shell("MTOOLS_SKIP_CHECK=1 mshowfat -i '" + image_path + PARTITION + "' '::" + dos_path + "' > '" + listing + "'") != 0)
        return false;
    std::string shown_chain = read_file(listing);  // "::/C001/OBJS.LST <3-5>"
    size_t open = shown_chain.find('<');
    if (open == std::string::npos) return false;
    unsigned cluster = static_cast<unsigned>(std::stoul(shown_chain.substr(open + 1)));
    std::string image = read_file(image_path);
    const size_t boot = FIRST * 512;
    auto word = [&](size_t at) { return static_cast<unsigned char>(image[at]) | static_cast<unsigned char>(image[at + 1]) << 8; };
    size_t reserved = word(boot + 14), fats = static_cast<unsigned char>(image[boot + 16]), fat_sectors = word(boot + 22);
    for (size_t f = 0; f < fats; ++f) {
        size_t at = boot + (reserved + f * fat_sectors) * 512 + 2 * cluster;
        image[at] = static_cast<char>(entry & 0xFF);
        image[at + 1] = static_cast<char>(entry >> 8);
    }
    write_file(image_path, image);
    return true;
}

struct freedos_run {
    std::string root, skipped;
};

const freedos_run& run_all() {
    static freedos_run run = [] {
        freedos_run r;
        const std::string floppy = TARNWICK_FREEDOS_IMAGE;
        if (floppy.empty() || read_file(floppy).empty()) {
            r.skipped = "no FreeDOS boot floppy: configure with -DTARNWICK_FREEDOS_IMAGE=/path/to/boot.img";
            return r;
        }
        if (shell("command -v qemu-system-i386 >/dev/null && command -v mcopy >/dev/null") != 0) {
            r.skipped = "qemu-system-i386 or mtools is not installed (Debian: qemu-system-x86, mtools)";
            return r;
        }
        r.root = make_temp_folder();
        const std::string disk = r.root + "/disk", mtools = "cd '" + r.root + "' && MTOOLS_SKIP_CHECK=1 ";
        mkdir(disk.c_str(), 0755);
        // The package test points this at the program it unpacked.
        const char* program = std::getenv("TARNWICK_PROGRAM");
        std::string program_image = read_file(program != nullptr ? program : TARNWICK_PROGRAM);
        write_file(disk + "/" PROGRAM_NAME, program_image);
        // The program with its processor test made to fail (the jump taken
        // on an 8086's flags, `cmp ax, 0F000h; je`, made a plain jump), as
        // an older processor would make it.
        size_t test = program_image.find(std::string("\x3D\x00\xF0\x74", 4));
        if (test != std::string::npos) program_image[test + 3] = '\xEB';
        write_file(disk + "/OLDCPU.COM", program_image);
        // VEC.COM writes DOS's critical-error vector (int 24h, from int 21h
        // 3524h: BX, then ES) as four bytes, before the cases and after them.
        write_file(disk + "/VEC.COM", std::string("\xB8\x24\x35\xCD\x21\x06\x53\x89\xE2\xB9\x04\x00\xBB\x01\x00"
                                                  "\xB4\x40\xCD\x21\xB8\x00\x4C\xCD\x21", 24));
        // The boot floppy (A:) filled by a file but for a few kilobytes, and
        // a response appended there to a file of 11 bytes: it runs out of
        // room partway. And a second floppy (B:), write-protected, with a
        // response of 200 names appended to a file there: DOS keeps the
        // writes in its buffers, and only the program's commit before its
        // end meets the error while its own handler answers it (the shell,
        // started with /F, fails its own at its close of the file).
        mkdir((disk + "/FULL").c_str(), 0755);
        write_file(disk + "/FULL/OBJS.LST", list_of(numbered_names("module", 2500)));
        write_file(r.root + "/OLD.RSP", "-+old.obj\r\n");
        write_file(disk + "/FULL/RO.LST", list_of(numbered_names("module", 200)));
        const std::string full_disk = "C:\\" PROGRAM_NAME " C:\\FULL\\OBJS.LST >> A:\\OLD.RSP\r\n" +
                                      record_status("FULL", "C:\\FULL\\RC.TXT") +
                                      "C:\\" PROGRAM_NAME " C:\\FULL\\RO.LST >> B:\\OLD.RSP\r\n" +
                                      record_status("RO", "C:\\FULL\\RORC.TXT") +
                                      "C:\\OLDCPU.COM C:\\FULL\\OBJS.LST > C:\\FULL\\OLDCPU.TXT\r\n" +
                                      record_status("OLD", "C:\\FULL\\OLDRC.TXT");
        write_file(disk + "/RUN.BAT", "C:\\VEC.COM > C:\\VEC1.BIN\r\n" + write_case_batch(disk, all_cases(), PROGRAM_NAME) +
                                          "C:\\VEC.COM > C:\\VEC2.BIN\r\n" + full_disk);
        // The floppy, with a start-up that sends the console to COM1 (a file
        // here), runs the cases and ends QEMU through the isa-debug-exit
        // port: QUIT.COM writes 0 to port F4h, and QEMU exits with status 1.
        write_file(r.root + "/boot.img", read_file(floppy));
        write_file(r.root + "/CONFIG.SYS", "SWITCHES=/N\r\nFILES=30\r\nBUFFERS=20\r\nLASTDRIVE=Z\r\nSHELL=A:\\COMMAND.COM A:\\ /E:2048 /P /F\r\n");
        write_file(r.root + "/AUTOEXEC.BAT", "@ECHO OFF\r\nCTTY COM1\r\nC:\r\nCALL C:\\RUN.BAT\r\nA:\\QUIT.COM\r\n");
        write_file(r.root + "/QUIT.COM", std::string("\xBA\xF4\x00\xB0\x00\xEE\xCD\x20", 8));
        write_file(r.root + "/disk.img", disk_image());
        std::string image = "disk.img" + PARTITION;
        bool made = shell(mtools + "mcopy -o -i boot.img CONFIG.SYS AUTOEXEC.BAT QUIT.COM OLD.RSP :: && " +
                          "mformat -C -i ro.img -f 360 :: && mcopy -i ro.img OLD.RSP :: && " +
                          "free=$(mdir -i boot.img :: | sed -n 's/^ *\\([0-9 ]*\\) bytes free.*/\\1/p' | tr -d ' ') && " +
                          "head -c $((free - 6144)) /dev/zero > FILLER.BIN && mcopy -i boot.img FILLER.BIN :: && " +
                          "mformat -i " + image + " -T " + std::to_string(TOTAL - FIRST) + " -h 16 -s 63 -H 63 -c 4 :: && " +
                          "mcopy -s -i " + image + " disk/* ::") == 0;
        EXPECT_TRUE(made) << "the disks could not be made";
        for (size_t i = 0; made && i < all_cases().size(); ++i)
            if (all_cases()[i].first_cluster_entry != 0)
                EXPECT_TRUE(set_first_cluster(r.root + "/disk.img", "/" + batch_folder(i) + "/objs.lst",
                                              all_cases()[i].first_cluster_entry));
        int code = shell("cd '" + r.root + "' && timeout -s KILL 120 qemu-system-i386 -display none -no-reboot " +
                         "-drive file=boot.img,format=raw,if=floppy -drive file=ro.img,format=raw,if=floppy,index=1,readonly=on " +
                         "-drive file=disk.img,format=raw,if=ide -boot a " +
                         "-serial file:console.txt -device isa-debug-exit,iobase=0xf4,iosize=0x04 >qemu.log 2>&1");
        EXPECT_EQ(code, 1) << (code == 137 ? "FreeDOS hung and QEMU was ended" : "QEMU failed") << "; see "
                           << r.root << "/console.txt";
        mkdir((r.root + "/back").c_str(), 0755);
        EXPECT_EQ(shell(mtools + "mcopy -s -n -i " + image + " ::/ back/"), 0);
        EXPECT_EQ(shell(mtools + "mcopy -n -i boot.img ::/OLD.RSP back/FULL/OLD.RSP"), 0);
        return r;
    }();
    return run;
}

class FreedosCases : public testing::TestWithParam<e2e_case> {};

TEST_P(FreedosCases, WriteTheseBytesAndEndWithThisStatus) {
    const freedos_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    check_dos_case(run.root + "/back", all_cases(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, FreedosCases, testing::ValuesIn(e2e_cases_of(all_cases())), e2e_case_name());

// Standard output goes to a file in every case, so standard error, the
// console (sent to COM1, a file here), gets each failure's message too,
// and why a command line was refused.
TEST(FreedosConsole, FailuresReachTheConsole) {
    const freedos_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string console = read_file(run.root + "/console.txt");
    for (const char* line : {"Unable to open the file: nosuch.lst\r\n", "Unknown option -x in -mx\r\nUsage: tarnwick",
                             "No names in the file: PRN\r\n", "Unable to read the file: objs.lst\r\n"})
        EXPECT_NE(console.find(line), std::string::npos) << line;
}

// The start-up's own messages, written before the program proper runs, go
// where the others go: to standard output, a file here, and to the console
// (standard error) as well, so that the person sees them. The processor
// test made to fail gives one.
TEST(FreedosConsole, TheStartUpsMessagesReachTheConsole) {
    const freedos_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const std::string old_cpu = "TARNWICK needs an 80386 or later processor.\r\n";
    EXPECT_EQ(shown(read_file(run.root + "/back/FULL/OLDCPU.TXT")), shown(old_cpu));
    std::string status = read_file(run.root + "/back/FULL/OLDRC.TXT");
    ASSERT_FALSE(status.empty()) << "the run with a failed processor test did not happen";
    EXPECT_EQ(status[0], '1');
    EXPECT_NE(read_file(run.root + "/console.txt").find(old_cpu), std::string::npos);
}

// The program answers DOS's critical errors itself while it runs (a bad
// cluster is one of the cases); DOS puts the system's handler back from the
// PSP when it ends, so after every case the vector is what it was before.
TEST(FreedosConsole, TheCriticalErrorHandlerIsPutBack) {
    const freedos_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string before = read_file(run.root + "/back/VEC1.BIN"), after = read_file(run.root + "/back/VEC2.BIN");
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(shown(after), shown(before));
}

// A response appended to a file on a disk that runs out of room partway:
// status 1, and the file holds what it held before, not the part of the
// response that fitted (which DOS keeps in its buffers and writes at the
// close: the program cuts the file back first).
TEST(FreedosFullDisk, AFailedAppendLeavesTheFileAsItWas) {
    const freedos_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string status = read_file(run.root + "/back/FULL/RC.TXT");
    ASSERT_FALSE(status.empty()) << "the appending run did not happen";
    EXPECT_EQ(status[0], '1');
    EXPECT_EQ(shown(read_file(run.root + "/back/FULL/OLD.RSP")), shown("-+old.obj\r\n"));
}

// A response appended to a write-protected floppy: DOS kept the writes in
// its buffers, and the program's commit of its output before its end meets
// the error: "Unable to write the response file" and ERRORLEVEL 1, not a
// success followed by the shell's own prompt. It is the case that shows
// the program's critical-error handler answering Fail: with the handler
// made to answer Ignore, the run ended with ERRORLEVEL 0.
TEST(FreedosFullDisk, AWriteProtectedDiskIsAFailedWrite) {
    const freedos_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string status = read_file(run.root + "/back/FULL/RORC.TXT");
    ASSERT_FALSE(status.empty()) << "the run onto the write-protected floppy did not happen";
    EXPECT_EQ(status[0], '1');
    EXPECT_NE(read_file(run.root + "/console.txt").find("Unable to write the response file\r\n"), std::string::npos);
}

// The run's folder stays behind only when a case failed, to be looked at.
testing::Environment* const cleaner =
    testing::AddGlobalTestEnvironment(new remove_folder_when_passed([] { return run_all().root; }));

}  // namespace
