// The platform layer on 64-bit Windows: kernel32 calls underneath, and no
// C runtime. Paths come in as UTF-8 (the start-up makes the words so) and
// are opened through the wide-character API, so that any path the user
// typed opens, also past MAX_PATH where Windows allows it.
#include <windows.h>

#include "platform.h"

namespace {

// The tool counts handles in 16 bits; a Windows handle is a pointer. Slots
// 0 to 2 are the standard handles, the rest open files.
constexpr int16_t FIRST_FILE = 3, SLOTS = 8;
HANDLE slots[SLOTS];

HANDLE handle_of(int16_t handle) {
    if (handle < 0 || handle >= SLOTS) return INVALID_HANDLE_VALUE;
    if (handle < FIRST_FILE) {
        static const DWORD standard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
        return GetStdHandle(standard[handle]);
    }
    return slots[handle];
}

// The path as Windows' wide-character calls take it, in memory of its own.
// A path whose full form (the current folder's path and the typed one) is
// MAX_PATH characters or more opens only as a full path with the prefix
// \\?\ (\\?\UNC\ for \\server\share), which also turns off the translation
// of '/': a short relative path in a deep folder is such a path. Others go
// as typed, so that NUL and CON stay the devices.
wchar_t* wide_path(const char* path) {
    HANDLE heap = GetProcessHeap();
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    wchar_t* wide = length <= 0 ? nullptr : static_cast<wchar_t*>(HeapAlloc(heap, 0, length * sizeof(wchar_t)));
    if (wide == nullptr) return nullptr;
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, length);
    // A path typed in an NT or device form (\\?\, \\.\, \??\) is one
    // already: a full path, which the prefix would only spoil.
    bool nt_form = wide[0] == L'\\' && (wide[1] == L'\\' || wide[1] == L'?') &&
                   (wide[2] == L'?' || wide[2] == L'.') && wide[3] == L'\\';
    if (nt_form) return wide;
    // The full path's length with its terminator, or 0.
    DWORD full_length = GetFullPathNameW(wide, 0, nullptr, nullptr);
    if (full_length <= MAX_PATH) return wide;
    // The full path goes in after room for the prefix, then moves down to it.
    constexpr DWORD ROOM = 8;
    wchar_t* full = static_cast<wchar_t*>(HeapAlloc(heap, 0, (full_length + ROOM) * sizeof(wchar_t)));
    if (full == nullptr) return wide;
    DWORD got = GetFullPathNameW(wide, full_length, full + ROOM, nullptr);
    const wchar_t* from = full + ROOM;
    // Already a device or long path (\\.\, \\?\): as it is.
    if (got == 0 || got >= full_length || (from[0] == L'\\' && from[1] == L'\\' && (from[2] == L'?' || from[2] == L'.'))) {
        HeapFree(heap, 0, full);
        return wide;
    }
    const wchar_t* prefix = L"\\\\?\\";
    if (from[0] == L'\\' && from[1] == L'\\') {
        prefix = L"\\\\?\\UNC";
        from += 1;  // one backslash stays: \\?\UNC\server\share
    }
    wchar_t* at = full;
    for (const wchar_t* p = prefix; *p != 0; ++p) *at++ = *p;
    while ((*at++ = *from++) != 0) {
    }
    HeapFree(heap, 0, wide);
    return full;
}

}  // namespace

int16_t sys_open(const char* path) {
    int16_t slot = FIRST_FILE;
    while (slot < SLOTS && slots[slot] != nullptr) ++slot;
    if (slot == SLOTS) return -1;
    wchar_t* wide = wide_path(path);
    if (wide == nullptr) return -1;
    // A directory cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so it
    // fails here as "not a file".
    HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    HeapFree(GetProcessHeap(), 0, wide);
    if (file == INVALID_HANDLE_VALUE) return -1;
    slots[slot] = file;
    return slot;
}

