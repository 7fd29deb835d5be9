// Names parameterised tests after their case's `what`, so a failure says
// which case it was.
#pragma once
#include <cctype>
#include <string>

#include <gtest/gtest.h>

struct case_name {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name + "_" + std::to_string(info.index);
    }
};
