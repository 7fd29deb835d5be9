// The host program against the end-to-end case table.
#include <gtest/gtest.h>

#include "cases.h"
#include "run_program.h"

namespace {

class HostCases : public testing::TestWithParam<e2e_case> {};

TEST_P(HostCases, WriteTheseBytesAndEndWithThisStatus) {
    const e2e_case& c = GetParam();
    std::string folder = make_temp_folder();
    ASSERT_FALSE(folder.empty());
    if (c.has_list) write_file(folder + "/objs.lst", c.list);
    program_result r = run_program(TARNWICK_PROGRAM, split_words(c.arguments), folder);
    EXPECT_EQ(shown(r.out), shown(c.output));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(shown(r.err), shown(c.err)) << "standard error";
    std::system(("rm -rf '" + folder + "'").c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, HostCases, testing::ValuesIn(cases_for(CASES_FILE, "host")), e2e_case_name());

}  // namespace
