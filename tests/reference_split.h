// What the tool must make of a file list, worked out here by the plain
// reading of the rules, independently of the reader's and the writer's code.
#pragma once
#include <string>
#include <vector>

// A file that begins with a UTF-16 byte-order mark, either byte order, is
// refused whole; what follows a UTF-8 mark is no such file.
inline bool reference_is_utf16(const std::string& bytes) {
    return bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
}

// The names in a text: carriage returns dropped, names split at white space
// and zero bytes, in order (a Ctrl-Z, which ends a list's text, ends it
// here too).
inline std::vector<std::string> reference_names(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    for (char c : text) {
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

// The names in a file list's bytes: a UTF-8 byte-order mark at the very
// start skipped, then the text's names up to the first Ctrl-Z.
inline std::vector<std::string> reference_split(const std::string& bytes) {
    return reference_names(bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes);
}

// The response for `names` in a style, by the styles' table: the names
// before the last continue the list unless in the Watcom style, the last
// one only in the Microsoft style, which closes with ",,". The default
// (Borland) style: every line but the last continues the list.
inline std::string reference_response(const std::vector<std::string>& names, bool microsoft = false,
                                      bool watcom = false) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        bool continued = i + 1 < names.size() ? !watcom : microsoft;
        out += "-+" + names[i] + (continued ? " &\r\n" : "\r\n");
    }
    return microsoft ? out + ",,\r\n" : out;
}