namespace {

// Whether a standard handle is a console, asked of the system once a
// handle (0: not asked yet, 1: a console, 2: not one).
uint8_t console_known[FIRST_FILE];

bool is_console(int16_t handle, HANDLE h) {
    DWORD mode;
    if (handle < 0 || handle >= FIRST_FILE) return GetConsoleMode(h, &mode) != 0;
    if (console_known[handle] == 0) console_known[handle] = GetConsoleMode(h, &mode) ? 1 : 2;
    return console_known[handle] == 1;
}

// A list typed at the console comes as UTF-16, whatever its code page,
// and goes on as UTF-8 (as the start-up makes the words): at most a third
// as many characters as the bytes asked for, so that the UTF-8 fits. A
// surrogate pair cut between reads waits for its second half.
wchar_t console_high_surrogate;
int32_t read_console(HANDLE from, char* buffer, uint32_t size) {
    wchar_t wide[1024];
    uint32_t most = size / 3 < sizeof wide / sizeof wide[0] - 1 ? size / 3 : sizeof wide / sizeof wide[0] - 1;
    if (most == 0) most = 1;
    DWORD got = 0, kept = 0;
    if (console_high_surrogate != 0) {
        wide[kept++] = console_high_surrogate;
        console_high_surrogate = 0;
    }
    if (!ReadConsoleW(from, wide + kept, most, &got, nullptr)) return -1;
    got += kept;
    if (got > 0 && wide[got - 1] >= 0xD800 && wide[got - 1] < 0xDC00 && got > kept) console_high_surrogate = wide[--got];
    if (got == 0) return console_high_surrogate != 0 ? read_console(from, buffer, size) : 0;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(got), buffer, static_cast<int>(size), nullptr, nullptr);
    return bytes > 0 ? bytes : -1;
}

}  // namespace

int32_t sys_read(int16_t handle, char* buffer, uint32_t size) {
    HANDLE from = handle_of(handle);
    // Of the character devices only the console is read: a serial port
    // (AUX, COM1, and up to Windows 10 com1.lst too) would block for ever,
    // and has no names to give. The others read as empty, as on DOS.
    if (GetFileType(from) == FILE_TYPE_CHAR) return is_console(handle, from) ? read_console(from, buffer, size) : 0;
    DWORD got = 0;
    if (ReadFile(from, buffer, size, &got, nullptr)) return static_cast<int32_t>(got);
    // The writing end of a pipe closed: the end of the text.
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

void sys_close(int16_t handle) {
    if (handle >= FIRST_FILE && handle < SLOTS && slots[handle] != nullptr) {
        CloseHandle(slots[handle]);
        slots[handle] = nullptr;
    }
}

namespace {

// The bytes of an unfinished UTF-8 sequence at the end of the last text
// written to each console handle (standard output and error), which the
// next write goes on from.
struct pending_utf8 {
    char bytes[4];
    uint32_t count;
};
pending_utf8 pending[FIRST_FILE];

// How many bytes of [data, data + size) end in whole UTF-8 sequences: a
// sequence cut at the end is left for later. Bytes that are no UTF-8 count
// as whole, so that they show (as U+FFFD) rather than wait.
uint32_t whole_sequences(const char* data, uint32_t size) {
    uint32_t back = 0;
    while (back < 3 && back < size && (static_cast<unsigned char>(data[size - 1 - back]) & 0xC0) == 0x80) ++back;
    if (back == size) return size;
    unsigned char lead = static_cast<unsigned char>(data[size - 1 - back]);
    uint32_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > back + 1 && length <= 4 && lead < 0xF8 ? size - 1 - back : size;
}

// Text to a console goes as UTF-16, so that it shows as typed whatever the
// console's code page: the tool's bytes are UTF-8.
bool write_console(int16_t handle, HANDLE to, const char* data, uint32_t size) {
    pending_utf8& p = pending[handle];
    char text[1024];
    while (size > 0 || p.count > 0) {
        uint32_t count = p.count;
        __builtin_memcpy(text, p.bytes, count);
        uint32_t taken = size < sizeof text - count ? size : sizeof text - count;
        __builtin_memcpy(text + count, data, taken);
        data += taken;
        size -= taken;
        count += taken;
        uint32_t whole = whole_sequences(text, count);
        p.count = count - whole;
        __builtin_memcpy(p.bytes, text + whole, p.count);
        if (whole == 0) return true;  // wait for the rest of the sequence
        // Text that is not UTF-8 (a list written at code page 437, say) is
        // shown in the console's own code page, as `type` would show it,
        // rather than as replacement characters.
        wchar_t wide[sizeof text];
        int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, static_cast<int>(whole), wide, sizeof text);
        if (units <= 0) units = MultiByteToWideChar(GetConsoleOutputCP(), 0, text, static_cast<int>(whole), wide, sizeof text);
        DWORD written = 0;
        if (units <= 0 || !WriteConsoleW(to, wide, static_cast<DWORD>(units), &written, nullptr)) return false;
    }
    return true;
}

}  // namespace

