// The driver: options, the file list, and the response file in the style the
// options select. The only place that prints a message or decides the exit
// status; the reader and the writer report what happened.
#include "tarnwick.h"

#include "../io/text_out.h"
#include "../options/options.h"
#include "../platform/platform.h"
#include "file_list.h"
#include "response.h"

const char tarnwick_usage[] =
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

namespace {
// What a run printed in place of the response: a text (the usage text, the
// version; empty where the message went to standard error alone), or a
// message about the file list, which ends "the file: <path>"; none (`what`
// null) where the response was written. Whether the run failed
// follows from it: any message but a text asked for is a failure. (A status
// field of its own, or a status returned beside the message, cost the DOS
// program 64 to 96 bytes, which it has not got.)
struct message {
    const char* what;
    const char* path;  // null for a text
};

void print_message(text_out& out, message m) {
    out_text(out, m.what);
    if (m.path == nullptr) return;
    out_text(out, " the file: ");
    out_text(out, m.path);
    out_text(out, "\n");
}

// A word as it would be typed: quoted where it is empty or holds a blank,
// so that the words of a warning can be told apart.
void out_word(text_out& err, const char* word) {
    const char* at = word;
    while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
    const char* quote = *at != '\0' || at == word ? "\"" : "";
    out_text(err, quote);
    out_text(err, word);
    out_text(err, quote);
}

// Words after the file list are never scanned: an option there would be
// lost without a word, so the warning names them.
void warn_ignored(text_out& err, int16_t count, char* const ignored[]) {
    out_text(err, "Ignored after the file list:");
    for (int16_t i = 0; i < count && ignored[i] != nullptr; ++i) {
        out_text(err, " ");
        out_word(err, ignored[i]);
    }
    out_text(err, "\n");
}

// Why the scanner refused `word`, the text before the word: the usage text
// lists every option, so only this tells which of the user's words was
// wrong. The scanner takes letters from the left and stops at the first it
// does not know.
const char* refusal(const char* word) {
    static char unknown[] = "Unknown option -? in ";
    const char* letter = word + 1;
    while (*letter == 'm' || *letter == 'w') ++letter;
    if (*letter == '\0') return "Not an option: ";
    if (*letter == 's') return "Unsupported style -s in ";
    // The switch as typed; a control byte or one of 0x80 and above shows as
    // a question mark (DEL alone is let through: no byte is left to spare on
    // DOS, and no one types it in a command line).
    unknown[15] = word[0];
    unknown[16] = static_cast<signed char>(*letter) > ' ' ? *letter : '?';
    return unknown;
}

// The text a long option word asked for, where one did: no failure.
const char* asked = nullptr;
// What a failed write of standard output says: a text asked for is no
// response file. (Its words live with the long options, which the DOS
// program has none of.)
const char* unwritten;

// Runs the tool up to the response: writes it and returns a message with
// no text, or returns the message to print in its place. Where the command
// line is refused, standard error is told why first.
message run(text_out& out, text_out& err, int16_t word_count, char* words[], const tarnwick_start_facts& facts, int64_t& start) {
    const message usage{tarnwick_usage, nullptr};
    asked = nullptr;  // none yet in this run
    unwritten = "Unable to write the response file\n";
    response_style style{false, false};
    char* argument = nullptr;
    int16_t result;
    do {
        result = scan_option(word_count, words, "mw", &argument);
        if (result == 'm') style.microsoft_style = true;
        if (result == 'w') style.watcom_style = true;
    } while (result != OPT_END && result != OPT_WORD && result != OPT_ERROR);
    if (facts.too_many_words || result == OPT_ERROR || word_count - option_index < 1) {
        const char* word = result == OPT_ERROR ? words[option_index] : "";
        // A long option word (--version) is one the scanner refuses, so no
        // command line that worked before means anything else now.
        if (facts.long_option != nullptr && result == OPT_ERROR && (asked = facts.long_option(word, unwritten)) != nullptr)
            return message{asked, nullptr};
        out_text(err, facts.too_many_words ? "More than 32767 words on the command line"
                      : result == OPT_ERROR ? refusal(word) : "No file list named");
        out_text(err, word);
        out_text(err, "\n");
        return usage;
    }
    const char* path = words[option_index];
    if (word_count - option_index > 1) warn_ignored(err, word_count - option_index - 1, words + option_index + 1);
    // Whatever standard error holds goes out whole, before the response
    // (and before the place a failed run cuts a file back to, where standard
    // error goes into the same file).
    out_flush(err);
    start = sys_end_place(STDOUT_HANDLE);

    // The list a piece at a time, each piece's lines written as it comes:
    // a line needs one name of lookahead, and that the writer keeps. Where
    // the list comes from a writer that has nothing more yet, the lines so
    // far go out before the read that waits for it.
    file_list list;
    list_status status = list_open(&list, path, facts.list_block, facts.list_size);
    if (status == LIST_TEXT) {
        // Standard output on the list itself, not at its end (`1<>objs.lst`):
        // the lines would overwrite names not yet read, and so would the
        // message, which goes to standard error alone. (The end place is
        // asked again, not taken from `start`: the DOS program's compilers
        // made that 48 to 136 bytes larger.)
        if (sys_same_file(list.handle, STDOUT_HANDLE) && sys_end_place(STDOUT_HANDLE) < 0) {
            list_close(&list);
            print_message(err, message{"Standard output would overwrite", path});
            return message{"", nullptr};
        }
        response_writer writer = response_start(out, style);
        text_piece piece;
        // A failed write ends the reading: nothing more would reach the output.
        while (!out.failed && (status = list_next(&list, &piece)) == LIST_TEXT) {
            response_write(writer, piece.text, piece.end);
            if (list.drained) out_more_room(out, out.at);
        }
        list_close(&list);
        if (status == LIST_TEXT || (status == LIST_END && response_end(writer))) return message{nullptr, nullptr};
    }
    // What stands for each list_status, a list read with no names in the
    // place of LIST_END.
    static const char* const NOT_READ[] = {"No names in", "Unable to open", "Unable to read",
                                           "Not enough memory to read", "UTF-16 text, not plain text, in"};
    return message{NOT_READ[status], path};
}

}  // namespace

