// Reads the end-to-end case table.
#include <gtest/gtest.h>

#include "cases.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Turns a text table, one case a line with fields parted by '|', into e2e_case values, and gives
// the runners helpers for folders, lists and failure messages. cases_for filters what load_cases
// reads by tag; load_cases splits and trims a row first and calls unescape on single fields
// afterwards. Arguments stay escaped in the case, so whoever uses them must call split_words or
// unescape. No state is kept between calls, so each call to load_cases reads the file again.
const char usage_text[] =
    "Usage: tarnwick [-wms] <filelist>\r\n\r\n"
    "where <filelist> is the name of a file containing the\r\n"
    "filenames to build the librarian response file with.\r\n"
    "The response file is sent to the standard output device.\r\n"
    "\r\n"
    "Options are:\r\n"
    "\r\n"
    "    -m   Generate Microsoft C LIB style response file\r\n"
    "    -w   Generate Watcom WLIB style response file\r\n"
    "    -s   Generate Symantec C++ LIB style response file\r\n"
    "\r\nBy default a Borland TLIB style response file is generated.\r\n";

}  // namespace

std::string usage_with_line_feeds() {
    std::string text = usage_text;
    for (size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
    return text;
}

// Markers are tested before backslash escapes, and the order matters: a text that is exactly
// "@usage" gives the CR LF usage text, while one that merely ends in it gets the line-feed copy
// after its own unescaped prefix.
std::string unescape(const std::string& text) {
    if (text == "@usage") return usage_text;
    if (text == "@usage-lf") return usage_with_line_feeds();
    // Standard error's copy of the usage text, after the line that says why.
    const std::string usage_at_end = "@usage";
    if (text.size() > usage_at_end.size() && text.compare(text.size() - usage_at_end.size(), usage_at_end.size(), usage_at_end) == 0)
        return unescape(text.substr(0, text.size() - usage_at_end.size())) + usage_with_line_feeds();
    // Returns at the first match; the recursive call replaces any later "@version" and then undoes
    // the escapes, so the inserted version text passes through them too. 8 is the marker's length.
    for (size_t at = text.find("@version"); at != std::string::npos; at = text.find("@version"))
        return unescape(text.substr(0, at) + TARNWICK_VERSION + text.substr(at + 8));
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        char c = text[++i];
        switch (c) {
        case 'r': bytes += '\r'; break;
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'v': bytes += '\v'; break;
        case 'f': bytes += '\f'; break;
        case '0': bytes += '\0'; break;
        case 'x':
            // Takes at most two digits, so \x41b gives "A" and then "b". std::stoi throws when no
            // hex digit follows.
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        default: bytes += c;  // \\ and anything else stand for themselves
        }
    }
    return bytes;
}

namespace {

// Strips spaces only; tabs and carriage returns stay. A string of nothing but spaces gives an
// empty one.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

std::vector<e2e_case> load_cases(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::vector<e2e_case> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A comment needs its '#' in the first column. Skipped lines still count, so `number`
        // matches the line in the file.
        if (trimmed(line).empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        // std::getline yields no field after a '|' that ends the line. A literal '|' inside a
        // field has to be written \x7c, which is undone only after this split.
        for (std::string field; std::getline(split, field, '|');) fields.push_back(trimmed(field));
        if (fields.size() != 6 && fields.size() != 7) {
            ADD_FAILURE() << path << ":" << number << ": expected 6 or 7 fields, found " << fields.size();
            continue;
        }
        // For "(none)" the list still holds that text, so has_list must be checked first; an empty
        // field means a list that exists and is empty. std::stoi throws if the status is no
        // number.
        cases.push_back(e2e_case{fields[0], fields[1], fields[2], fields[3] != "(none)", unescape(fields[3]),
                                 unescape(fields[4]), std::stoi(fields[5]),
                                 fields.size() == 7 ? unescape(fields[6]) : "", number});
    }
    return cases;
}

std::vector<e2e_case> cases_for(const std::string& path, const std::string& tags) {
    std::vector<std::string> runner_tags;
    std::stringstream split(tags);
    for (std::string tag; std::getline(split, tag, ',');) runner_tags.push_back(tag);
    std::vector<e2e_case> chosen;
    for (const e2e_case& c : load_cases(path)) {
        bool holds = c.where == "all";
        std::stringstream names(c.where);
        // Stops at the first matching name, so a row with several matching tags is chosen once.
        // Names and tags are compared exactly, with no trimming around commas.
        for (std::string name; !holds && std::getline(names, name, ',');)
            for (const std::string& tag : runner_tags) holds = holds || name == tag;
        if (holds) chosen.push_back(c);
    }
    return chosen;
}

std::vector<std::string> split_words(const std::string& arguments) {
    std::vector<std::string> words;
    std::stringstream split(arguments);
    // Splitting comes before unescaping, so \x20 puts a space inside a word. Two spaces in a row
    // give an empty word between them.
    for (std::string word; std::getline(split, word, ' ');) words.push_back(unescape(word));
    return words;
}

std::string in_case_folder(std::string text, const std::string& folder) {
    // Each search starts again from the beginning, so `folder` must not itself contain "@dir", or
    // the loop would never end.
    for (size_t at; (at = text.find("@dir")) != std::string::npos;) text.replace(at, 4, folder);
    return text;
}

// Pads to three digits: 7 gives C007 and 1000 gives C1000. The buffer has room for six digits.
std::string batch_folder(size_t index) {
    char name[8];
    std::snprintf(name, sizeof name, "C%03zu", index);
    return name;
}

std::string shown(const std::string& bytes) {
    std::string text;
    // The bytes are read as unsigned because std::isprint is undefined for negative values, and so
    // that 0xE9 prints as \xe9 without sign extension.
    for (unsigned char c : bytes) {
        if (c == '\n') text += "\\n\n";
        else if (c == '\r') text += "\\r";
        else if (std::isprint(c)) text += static_cast<char>(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        }
    }
    return text;
}

std::string e2e_case_name::operator()(const testing::TestParamInfo<e2e_case>& info) const {
    std::string name = "line" + std::to_string(info.param.line) + "_";
    for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

void remove_folder_when_passed::TearDown() {
    std::string folder = root();
    // Passed() covers the whole test program, so one failure anywhere keeps the folder. The path
    // is quoted for the shell and must not contain a single quote.
    if (!folder.empty() && testing::UnitTest::GetInstance()->Passed()) std::system(("rm -rf '" + folder + "'").c_str());
}

std::vector<std::string> numbered_names(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i) + ".obj");
    return names;
}

// The last name gets its CR LF too, so text appended to the result starts on a new line.
std::string list_of(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += n + "\r\n";
    return list;
}
