// A plug-in of someone else's, a shared object that parses the words it is
// handed on a state of its own: the installed archive must link into it.
#include <tarnwick/options.h>

extern "C" int plugin_parse(int count, char** words) {
    static int16_t level = 0;
    static const option_spec rows[] = {option_value('l', &level, "level")};
    option_state state{};
    if (parse_option_table(&state, static_cast<int16_t>(count), words, 1, rows, nullptr) != OPT_END) return -1;
    return level;
}
