// The driver: options, the file list, and the response file in the style the
// options select.
#include "../io/text_out.h"
#include "../options/options.h"
#include "../platform/platform.h"
#include "file_list.h"
#include "run.h"

static int16_t microsoft_style = 0;
static int16_t watcom_style = 0;

[[noreturn]] static void show_usage() {
    out_text("Usage: tarnwick [-wms] <filelist>\n\n");
    out_text("where <filelist> is the name of a file containing the\n");
    out_text("filenames to build the librarian response file with.\n");
    out_text("The response file is sent to the standard output device.\n");
    out_text("\n");
    out_text("Options are:\n");
    out_text("\n");
    out_text("    -m   Generate Microsoft C LIB style response file\n");
    out_text("    -w   Generate Watcom WLIB style response file\n");
    out_text("    -s   Generate Symantec C++ LIB style response file\n");
    out_text("\nBy default a Borland TLIB style response file is generated.\n");
    end_run(1);
}

// Writes one line per name, then the Microsoft closing line.
static void write_response(const name_table& file_names) {
    // Every name but the last continues the list unless in the Watcom style;
    // the last continues it only into the Microsoft closing line.
    const char* before_last = watcom_style ? "" : " &";
    const char* last_suffix = microsoft_style ? " &" : "";
    // The last name is found from the end of the last block that holds any.
    const name_block* last = file_names.first;
    for (const name_block* b = last; b != nullptr; b = b->next)
        if (b->used > 0) last = b;
    const char* last_name = last->bytes + last->used - 1;
    while (last_name > last->bytes && last_name[-1] != '\0') --last_name;
    for (const name_block* b = file_names.first;; b = b->next) {
        out_lines(b->bytes, b == last ? last_name : b->bytes + b->used, "-+", before_last);
        if (b == last) break;
    }
    const char* const line[] = {"-+", last_name, last_suffix};
    out_line(line, 3);
    if (microsoft_style) out_text(",,\n");
}

// Writes a text to standard error as it stands, in pieces a write can take.
static void error_text(const char* text) {
    uint32_t left = __builtin_strlen(text);
    for (uint16_t piece; left > 0; text += piece, left -= piece) {
        piece = left > 0x4000 ? 0x4000 : static_cast<uint16_t>(left);
        sys_write(STDERR_HANDLE, text, piece);
    }
}

// Words after the file list are never scanned: an option there would be
// lost without a word, so the warning names them.
static void warn_ignored(int16_t count, char* const ignored[]) {
    error_text("Ignored after the file list:");
    for (int16_t i = 0; i < count && ignored[i] != nullptr; ++i) {
        error_text(" ");
        error_text(ignored[i]);
    }
    error_text("\r\n");
}

int16_t tarnwick_main(int16_t word_count, char* words[]) {
    char* argument = nullptr;
    int16_t result;
    do {
        result = scan_option(word_count, words, "mw", &argument);
        if (result == OPT_ERROR) show_usage();
        if (result == 'm') microsoft_style = 1;
        if (result == 'w') watcom_style = 1;
    } while (result != OPT_END && result != OPT_WORD);
    if (word_count - option_index < 1) show_usage();

    if (word_count - option_index > 1) warn_ignored(word_count - option_index - 1, words + option_index + 1);

    name_table file_names;
    read_file_list(words[option_index], &file_names);
    if (file_names.count == 0) fail_with_path("No names in the file: ", words[option_index]);

    write_response(file_names);
    return 0;
}

void fail_with_path(const char* text, const char* path) {
    out_text(text);
    out_text(path);
    out_text("\n");
    end_run(1);
}

void end_run(int16_t status) {
    if (!out_flush()) {
        static const char message[] = "Unable to write the response file\r\n";
        sys_write(STDERR_HANDLE, message, sizeof message - 1);
        status = 1;
    }
    sys_exit(status);
}
