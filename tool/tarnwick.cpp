// The driver: options, the file list, and the response file in the style the
// options select. The only place that prints a message or decides the exit
// status; the reader and the writer report what happened.
#include "tarnwick.h"

#include "../io/text_out.h"
#include "../options/options.h"
#include "../platform/platform.h"
#include "file_list.h"
#include "response.h"

namespace {

const char USAGE[] =
    "Usage: tarnwick [-wms] <filelist>\n\n"
    "where <filelist> is the name of a file containing the\n"
    "filenames to build the librarian response file with.\n"
    "The response file is sent to the standard output device.\n"
    "\n"
    "Options are:\n"
    "\n"
    "    -m   Generate Microsoft C LIB style response file\n"
    "    -w   Generate Watcom WLIB style response file\n"
    "    -s   Generate Symantec C++ LIB style response file\n"
    "\nBy default a Borland TLIB style response file is generated.\n";

// What a run printed in place of the response: the usage text, or a
// message about the file list, which ends "the file: <path>".
struct message {
    const char* what;
    const char* path;  // null for the usage text
};

void print_message(text_out& out, message m) {
    out_text(out, m.what);
    if (m.path == nullptr) return;
    out_text(out, " the file: ");
    out_text(out, m.path);
    out_text(out, "\n");
}

// Words after the file list are never scanned: an option there would be
// lost without a word, so the warning names them (an empty one as "").
void warn_ignored(text_out& err, int16_t count, char* const ignored[]) {
    out_text(err, "Ignored after the file list:");
    for (int16_t i = 0; i < count && ignored[i] != nullptr; ++i) {
        out_text(err, " ");
        out_text(err, ignored[i][0] == '\0' ? "\"\"" : ignored[i]);
    }
    out_text(err, "\n");
}

// Runs the tool up to the response: writes it and returns a message with
// no text, or returns the message to print in its place.
message run(text_out& out, text_out& err, int16_t word_count, char* words[], const tarnwick_buffers& buffers) {
    const message usage{USAGE, nullptr};
    response_style style{false, false};
    char* argument = nullptr;
    int16_t result;
    do {
        result = scan_option(word_count, words, "mw", &argument);
        if (result == OPT_ERROR) return usage;
        if (result == 'm') style.microsoft_style = true;
        if (result == 'w') style.watcom_style = true;
    } while (result != OPT_END && result != OPT_WORD);
    if (word_count - option_index < 1) return usage;
    const char* path = words[option_index];
    if (word_count - option_index > 1) warn_ignored(err, word_count - option_index - 1, words + option_index + 1);

    name_table file_names;
    switch (read_file_list(path, &file_names, buffers.read_size)) {
    case LIST_NOT_OPENED: return message{"Unable to open", path};
    case LIST_NOT_READ: return message{"Unable to read", path};
    case LIST_NO_MEMORY: return message{"Not enough memory to read", path};
    case LIST_UTF16: return message{"UTF-16 text, not plain text, in", path};
    case LIST_READ: break;
    }
    if (file_names.last_name == nullptr) return message{"No names in", path};
    write_response(out, file_names, style);
    return message{nullptr, nullptr};
}

}  // namespace

int16_t tarnwick_main(int16_t word_count, char* words[], const tarnwick_buffers& buffers) {
    text_out out = text_out_on(STDOUT_HANDLE, buffers.out_block, buffers.out_size);
    char err_block[TEXT_OUT_MIN_BLOCK];
    text_out err = text_out_on(STDERR_HANDLE, err_block, sizeof err_block, buffers.err_crlf);
    message failure = run(out, err, word_count, words, buffers);
    print_message(out, failure);
    // A response that did not reach its file must not look like a success;
    // a message that did not reach it must not be lost.
    if (!out_flush(out)) {
        print_message(err, failure);
        out_text(err, "Unable to write the response file\n");
        failure.what = "";
    }
    out_flush(err);
    return failure.what == nullptr ? 0 : 1;
}
