// The names a name table holds, in order, for the tests to compare.
#pragma once
#include <string>
#include <vector>

#include "../tool/file_list.h"

// Each block holds its names one after another, each with its zero byte;
// the table knows its last name.
inline std::vector<std::string> names_of(const name_table& table) {
    std::vector<std::string> names;
    const char* last = nullptr;
    for (const name_block* b = table.first; b != nullptr; b = b->next)
        for (const char* n = b->bytes; n < b->bytes + b->used; n += names.back().size() + 1) {
            names.emplace_back(n);
            last = n;
        }
    if (last != table.last_name) names.push_back("(the table's last name is not the last one read)");
    return names;
}