bool sys_write(int16_t handle, const char* data, uint32_t size) {
    HANDLE to = handle_of(handle);
    if (handle >= 0 && handle < FIRST_FILE && is_console(handle, to)) return write_console(handle, to, data, size);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(to, data, size, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

int64_t sys_file_size(int16_t handle) {
    HANDLE file = handle_of(handle);
    LARGE_INTEGER size;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

bool sys_commit(int16_t) { return true; }

// GetFileType says FILE_TYPE_CHAR for NUL, COM and LPT too; only a console
// has a console mode.
bool sys_is_console(int16_t handle) { return is_console(handle, handle_of(handle)); }

namespace {

// Whether two handles are on one pipe (cmd's 2>&1 duplicates the handle):
// a pipe has no file index, but its name (an anonymous one's too) is its
// own. Where a name cannot be had, nothing tells.
bool same_pipe(HANDLE first, HANDLE second) {
    if (GetFileType(first) != FILE_TYPE_PIPE || GetFileType(second) != FILE_TYPE_PIPE) return false;
    union named {
        FILE_NAME_INFO info;
        char room[sizeof(FILE_NAME_INFO) + 512 * sizeof(wchar_t)];
    } one, other;
    if (!GetFileInformationByHandleEx(first, FileNameInfo, &one, sizeof one) ||
        !GetFileInformationByHandleEx(second, FileNameInfo, &other, sizeof other))
        return false;
    if (one.info.FileNameLength != other.info.FileNameLength) return false;
    for (DWORD i = 0; i < one.info.FileNameLength / sizeof(wchar_t); ++i)
        if (one.info.FileName[i] != other.info.FileName[i]) return false;
    return true;
}

}  // namespace

// A file's volume and index name it whatever handle it is open through; a
// pipe's name, whatever handle it is open through. A device has neither:
// there only the same handle counts as the same, and where nothing tells,
// a message goes to both (a copy too many, rather than none).
bool sys_same_file(int16_t a, int16_t b) {
    HANDLE first = handle_of(a), second = handle_of(b);
    BY_HANDLE_FILE_INFORMATION one, other;
    if (!GetFileInformationByHandle(first, &one) || !GetFileInformationByHandle(second, &other))
        return first == second || same_pipe(first, second);
    return one.dwVolumeSerialNumber == other.dwVolumeSerialNumber && one.nFileIndexHigh == other.nFileIndexHigh &&
           one.nFileIndexLow == other.nFileIndexLow;
}

int64_t sys_end_place(int16_t handle) {
    HANDLE file = handle_of(handle);
    LARGE_INTEGER size, place, zero{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || !SetFilePointerEx(file, zero, &place, FILE_CURRENT))
        return -1;
    return place.QuadPart == size.QuadPart ? place.QuadPart : -1;
}

bool sys_cut(int16_t handle, int64_t size) {
    HANDLE file = handle_of(handle);
    LARGE_INTEGER place;
    place.QuadPart = size;
    return SetFilePointerEx(file, place, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}
