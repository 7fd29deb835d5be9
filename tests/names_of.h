// The names a name table holds, in order, for the tests to compare.
#pragma once
#include <string>
#include <vector>

#include "../tool/file_list.h"

inline std::vector<std::string> names_of(const name_table& table) {
    std::vector<std::string> names;
    for (const name_block* b = table.first; b != nullptr; b = b->next)
        for (const char* n = b->bytes; n < b->bytes + b->used; n += names.back().size() + 1) names.emplace_back(n);
    return names;
}
