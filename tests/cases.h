// The end-to-end case table shared by the Linux, DOS and Windows test runs.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

struct e2e_case {
    std::string where, what, arguments;  // arguments as the table writes them
    bool has_list;
    std::string list, output;
    int status;
    std::string err;  // standard error, checked where it can be captured
    int line;
};

// Reads the table; a malformed line fails the test that loads it.
std::vector<e2e_case> load_cases(const std::string& path);
// The cases for one runner: every "all" row and the rows that name any of
// its tags (RUNNER_TAGS, comma-separated: the behaviours its platform and
// the runner itself show, which cmake/platforms/ declares).
std::vector<e2e_case> cases_for(const std::string& path, const std::string& tags);
// The usage text with plain line feeds, as standard error has it on Linux.
std::string usage_with_line_feeds();
// Undoes the table's escapes.
std::string unescape(const std::string& text);
// The argument words, split at spaces, escapes undone.
std::vector<std::string> split_words(const std::string& arguments);
// `text` with every "@dir" made the case's folder, `folder`.
std::string in_case_folder(std::string text, const std::string& folder);
// The folder of the index-th case in a batch run: C000, C001, ...
std::string batch_folder(size_t index);
// Bytes shown readably for a failure message.
std::string shown(const std::string& bytes);
// Names for the generated cases and the runners' own tests (stem0.obj,
// stem1.obj, ...), and a list of names, one a CR LF line.
std::vector<std::string> numbered_names(const std::string& stem, int count);
std::string list_of(const std::vector<std::string>& names);

// Names a test after its case.
struct e2e_case_name {
    std::string operator()(const testing::TestParamInfo<e2e_case>& info) const;
};

// A batch runner's folder, removed when every test passed and left behind
// to be looked at when one failed: `root` gives it (empty: nothing ran).
struct remove_folder_when_passed : testing::Environment {
    std::string (*root)();
    explicit remove_folder_when_passed(std::string (*r)()) : root(r) {}
    void TearDown() override;
};

// A case is shown by its line and name when a test fails.
inline void PrintTo(const e2e_case& c, std::ostream* os) { *os << "line " << c.line << ": " << c.what; }