int16_t tarnwick_main(int16_t word_count, char* words[], const tarnwick_start_facts& facts) {
    text_out out = text_out_on(STDOUT_HANDLE, facts.out_block, facts.out_size);
    // Standard error is written a message at a time, each in one write
    // where the block holds it, so that nothing comes between its parts.
    text_out err = text_out_on(STDERR_HANDLE, facts.err_block, facts.err_size, facts.err_crlf, true);
    // Lines go out while the list is read, so a run can fail after some
    // did. Where standard output is a plain file written at its end (`>`
    // and `>>`), a failed run cuts it back to where the reading began: it
    // then holds what it held before, and the message, as if no line had
    // been written.
    int64_t start = -1;
    message failure = run(out, err, word_count, words, facts, start);
    out_flush(err);
    bool failed = failure.what != nullptr && failure.what != asked;
    if (failed && start >= 0) {
        out_drop(out);
        sys_cut(STDOUT_HANDLE, start);
    }
    // A text asked for (the version) is no response file: its lines end as
    // standard error's do, as the system's own texts end.
    if (!failed) out.crlf = failure.what == nullptr || facts.err_crlf;
    print_message(out, failure);
    // A response that did not reach its file must not look like a success,
    // and a message that did not reach it must not be lost. A message that
    // went into a file (a makefile's `tarnwick objs.lst > objs.rsp`) would
    // reach no one either: standard error gets it too, unless it is that
    // same file. A text asked for (the version) is no failure.
    // What the system still holds of it must reach the disk while this run
    // answers its errors (DOS).
    bool written = out_flush(out) && sys_commit(STDOUT_HANDLE);
    if (!written && start >= 0) sys_cut(STDOUT_HANDLE, start);
    if (!written || (failed && !out.console && !sys_same_file(STDOUT_HANDLE, STDERR_HANDLE))) print_message(err, failure);
    if (!written) out_text(err, unwritten);
    out_flush(err);
    return written && !failed ? 0 : 1;
}
