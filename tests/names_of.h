// The names a name text holds, in order, for the tests to compare: its text
// split by the plain reading of the rules, the last name where the text
// says it is.
#pragma once
#include <string>
#include <vector>

#include "../tool/file_list.h"
#include "reference_split.h"

inline std::vector<std::string> names_of(const name_text& table) {
    if (table.last_name == nullptr) {
        std::vector<std::string> names = reference_names(std::string(table.text, table.end));
        if (!names.empty()) names.push_back("(the table says it holds no names)");
        return names;
    }
    std::vector<std::string> names = reference_names(std::string(table.text, table.last_name));
    std::vector<std::string> last = reference_names(std::string(table.last_name, table.last_end));
    names.push_back(last.size() == 1 ? last[0] : "(the table's last name is not one name)");
    if (!reference_names(std::string(table.last_end, table.end)).empty()) names.push_back("(names after the last one)");
    return names;
}
