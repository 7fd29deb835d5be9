// A Windows helper for the console tests: types a list into this
// console's input (key events, as a keyboard gives them), then runs the
// command line it is given in the same console, standard output to
// out.txt, and ends with that program's exit code (90 and up: its own
// failures). The list is its own unless a second word names a UTF-8 file
// to type instead, then Ctrl-Z and Enter. Built and run under Wine by
// windows_test.cpp.
#include <windows.h>

#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 3) return 94;
    // Names outside ASCII and outside the console's code page, then Ctrl-Z
    // and Enter, which end a list typed at the console.
    const wchar_t own[] = L"M\u00fcller.obj \u65e5\u672c\r\x1a\r";
    std::vector<wchar_t> text(own, own + sizeof own / sizeof own[0]);
    if (argc == 3) {
        HANDLE file = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        static char bytes[1 << 16];
        DWORD size = 0;
        if (file == INVALID_HANDLE_VALUE || !ReadFile(file, bytes, sizeof bytes, &size, nullptr)) return 96;
        CloseHandle(file);
        text.assign(size + 3, 0);
        int units = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), text.data(), static_cast<int>(size));
        text.resize(units);
        text.insert(text.end(), {L'\x1a', L'\r', 0});
    }
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    std::vector<INPUT_RECORD> records(2 * text.size());
    DWORD count = 0;
    for (const wchar_t* c = text.data(); *c != 0; ++c) {
        for (int down = 1; down >= 0; --down) {
            KEY_EVENT_RECORD& key = records[count].Event.KeyEvent;
            records[count++].EventType = KEY_EVENT;
            key.bKeyDown = down;
            key.wRepeatCount = 1;
            key.wVirtualKeyCode = *c == L'\r' ? VK_RETURN : *c == 0x1a ? 'Z' : 0;
            key.wVirtualScanCode = 0;
            key.uChar.UnicodeChar = *c;
            key.dwControlKeyState = *c == 0x1a ? LEFT_CTRL_PRESSED : 0;
        }
    }
    DWORD written = 0;
    if (!WriteConsoleInputW(in, records.data(), count, &written)) return 90;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE out = CreateFileW(L"out.txt", GENERIC_WRITE, 0, &inherited, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 91;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in;
    start.hStdOutput = out;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, argv[1], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) return 92;
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) return 93;
    DWORD code = 95;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
