/* A plug-in in C, a shared object that parses the words it is handed on a
   state of its own: the installed archive must link into it. */
#include <tarnwick/options.h>

#include <stddef.h>

int plugin_parse(int count, char** words) {
    static int16_t level = 0;
    static const option_spec rows[] = {{'l', 'd', &level, "level"}};
    option_state state = {0};
    if (parse_option_table_state(&state, (int16_t)count, words, 1, rows, NULL) != OPT_END) return -1;
    return level;
}
