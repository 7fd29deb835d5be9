// The Windows program under Wine against the end-to-end case table: one batch file
// that Wine's cmd runs, each case in its own folder with its output, its
// standard error and its ERRORLEVEL redirected to files, so that the command
// tails reach the program as typed; then the cases the table cannot hold,
// run with their words straight from here (paths outside ASCII, which a
// batch file's code page would not carry, and paths past 260 characters).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cases.h"
#include "reference_split.h"
#include "run_program.h"

namespace {

// Wine's view of a Unix path: drive Z: is the root.
std::string windows_path(const std::string& unix_path) {
    std::string path = "Z:" + unix_path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Lines the case table writes with Linux's line ends come out of a Windows
// program with CR LF.
std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

struct wine_run {
    std::string root, skipped, exe;
    std::vector<e2e_case> cases;
};

// The environment every Wine start here gets: quiet, and a prefix of the
// build's own, which the first start makes.
std::string wine_env() {
    return "WINEDEBUG=-all WINEPREFIX='" + std::string(WINE_PREFIX) + "' WINEDLLOVERRIDES='mscoree,mshtml=' ";
}

const wine_run& run_all() {
    static wine_run run = [] {
        wine_run r;
        if (std::system("command -v wine >/dev/null 2>&1") != 0) {
            r.skipped = "wine is not installed (Debian: wine, wine64)";
            return r;
        }
        r.root = make_temp_folder();
        // The package test points this at the program it unpacked.
        const char* program = std::getenv("TARNWICK_PROGRAM");
        r.exe = r.root + "/" PROGRAM_NAME;
        write_file(r.exe, read_file(program != nullptr ? program : TARNWICK_PROGRAM));
        mkdir((r.root + "/My Tools").c_str(), 0755);
        write_file(r.root + "/My Tools/" PROGRAM_NAME, read_file(r.exe));
        r.cases = cases_for(CASES_FILE, RUNNER_TAGS);
        std::string batch = "@ECHO OFF\r\n";
        for (size_t i = 0; i < r.cases.size(); ++i) {
            std::string f = batch_folder(i), folder = r.root + "/" + f;
            const e2e_case& c = r.cases[i];
            mkdir(folder.c_str(), 0755);
            mkdir((folder + "/My Projects").c_str(), 0755);
            if (c.has_list) {
                write_file(folder + "/objs.lst", c.list);
                write_file(folder + "/My Projects/objs.lst", c.list);
            }
            std::string tail = in_case_folder(unescape(c.arguments), windows_path(folder));
            // A row that names @tools gives the program's own word as well.
            std::string line = windows_path(r.exe) + (tail.empty() ? "" : " " + tail);
            for (size_t at; (at = tail.find("@tools")) != std::string::npos; line = tail)
                tail.replace(at, 6, windows_path(r.root + "/My Tools"));
            batch += "CD /D " + windows_path(folder) + "\r\n";
            batch += line + " > OUT.TXT 2> ERR.TXT\r\n";
            // Wine's cmd now and then fails to start a program that is there
            // (ERRORLEVEL 9009, which the tool never gives): once more, then.
            batch += "IF ERRORLEVEL 9009 " + line + " > OUT.TXT 2> ERR.TXT\r\n";
            batch += "ECHO %ERRORLEVEL% > RC.TXT\r\n";
        }
        write_file(r.root + "/RUN.BAT", batch);
        // The prefix is made (or brought up to date) first, and its
        // background processes are let finish, so that they do not race the
        // cases.
        std::string command = "cd '" + r.root + "' && " + wine_env() + "timeout --kill-after=10 120 wine cmd /c exit " +
                              ">prefix.log 2>&1; " + wine_env() + "timeout 60 wineserver -w; " + wine_env() +
                              "timeout --kill-after=10 300 wine cmd /c '" + windows_path(r.root + "/RUN.BAT") + "' >wine.log 2>&1";
        int status = std::system(command.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_EQ(code, 0) << (code == 124 || code == 137 ? "Wine hung and was ended" : "wine failed") << "; see "
                           << r.root << "/wine.log";
        return r;
    }();
    return run;
}

class WindowsCases : public testing::TestWithParam<e2e_case> {};

TEST_P(WindowsCases, WriteTheseBytesAndEndWithThisStatus) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const e2e_case& c = GetParam();
    size_t index = 0;
    while (index < run.cases.size() && run.cases[index].line != c.line) ++index;
    ASSERT_LT(index, run.cases.size());
    std::string folder = run.root + "/" + batch_folder(index);
    EXPECT_EQ(shown(read_file(folder + "/OUT.TXT")), shown(in_case_folder(c.output, windows_path(folder))));
    EXPECT_EQ(shown(read_file(folder + "/ERR.TXT")), shown(with_crlf(in_case_folder(c.err, windows_path(folder)))))
        << "standard error";
    std::string status = read_file(folder + "/RC.TXT");
    ASSERT_FALSE(status.empty()) << "the case did not run";
    EXPECT_EQ(std::atoi(status.c_str()), c.status);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowsCases, testing::ValuesIn(cases_for(CASES_FILE, RUNNER_TAGS)), e2e_case_name());

// Runs the program with `words`, handed over by Wine as Unix words (which
// it turns into a command line), in `folder`.
program_result run_exe(const std::vector<std::string>& words, const std::string& folder) {
    std::vector<std::string> all = {"-c", "cd \"$0\" && " + wine_env() + "exec timeout --kill-after=10 60 wine \"$@\"",
                                    folder, run_all().exe};
    all.insert(all.end(), words.begin(), words.end());
    return run_program("/bin/sh", all, folder);
}

// Paths outside ASCII open through the wide-character API, whatever the
// ANSI code page (Wine's here is 1252, which has no 日本), and a message
// repeats the path as typed, in UTF-8.
TEST(WindowsPaths, OutsideAsciiOpenAndComeBackInMessages) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string folder = make_temp_folder();
    for (const std::string& name : {std::string("M\xc3\xbcller"), std::string("\xe6\x97\xa5\xe6\x9c\xac")}) {
        SCOPED_TRACE(name);
        mkdir((folder + "/" + name).c_str(), 0755);
        write_file(folder + "/" + name + "/objs.lst", "a.obj\r\nb.obj\r\n");
        program_result r = run_exe({"-w", name + "\\objs.lst"}, folder);
        EXPECT_EQ(shown(r.out), shown("-+a.obj\r\n-+b.obj\r\n"));
        EXPECT_EQ(r.status, 0);
        r = run_exe({name + "\\nosuch.lst"}, folder);
        EXPECT_EQ(shown(r.out), shown("Unable to open the file: " + name + "\\nosuch.lst\r\n"));
        EXPECT_EQ(r.status, 1);
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A path past MAX_PATH (260) opens, as a full path with the long-path
// prefix, and so does one typed with that prefix or as an NT path (\??\).
TEST(WindowsPaths, LongerThan260CharactersOpen) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string folder = make_temp_folder(), deep = folder;
    for (int i = 0; i < 6; ++i) {
        deep += "/" + std::string(50, static_cast<char>('a' + i));
        mkdir(deep.c_str(), 0755);
    }
    write_file(deep + "/objs.lst", "a.obj\n");
    std::string path = windows_path(deep + "/objs.lst");
    ASSERT_GT(path.size(), 260u);
    // Paths typed in an NT form already are passed on as they are.
    for (const std::string& form : {std::string(), std::string("\\??\\"), std::string("\\\\?\\")}) {
        SCOPED_TRACE(form);
        program_result r = run_exe({"-m", form + path}, folder);
        EXPECT_EQ(shown(r.out), shown("-+a.obj &\r\n,,\r\n"));
        EXPECT_EQ(r.status, 0);
    }
    // A short path typed in a deep folder is long in full: it goes to
    // CreateFileW with the prefix (Wine has no 260-character limit, so its
    // relay trace shows which form was asked for).
    std::string middle = folder;
    for (int i = 0; i < 4; ++i) {
        middle += "/" + std::string(50, static_cast<char>('a' + i));
        mkdir(middle.c_str(), 0755);
    }
    mkdir((middle + "/" + std::string(50, 'e')).c_str(), 0755);
    mkdir((middle + "/" + std::string(50, 'e') + "/" + std::string(50, 'f')).c_str(), 0755);
    std::string relative = std::string(50, 'e') + "/" + std::string(50, 'f') + "/objs.lst";
    write_file(middle + "/" + relative, "a.obj\n");
    ASSERT_LT(windows_path(middle).size(), 260u);
    ASSERT_GT(windows_path(middle + "/" + relative).size(), 260u);
    write_file(folder + "/run.sh", "cd '" + middle + "' && " + wine_env() + "WINEDEBUG=trace+relay timeout --kill-after=10 60 wine '" +
                                       run.exe + "' '" + relative + "' > '" + folder + "/out.txt' 2> '" + folder + "/trace.txt'\n");
    std::system(("sh '" + folder + "/run.sh'").c_str());
    EXPECT_EQ(shown(read_file(folder + "/out.txt")), shown("-+a.obj\r\n"));
    std::string trace = read_file(folder + "/trace.txt");
    size_t call = trace.find("Call KERNEL32.CreateFileW(");
    ASSERT_NE(call, std::string::npos) << "no CreateFileW in the relay trace";
    std::string opened = trace.substr(call, trace.find('\n', call) - call);
    EXPECT_NE(opened.find("L\"\\\\\\\\?\\\\"), std::string::npos) << opened;
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A write that fails, onto a full device or into a pipe whose reader went
// away, is a message and status 1, as on the other platforms.
TEST(WindowsWrites, AFailedWriteIsStatusOne) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string folder = make_temp_folder(), list;
    for (int i = 0; i < 100000; ++i) list += "module" + std::to_string(i) + ".obj\r\n";
    write_file(folder + "/objs.lst", list);
    std::string wine = "cd '" + folder + "' && " + wine_env() + "timeout --kill-after=10 60 wine '" + run.exe + "' -m objs.lst";
    for (const std::string& sink : {std::string("> /dev/full"), std::string("| head -c 10 > /dev/null")}) {
        SCOPED_TRACE(sink);
        write_file(folder + "/run.sh", "{ " + wine + " 2> err.txt; echo $? > rc.txt; } " + sink + "\n");
        ASSERT_EQ(std::system(("sh '" + folder + "/run.sh'").c_str()), 0);
        EXPECT_EQ(read_file(folder + "/rc.txt"), "1\n");
        EXPECT_EQ(shown(read_file(folder + "/err.txt")), shown("Unable to write the response file\r\n"));
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A write that fails partway, onto a full disk under cmd's `>>` (a 64 KB
// tmpfs, in a mount namespace of the test's own): the file is cut back to
// what it held before. And the response appended to the list itself reads
// the list as it was when opened, never its own lines.
TEST(WindowsWrites, AppendedOutputKeepsTheFileWhole) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string folder = make_temp_folder(), list;
    for (int i = 0; i < 5000; ++i) list += "module" + std::to_string(i) + ".obj\r\n";
    write_file(folder + "/big.lst", list);
    write_file(folder + "/objs.lst", "a.obj\r\nb.obj\r\n");
    mkdir((folder + "/full").c_str(), 0755);
    write_file(folder + "/RUN.BAT", windows_path(run.exe) + " objs.lst >> objs.lst\r\nCD full\r\n" + windows_path(run.exe) +
                                        " ..\\big.lst >> OLD.RSP\r\nECHO %ERRORLEVEL% > ..\\RC.TXT\r\n");
    // The prefix's wineserver must run inside the namespace, where it sees
    // the full disk: one left running outside would write the file there.
    write_file(folder + "/run.sh", "mount -t tmpfs -o size=64k tmpfs '" + folder + "/full' || exit 99\nprintf 'old\\r\\n' > '" +
                                       folder + "/full/OLD.RSP'\ncd '" + folder + "' && " + wine_env() + "wineserver -k; " +
                                       wine_env() + "timeout --kill-after=10 60 wine cmd /c RUN.BAT > /dev/null 2>&1; " +
                                       wine_env() + "wineserver -k\ncp full/OLD.RSP OLD.RSP\n");
    int status = std::system(("unshare -rm sh '" + folder + "/run.sh' 2>/dev/null").c_str());
    EXPECT_EQ(shown(read_file(folder + "/objs.lst")), shown("a.obj\r\nb.obj\r\n-+a.obj &\r\n-+b.obj\r\n"));
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) GTEST_SKIP() << "no mount namespace here for a full disk";
    EXPECT_EQ(read_file(folder + "/RC.TXT"), "1 \r\n");
    EXPECT_EQ(shown(read_file(folder + "/OLD.RSP")), shown("old\r\n"));
    std::system(("rm -rf '" + folder + "'").c_str());
}

// Why the console tests cannot run here, or nothing: they need Wine and
// `script`, which gives Wine a terminal and so a console of its own.
std::string console_unavailable(const wine_run& run) {
    if (!run.skipped.empty()) return run.skipped;
    if (std::system("command -v script >/dev/null 2>&1") != 0) return "script is not installed (Debian: bsdutils)";
    return "";
}

// Why the tests that run a Windows helper of their own cannot run here, or
// nothing: MinGW-w64 builds the helpers.
std::string helper_unavailable(const wine_run& run) {
    if (!run.skipped.empty()) return run.skipped;
    if (std::system("command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1") != 0) return "no MinGW-w64 for the helper";
    return "";
}

// Builds the helper `source` as `exe` in `folder`, beside a copy of the
// program.
bool build_helper(const wine_run& run, const std::string& folder, const char* source, const std::string& exe) {
    write_file(folder + "/" PROGRAM_NAME, read_file(run.exe));
    return std::system(("x86_64-w64-mingw32-g++ -O1 -municode -static -o '" + folder + "/" + exe + "' '" + source + "'").c_str()) == 0;
}

// Runs `wine` with the shell words `words` in `folder`: standard output to
// out.txt, standard error to err.txt, the status to rc.txt.
void wine_in(const std::string& folder, const std::string& words) {
    write_file(folder + "/run.sh", "cd '" + folder + "' && " + wine_env() + "timeout --kill-after=10 60 wine " + words +
                                       " > out.txt 2> err.txt; echo $? > rc.txt\n");
    std::system(("sh '" + folder + "/run.sh'").c_str());
}

// Runs the shell command `inside` (double quotes in it escaped) in such a
// console, in `folder`, with `env` set before Wine's own; what the console
// draws goes to `screen`, a file in the folder.
void in_console(const std::string& folder, const std::string& inside, const std::string& screen = "/dev/null",
                const std::string& env = "") {
    write_file(folder + "/run.sh", "cd '" + folder + "' && " + wine_env() + env + "timeout --kill-after=10 60 script -qec \"" +
                                       inside + "\" /dev/null > " + screen + "\n");
    std::system(("sh '" + folder + "/run.sh'").c_str());
}

// How many calls of KERNEL32's `function` Wine's relay trace (WINEDEBUG=
// trace+relay) shows.
int relay_calls(const std::string& trace, const std::string& function) {
    const std::string call = "Call KERNEL32." + function + "(";
    int calls = 0;
    for (size_t at = trace.find(call); at != std::string::npos; at = trace.find(call, at + 1)) ++calls;
    return calls;
}

// Text to a console goes as UTF-16, so a path outside ASCII shows as typed
// whatever the console's code page (Wine's console on a terminal, here one
// that `script` makes, would show UTF-8 bytes through code page 437 as
// "M├╝ller"). What the console draws is read back with its cursor moves
// and colours taken out.
TEST(WindowsConsole, TextOutsideAsciiShowsAsTyped) {
    const wine_run& run = run_all();
    if (std::string why = console_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    std::string folder = make_temp_folder();
    in_console(folder, "wine '" + run.exe + "' 'M\xc3\xbcller.lst'", "shown.txt");  // status 1: no such list
    std::string screen = read_file(folder + "/shown.txt"), text;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] != '\x1b') {
            text += screen[i];
            continue;
        }
        // An escape sequence: ESC [ parameters, then a letter.
        while (++i < screen.size() && !std::isalpha(static_cast<unsigned char>(screen[i])) && screen[i] != '~') {
        }
    }
    EXPECT_NE(text.find("M\xc3\xbcller.lst"), std::string::npos) << shown(screen);
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A list typed at the console comes through as typed, whatever the
// console's code page: names outside ASCII, and outside code page 437 too.
// A helper (console_typer.cpp, built here with MinGW-w64) types them into
// a console that `script` gives Wine, and runs the program on CON there.
TEST(WindowsConsole, AListTypedAtTheConsoleKeepsItsCharacters) {
    const wine_run& run = run_all();
    if (std::string why = console_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    if (std::string why = helper_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    std::string folder = make_temp_folder();
    ASSERT_TRUE(build_helper(run, folder, CONSOLE_TYPER, "typer.exe"));
    in_console(folder, "wine typer.exe '" PROGRAM_NAME " CON'; echo \\$? > rc.txt");
    EXPECT_EQ(read_file(folder + "/rc.txt"), "0\n");
    EXPECT_EQ(shown(read_file(folder + "/out.txt")), shown("-+M\xc3\xbcller.obj &\r\n-+\xe6\x97\xa5\xe6\x9c\xac\r\n"));
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A character outside the BMP typed at the console whose surrogate pair a
// read cuts in two (a line of 1,022 letters and then U+1F600: a read takes
// at most 1,023 UTF-16 units) comes through whole, not as two halves
// turned into replacement characters.
TEST(WindowsConsole, ACharacterWhoseSurrogatesTwoReadsSplitComesThroughWhole) {
    const wine_run& run = run_all();
    if (std::string why = console_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    if (std::string why = helper_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    std::string folder = make_temp_folder();
    ASSERT_TRUE(build_helper(run, folder, CONSOLE_TYPER, "typer.exe"));
    const std::string name = std::string(1022, 'a') + "\xf0\x9f\x98\x80";
    write_file(folder + "/typed.txt", name + " b.obj\r");
    in_console(folder, "wine typer.exe '" PROGRAM_NAME " CON' typed.txt; echo \\$? > rc.txt");
    EXPECT_EQ(read_file(folder + "/rc.txt"), "0\n");
    EXPECT_EQ(shown(read_file(folder + "/out.txt")), shown("-+" + name + " &\r\n-+b.obj\r\n"));
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A line to the console longer than a console write's piece (a name of
// 3,000 bytes of three-byte characters) is cut between pieces inside a
// character: the cut character's bytes wait for the rest, and the console
// shows every character (some twice, as it redraws), none of them as a
// replacement character or as its bytes in the console's code page
// (437's 0xE6 is U+00B5).
TEST(WindowsConsole, ALineCutInsideACharacterShowsWhole) {
    const wine_run& run = run_all();
    if (std::string why = console_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    std::string folder = make_temp_folder();
    std::string name;
    for (int i = 0; i < 1000; ++i) name += "\xe6\x97\xa5";
    write_file(folder + "/objs.lst", name + "\r\n");
    in_console(folder, "wine '" + run.exe + "' objs.lst", "shown.txt");
    std::string screen = read_file(folder + "/shown.txt");
    size_t shown_characters = 0;
    for (size_t at = screen.find("\xe6\x97\xa5"); at != std::string::npos; at = screen.find("\xe6\x97\xa5", at + 3))
        ++shown_characters;
    EXPECT_GE(shown_characters, 1000u);
    EXPECT_EQ(screen.find("\xef\xbf\xbd"), std::string::npos) << "a replacement character";
    EXPECT_EQ(screen.find("\xc2\xb5"), std::string::npos) << "a character's bytes in code page 437";
    std::system(("rm -rf '" + folder + "'").c_str());
}

// Text for the console that is not UTF-8 (a list that `dir /b` wrote at
// code page 437, where u with two dots is byte 81h) shows in the console's
// own code page, as `type` shows it, not as replacement characters.
TEST(WindowsConsole, TextThatIsNotUtf8ShowsInTheConsolesCodePage) {
    const wine_run& run = run_all();
    if (std::string why = console_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    std::string folder = make_temp_folder();
    write_file(folder + "/objs.lst", "M\x81ller.obj\r\n");
    in_console(folder, "wine '" + run.exe + "' objs.lst", "shown.txt");
    std::string screen = read_file(folder + "/shown.txt");
    EXPECT_NE(screen.find("-+M\xc3\xbcller.obj"), std::string::npos) << shown(screen);
    std::system(("rm -rf '" + folder + "'").c_str());
}

// The console's mode is asked once a handle, not again for every line it
// gets: Wine's relay trace counts the calls for a thousand lines and two.
TEST(WindowsConsole, TheConsoleModeIsAskedOnce) {
    const wine_run& run = run_all();
    if (std::string why = console_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    std::string folder = make_temp_folder();
    auto calls_for = [&](int names) {
        write_file(folder + "/objs.lst", list_of(numbered_names("m", names)));
        in_console(folder, "wine '" + run.exe + "' objs.lst 2> trace.txt", "/dev/null", "WINEDEBUG=trace+relay ");
        return relay_calls(read_file(folder + "/trace.txt"), "GetConsoleMode");
    };
    int few = calls_for(2), many = calls_for(1000);
    EXPECT_GT(few, 0) << "the trace shows no calls at all";
    EXPECT_LT(many - few, 5) << "the mode asked a line at a time";
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A message in place of the response goes to standard error too, but once
// where standard error is standard output's own file (cmd's 2>&1).
TEST(WindowsWrites, AMessageReachesAFileOnceWithBothStreamsInIt) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string folder = make_temp_folder();
    write_file(folder + "/RUN.BAT", windows_path(run.exe) + " nosuch.lst > BOTH.TXT 2>&1\r\n" + windows_path(run.exe) +
                                        " nosuch.lst > OUT.TXT 2> ERR.TXT\r\n");
    std::string command = "cd '" + folder + "' && " + wine_env() + "timeout --kill-after=10 60 wine cmd /c RUN.BAT > /dev/null 2>&1";
    std::system(command.c_str());
    const std::string missing = "Unable to open the file: nosuch.lst\r\n";
    EXPECT_EQ(shown(read_file(folder + "/BOTH.TXT")), shown(missing));
    EXPECT_EQ(shown(read_file(folder + "/OUT.TXT")), shown(missing));
    EXPECT_EQ(shown(read_file(folder + "/ERR.TXT")), shown(missing));
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A message in place of the response goes to standard error too, but once
// where standard error is standard output's own pipe: one anonymous pipe,
// its write end standard output and a duplicate of it standard error, as
// cmd's `| ... 2>&1` leaves them.
TEST(WindowsWrites, AMessageReachesAPipeOnceWithBothStreamsInIt) {
    const wine_run& run = run_all();
    if (std::string why = helper_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    std::string folder = make_temp_folder();
    ASSERT_TRUE(build_helper(run, folder, PIPE_RUNNER, "piped.exe"));
    wine_in(folder, "piped.exe '" PROGRAM_NAME " nosuch.lst'");
    EXPECT_EQ(read_file(folder + "/rc.txt"), "1\n");
    EXPECT_EQ(shown(read_file(folder + "/out.txt")), shown("Unable to open the file: nosuch.lst\r\n"));
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A list read from a named pipe whose writer closes its end when done: the
// read that meets the closed pipe (ERROR_BROKEN_PIPE) is the list's end,
// not a failed read. The writer (list_pipe_server.cpp) pauses halfway.
TEST(WindowsPipes, AListFromAPipeEndsWhereItsWriterClosedIt) {
    const wine_run& run = run_all();
    if (std::string why = helper_unavailable(run); !why.empty()) GTEST_SKIP() << why;
    std::string folder = make_temp_folder();
    ASSERT_TRUE(build_helper(run, folder, LIST_PIPE_SERVER, "server.exe"));
    std::vector<std::string> names = numbered_names("module", 3000);
    write_file(folder + "/list.txt", list_of(names));
    wine_in(folder, "server.exe '" PROGRAM_NAME " -m \\\\.\\pipe\\tarnwick-list' list.txt");
    EXPECT_EQ(read_file(folder + "/rc.txt"), "0\n") << read_file(folder + "/err.txt");
    EXPECT_TRUE(read_file(folder + "/out.txt") == reference_response(names, true)) << shown(read_file(folder + "/out.txt").substr(0, 200));
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A serial port named as the list (AUX, COM1, and any name with COM1's
// name before its extension, as Windows up to 10 takes it) is no console:
// an empty list, never a read that blocks for ever.
TEST(WindowsDevices, ASerialPortIsAnEmptyList) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string folder = make_temp_folder();
    for (const std::string& name : {std::string("COM1"), std::string("AUX"), std::string("\\\\.\\COM1")}) {
        SCOPED_TRACE(name);
        write_file(folder + "/run.sh", "cd '" + folder + "' && " + wine_env() + "timeout -s KILL 20 wine '" + run.exe + "' '" +
                                           name + "' > out.txt 2> /dev/null; echo $? > rc.txt\n");
        std::system(("sh '" + folder + "/run.sh'").c_str());
        std::string out = read_file(folder + "/out.txt");
        if (out.find("Unable to open") != std::string::npos) GTEST_SKIP() << "no serial port behind " << name << " here";
        EXPECT_EQ(shown(out), shown("No names in the file: " + name + "\r\n"));
        EXPECT_EQ(read_file(folder + "/rc.txt"), "1\n") << "137: it hung and was ended";
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

// Only a console gets each line at once: NUL, which Windows also calls a
// character device, gets the response in blocks like a file. Wine's relay
// trace counts the WriteFile calls of the run, cmd's own among them, so a
// list of a thousand names is set against one of two.
TEST(WindowsDevices, NulIsWrittenInBlocks) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string folder = make_temp_folder();
    auto writes_for = [&](int names) {
        write_file(folder + "/objs.lst", list_of(numbered_names("m", names)));
        write_file(folder + "/RUN.BAT", windows_path(run.exe) + " objs.lst > NUL\r\n");
        std::string command = "cd '" + folder + "' && " + wine_env() + "WINEDEBUG=trace+relay timeout --kill-after=10 60 " +
                              "wine cmd /c RUN.BAT > trace.txt 2>&1";
        std::system(command.c_str());
        return relay_calls(read_file(folder + "/trace.txt"), "WriteFile");
    };
    int few = writes_for(2), many = writes_for(1000);
    EXPECT_GT(few, 0) << "the trace shows no writes at all";
    EXPECT_LT(many - few, 5) << "a line at a time into NUL";
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A million names fit, as on Linux.
TEST(WindowsMemory, AMillionNames) {
    const wine_run& run = run_all();
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    std::string folder = make_temp_folder(), list, want;
    for (int i = 0; i < 1000000; ++i) {
        std::string name = "m" + std::to_string(i);
        list += name + "\r\n";
        want += "-+" + name + "\r\n";
    }
    write_file(folder + "/objs.lst", list);
    program_result r = run_exe({"-w", "objs.lst"}, folder);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == want) << "output of " << r.out.size() << " bytes, " << want.size() << " expected";
    std::system(("rm -rf '" + folder + "'").c_str());
}

// The run's folder stays behind only when a case failed, to be looked at.
testing::Environment* const cleaner =
    testing::AddGlobalTestEnvironment(new remove_folder_when_passed([] { return run_all().root; }));

}  // namespace
