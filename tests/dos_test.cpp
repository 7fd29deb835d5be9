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
    extra.push_back({"dos", "two thousand names", "objs.lst", true, list, output, 0, 0});
    std::string too_many;
    for (int i = 0; i < 9000; ++i) too_many += "module" + std::to_string(i) + ".obj ";
    extra.push_back({"dos", "names beyond the program's memory", "objs.lst", true, too_many,
                     "Not enough memory to read the file: objs.lst\r\n", 1, 0});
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
};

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
            batch += "IF ERRORLEVEL 2 GOTO B" + f + "\r\nIF ERRORLEVEL 1 GOTO A" + f + "\r\n";
            batch += "ECHO 0 > RC.TXT\r\nGOTO Z" + f + "\r\n";
            batch += ":A" + f + "\r\nECHO 1 > RC.TXT\r\nGOTO Z" + f + "\r\n";
            batch += ":B" + f + "\r\nECHO 2 > RC.TXT\r\n:Z" + f + "\r\n";
        }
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
