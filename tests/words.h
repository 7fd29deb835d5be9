// Command-line words for the option module's tests, and the scanner's
// documented restart.
#pragma once
#include <string>
#include <vector>

#include "../options/options.h"

// The next scan starts afresh from word 1.
inline void restart_scanner() { option_index = 0; }

struct words {
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    // Splits at spaces; word 0 is a stand-in program path.
    explicit words(const std::string& line) {
        texts.push_back("prog");
        size_t at = 0;
        while (at < line.size()) {
            size_t end = line.find(' ', at);
            if (end == std::string::npos) end = line.size();
            texts.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        for (std::string& t : texts) pointers.push_back(&t[0]);
        pointers.push_back(nullptr);
    }
    int16_t count() const { return static_cast<int16_t>(texts.size()); }
};

