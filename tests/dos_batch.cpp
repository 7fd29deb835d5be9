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

// `count` names, each a run of one letter, whose lengths plus one byte each
// add up to `bytes`.
std::vector<std::string> names_filling(int count, size_t bytes) {
    std::vector<std::string> names;
    size_t left = bytes;
    for (int i = 0; i < count; ++i) {
        size_t length = i + 1 < count ? bytes / count - 1 : left - 1;
        names.emplace_back(length, static_cast<char>('a' + i % 26));
        left -= length + 1;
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

// What the manuals promise the 64 KB segment holds: names whose lengths
// plus one byte each add up to 56,610 bytes, whatever their lengths.
constexpr size_t PROMISED_ROOM = 56610;

std::vector<dos_case> dos_cases(const dos_runner& runner) {
    std::vector<dos_case> all;
    for (const e2e_case& c : cases_for(CASES_FILE, runner.tags)) all.push_back({c, 0, 0});
    std::vector<std::string> two_thousand = numbered_names("m", 2000), hundred = numbered_names("m", 100);
    const std::string no_memory = "Not enough memory to read the file: objs.lst\r\n";
    all.push_back(fits("the segment holds 3,330 names of 16 bytes", sixteen_byte_names(3330)));
    for (int count : {1, 2, 3, 5, 40})
        all.push_back(fits("the promised room in " + std::to_string(count) + " names", names_filling(count, PROMISED_ROOM)));
    all.push_back(fits("two thousand names", two_thousand));
    // Separators take no room, however long their runs: squeezing goes on
    // across passes without a byte for each.
    std::vector<std::string> one_long{std::string(PROMISED_ROOM - 1, 'n')}, sixteens = sixteen_byte_names(3330);
    std::string crlf_lines;
    for (int i = 0; i < 182902; ++i) crlf_lines += "\r\n";
    struct long_run {
        const char* what;
        std::vector<std::string> names;
        std::string separators;
    };
    for (const long_run& run : {long_run{"one name of the whole room, then blanks", one_long, std::string(365941, ' ')},
                                long_run{"3,330 names, then empty lines", sixteens, crlf_lines},
                                long_run{"3,330 names, then zero bytes", sixteens, std::string(365802, '\0')}})
        all.push_back({generated(run.what, list_of(run.names) + run.separators, reference_response(run.names), 0), 0, 0});
    all.push_back({generated("names beyond the program's memory", list_of(numbered_names("module", 9000)), no_memory, 1), 0, 0});
    all.push_back({generated("one name beyond the program's memory", std::string(60000, 'n'), no_memory, 1), 0, 0});
    // A list whose directory entry says more bytes than its cluster chain
    // holds: DOS ends the read early and reports no error.
    // A chain whose next cluster is marked bad: DOS's critical error, which
    // the program answers Fail, so that the read fails.
    if (runner.cuts_chains) {
        all.push_back({generated("a cluster chain cut short", list_of(numbered_names("module", 300)),
                                 "Unable to read the file: objs.lst\r\n", 1), 0, 0xFFFF});
        all.push_back({generated("a bad cluster in the chain", list_of(numbered_names("module", 300)),
                                 "Unable to read the file: objs.lst\r\n", 1), 0, 0xFFF7});
    }
    if (runner.holds_memory) {
        // DOS here has 632 KB free, so LOADFIX -608 leaves the program a 24 KB
        // block and LOADFIX -626 one that loads it but is too small for it
        // to run in.
        all.push_back({generated("a 24 KB block holds a hundred names", list_of(hundred), reference_response(hundred), 0), 608, 0});
        all.push_back({generated("a 24 KB block does not hold two thousand", list_of(two_thousand), no_memory, 1), 608, 0});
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
        if (cases[i].held_kb > 0) batch += "LOADFIX -" + std::to_string(cases[i].held_kb) + " > NUL\r\n";
        batch += "C:\\" + program + (tail.empty() ? "" : " " + tail) + " > OUT.TXT\r\n";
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
    EXPECT_EQ(shown(read_file(folder + "/OUT.TXT")), shown(c.output));
    std::string status = read_file(folder + "/RC.TXT");
    ASSERT_FALSE(status.empty()) << "the case did not run";
    EXPECT_EQ(status[0] - '0', c.status);
}
