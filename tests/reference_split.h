// What the reader must make of a file list's bytes, split here by the plain
// reading of the rules, independently of the reader's own code: text cut at
// the first Ctrl-Z, carriage returns dropped, names split at white space and
// zero bytes, in order.
#pragma once
#include <string>
#include <vector>

inline std::vector<std::string> reference_split(const std::string& bytes) {
    std::vector<std::string> names;
    std::string name;
    for (char c : bytes) {
        if (c == '\x1a') break;
        if (c == '\r') continue;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\0') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(name);
    return names;
}
