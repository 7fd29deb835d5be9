// The DOS runners' shared cases, batch file and checks.
#include "dos_batch.h"

#include <sys/stat.h>

#include "reference_split.h"
#include "run_program.h"

namespace {

// `count` names of 16 bytes: "module", six digits, ".obj".
std::vector<std::string> sixteen_byte_names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string digits = std::to_string(i);
        names.push_back("module" + std::string(6 - digits.size(), '0') + digits + ".obj");
    }
    return names;
}

e2e_case generated(const std::string& what, const std::string& list, const std::string& output, int status) {
    return e2e_case{"dos", what, "objs.lst", true, list, output, status, "", 0};
}

dos_case fits(const std::string& what, const std::vector<std::string>& names) {
    return {generated(what, list_of(names), reference_response(names), 0), 0, 0};
}

}  // namespace

std::vector<dos_case> dos_cases(const dos_runner& runner) {
    std::vector<dos_case> all;
    for (const e2e_case& c : cases_for(CASES_FILE, runner.tags)) all.push_back({c, 0, 0});
    std::vector<std::string> two_thousand = numbered_names("m", 2000), hundred = numbered_names("m", 100);
    // The list goes through the segment a block at a time: no count of
    // names, and no name's length, is bounded by it.
    all.push_back(fits("100,000 names of 16 bytes", sixteen_byte_names(100000)));
    all.push_back(fits("one name of 300,000 bytes", {std::string(300000, 'n')}));
    all.push_back(fits("two thousand names", two_thousand));
    // Separators write nothing, however long their runs.
    std::vector<std::string> one_long{std::string(60000, 'n')}, sixteens = sixteen_byte_names(3330);
    std::string crlf_lines;
    for (int i = 0; i < 182902; ++i) crlf_lines += "\r\n";
    struct long_run {
        const char* what;
        std::vector<std::string> names;
        std::string separators;
    };
    for (const long_run& run : {long_run{"one name of 60,000 bytes, then blanks", one_long, std::string(365941, ' ')},
                                long_run{"3,330 names, then empty lines", sixteens, crlf_lines},
                                long_run{"3,330 names, then zero bytes", sixteens, std::string(365802, '\0')}})
        all.push_back({generated(run.what, list_of(run.names) + run.separators, reference_response(run.names), 0), 0, 0});
    // A list whose directory entry says more bytes than its cluster chain
    // holds: DOS ends the read early and reports no error. A chain whose
    // next cluster is marked bad: DOS's critical error, which the program
    // answers Fail, so that the read fails. Lines went out before the read
    // failed: the output file is cut back to what it held before, and holds
    // that and the message.
    if (runner.cuts_chains) {
        const std::string read_failure = "Unable to read the file: objs.lst\r\n", before = "-+old.obj\r\n";
        for (unsigned entry : {0xFFFFu, 0xFFF7u}) {
            const char* what = entry == 0xFFFF ? "a cluster chain cut short" : "a bad cluster in the chain";
            all.push_back({generated(what, list_of(numbered_names("module", 300)), read_failure, 1), 0, entry});
            all.push_back({generated(std::string(what) + ", appended", list_of(numbered_names("module", 300)), before + read_failure, 1),
                           0, entry, before});
        }
    }
    if (runner.holds_memory) {
        // DOS here has 632 KB free, so LOADFIX -608 leaves the program a 24 KB
        // block, LOADFIX -620 a 12 KB one, and LOADFIX -626 one that loads it
        // but is too small for it to run in.
        all.push_back({generated("a 24 KB block takes two thousand names", list_of(two_thousand), reference_response(two_thousand), 0),
                       608, 0});
        all.push_back({generated("a 12 KB block takes two thousand names", list_of(two_thousand), reference_response(two_thousand), 0),
                       620, 0});
        all.push_back({generated("a 6 KB block is too small to run in", list_of(hundred), "Not enough memory to run TARNWICK.\r\n", 1),
                       626, 0});
    }
    return all;
}

std::vector<e2e_case> e2e_cases_of(const std::vector<dos_case>& cases) {
    std::vector<e2e_case> all;
    for (const dos_case& c : cases) all.push_back(c.c);
    return all;
}

std::string record_status(const std::string& label, const std::string& file) {
    return "IF ERRORLEVEL 2 GOTO B" + label + "\r\nIF ERRORLEVEL 1 GOTO A" + label + "\r\n" + "ECHO 0 > " + file +
           "\r\nGOTO Z" + label + "\r\n" + ":A" + label + "\r\nECHO 1 > " + file + "\r\nGOTO Z" + label + "\r\n" + ":B" +
           label + "\r\nECHO 2 > " + file + "\r\n:Z" + label + "\r\n";
}

std::string write_case_batch(const std::string& root, const std::vector<dos_case>& cases, const std::string& program) {
    std::string batch;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string f = batch_folder(i);
        const e2e_case& c = cases[i].c;
        mkdir((root + "/" + f).c_str(), 0755);
        if (c.has_list) write_file(root + "/" + f + "/objs.lst", c.list);
        std::string tail = unescape(c.arguments);
        batch += "CD \\" + f + "\r\n";
        // LOADFIX with no program keeps its memory until LOADFIX -F.
        if (!cases[i].before.empty()) write_file(root + "/" + f + "/OUT.TXT", cases[i].before);
        if (cases[i].held_kb > 0) batch += "LOADFIX -" + std::to_string(cases[i].held_kb) + " > NUL\r\n";
        batch += "C:\\" + program + (tail.empty() ? "" : " " + tail) + (cases[i].before.empty() ? " > " : " >> ") + "OUT.TXT\r\n";
        batch += record_status(f);
        if (cases[i].held_kb > 0) batch += "LOADFIX -F > NUL\r\n";
    }
    return batch + "CD \\\r\n";
}

void check_dos_case(const std::string& root, const std::vector<dos_case>& cases, const e2e_case& c) {
    size_t index = 0;
    while (index < cases.size() && (cases[index].c.line != c.line || cases[index].c.what != c.what)) ++index;
    ASSERT_LT(index, cases.size());
    std::string folder = root + "/" + batch_folder(index);
    std::string output = read_file(folder + "/OUT.TXT");
    // A long output is compared whole, and shown only around where it differs.
    size_t differs = 0;
    while (differs < output.size() && differs < c.output.size() && output[differs] == c.output[differs]) ++differs;
    size_t from = differs > 200 ? differs - 200 : 0;
    EXPECT_EQ(shown(output.substr(from, 400)), shown(c.output.substr(from, 400)))
        << output.size() << " bytes where " << c.output.size() << " were expected; they differ from byte " << differs;
    std::string status = read_file(folder + "/RC.TXT");
    ASSERT_FALSE(status.empty()) << "the case did not run";
    EXPECT_EQ(status[0] - '0', c.status);
}
