// A plug-in that scans the words it is handed on the module's default state
// (option_index, option_switches): linked with the archive's names kept
// private to it, two such plug-ins in one program never share that state.
#include <tarnwick/options.h>

#include <string>

extern "C" const char* plugin_scan(int count, char** words, const char* switches) {
    static std::string seen;
    seen.clear();
    if (switches != nullptr) option_switches = switches;
    char* argument;
    int16_t c;
    while ((c = scan_option(static_cast<int16_t>(count), words, "abxy", &argument)) != OPT_END && c != OPT_WORD)
        seen += c == OPT_ERROR ? '!' : static_cast<char>(c);
    return seen.c_str();
}
