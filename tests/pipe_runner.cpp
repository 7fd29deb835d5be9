// A Windows helper for the pipe tests: runs the command line it is given
// with standard output the write end of one anonymous pipe and standard
// error a duplicate of that same handle (as cmd's 2>&1 leaves them), copies
// what comes out of the pipe to its own standard output, and ends with the
// program's exit code (90 and up: its own failures). Built and run under
// Wine by windows_test.cpp.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 94;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE from, to, again;
    if (!CreatePipe(&from, &to, &inherit, 0)) return 93;
    if (!DuplicateHandle(GetCurrentProcess(), to, GetCurrentProcess(), &again, 0, TRUE, DUPLICATE_SAME_ACCESS)) return 92;
    SetHandleInformation(from, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = to;
    start.hStdError = again;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, argv[1], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) return 91;
    CloseHandle(to);
    CloseHandle(again);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    char block[4096];
    DWORD got, written;
    while (ReadFile(from, block, sizeof block, &got, nullptr) && got > 0) WriteFile(out, block, got, &written, nullptr);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 90;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
