/* A C program of someone else's that uses the installed option module: a
   table of rows made by the C11 row makers (or, in C99, by hand), its count
   converted strictly, and a getopt-style loop that reports each error and
   goes on. */
#include <tarnwick/options.h>

#include <stdio.h>
#include <string.h>

static int16_t count = 0;
static const char* name = NULL;
static bool verbose = false;

#if __STDC_VERSION__ >= 201112L
static const option_spec table[] = {
    option_strict_value('n', &count, "how many"),
    option_value('o', &name, "output name"),
    option_flag('v', &verbose, "verbose"),
};
#else
/* C99 has no _Generic: the rows are written by hand. */
static const option_spec table[] = {
    {'n', (char)('d' | OPTION_STRICT), &count, "how many"},
    {'o', 's', (void*)&name, "output name"},
    {'v', '+', &verbose, "verbose"},
};
#endif

/* Scans "vo:" getopt-style on a state of its own: each letter once, each
   error once, then the index of the first positional word. */
static int scan_loop(int argc, char** argv) {
    option_state state = {0};
    char* argument = NULL;
    int16_t c;
    while ((c = scan_option_state(&state, (int16_t)argc, argv, "vo:", &argument)) != OPT_END && c != OPT_WORD) {
        if (c == OPT_ERROR) {
            printf("error: %s\n", option_error_text_state(&state));
            skip_option_error_state(&state);
            continue;
        }
        printf("option %c%s%s\n", c, argument != NULL ? " " : "", argument != NULL ? argument : "");
    }
    printf("words from %d\n", c == OPT_WORD ? state.index : argc);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "scan") == 0) return scan_loop(argc - 1, argv + 1);
    switch (parse_option_table((int16_t)argc, argv, 3, table, NULL)) {
    case OPT_HELP:
        puts("Usage: consumer [-n count] [-o name] [-v]");
        return list_option_help(3, table) ? 0 : 1;
    case OPT_ERROR:
        printf("error: %s\n", option_error_text());
        return 1;
    }
    printf("count %d, name %s, verbose %d\n", count, name != NULL ? name : "(none)", verbose);
    return 0;
}
