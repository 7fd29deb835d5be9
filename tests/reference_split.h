// What the tool must make of a file list, worked out here by the plain
// reading of the rules, independently of the reader's and the writer's code.
#pragma once
#include <string>
#include <vector>

// The names in a file list's bytes: text cut at the first Ctrl-Z, carriage
// returns dropped, names split at white space and zero bytes, in order.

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

// The default (Borland-style) response for `names`: every line but the last
// continues the list.
inline std::string reference_response(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += "-+" + names[i] + (i + 1 < names.size() ? " &\r\n" : "\r\n");
    return out;
}
