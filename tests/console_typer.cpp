// A Windows helper for the console tests: types a list into this
// console's input (key events, as a keyboard gives them), then runs the
// command line it is given in the same console, standard output to
// out.txt, and ends with that program's exit code (90 and up: its own
// failures). Built and run under Wine by windows_test.cpp.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 94;
    // Names outside ASCII and outside the console's code page, then Ctrl-Z
    // and Enter, which end a list typed at the console.
    const wchar_t text[] = L"M\u00fcller.obj \u65e5\u672c\r\x1a\r";
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    INPUT_RECORD records[64];
    DWORD count = 0;
    for (const wchar_t* c = text; *c != 0; ++c) {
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
    if (!WriteConsoleInputW(in, records, count, &written)) return 90;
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
