// A Windows helper for the pipe tests: serves the bytes of the file its
// second word names through a named pipe, \\.\pipe\tarnwick-list, to the
// command line its first word holds (which names that pipe as its list):
// half of them, a pause, the rest, and then its end of the pipe closed, as
// a writer that is done closes it. Ends with the program's exit code (90
// and up: its own failures). Built and run under Wine by windows_test.cpp.
#include <windows.h>

static char bytes[1 << 20];

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 94;
    HANDLE file = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD size = 0;
    if (file == INVALID_HANDLE_VALUE || !ReadFile(file, bytes, sizeof bytes, &size, nullptr)) return 93;
    CloseHandle(file);
    HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\tarnwick-list", PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                   4096, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return 92;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, argv[1], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) return 91;
    if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return 90;
    DWORD written = 0;
    WriteFile(pipe, bytes, size / 2, &written, nullptr);
    Sleep(300);
    WriteFile(pipe, bytes + size / 2, size - size / 2, &written, nullptr);
    // Every byte read before the end goes: only then is the pipe closed.
    FlushFileBuffers(pipe);
    CloseHandle(pipe);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) return 95;
    DWORD code = 96;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
