// Start-up on 64-bit Windows: the command line split as Windows programs
// split it, each word made UTF-8 for the tool, the buffers, and the exit.
// There is no C runtime: this is the program's entry point.
#include <windows.h>

#include "../tool/file_list.h"
#include "../tool/tarnwick.h"

namespace {

// The C runtime's rules for splitting a command line: spaces and tabs
// separate words; double quotes group words with spaces and are dropped;
// 2n backslashes before a quote become n and the quote groups, 2n + 1 become
// n and a literal quote; "" inside quotes is a literal quote; other
// backslashes stand as they are. Word 0, the program, has no backslash
// rules: each quote turns grouping on or off, and it ends at the first
// space or tab outside quotes (so "C:\My Tools"\tarnwick.exe is one word,
// as the C runtime makes it). Writes each word, zero-terminated, into `out`
// (room for the line's length plus one per word) and returns the count.
int split_command_line(const wchar_t* line, wchar_t* out, wchar_t** words, int most) {
    int count = 0;
    const wchar_t* at = line;
    words[count++] = out;
    for (bool quoted = false; *at != 0 && (quoted || (*at != L' ' && *at != L'\t')); ++at) {
        if (*at == L'"')
            quoted = !quoted;
        else
            *out++ = *at;
    }
    *out++ = 0;
    for (;;) {
        while (*at == L' ' || *at == L'\t') ++at;
        if (*at == 0 || count == most) break;
        words[count++] = out;
        bool quoted = false;
        for (;;) {
            int backslashes = 0;
            while (*at == L'\\') ++at, ++backslashes;
            if (*at == L'"') {
                for (int i = 0; i < backslashes / 2; ++i) *out++ = L'\\';
                if (backslashes % 2 == 1) {
                    *out++ = L'"';
                } else if (quoted && at[1] == L'"') {
                    *out++ = L'"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
                continue;
            }
            for (int i = 0; i < backslashes; ++i) *out++ = L'\\';
            if (*at == 0 || (!quoted && (*at == L' ' || *at == L'\t'))) break;
            *out++ = *at++;
        }
        *out++ = 0;
    }
    return count;
}

void* heap_memory(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

}  // namespace

extern "C" [[noreturn]] void tarnwick_start() {
    const wchar_t* line = GetCommandLineW();
    int length = 0;
    while (line[length] != 0) ++length;
    // At most one word per two characters of the line. The tool counts
    // words in 16 bits: one word more than that shows a line too long.
    int most = length / 2 + 2;
    if (most > INT16_MAX + 1) most = INT16_MAX + 1;
    wchar_t* text = static_cast<wchar_t*>(heap_memory((length + most + 1) * sizeof(wchar_t)));
    wchar_t** wide = static_cast<wchar_t**>(heap_memory(most * sizeof(wchar_t*)));
    char** words = static_cast<char**>(heap_memory((most + 1) * sizeof(char*)));
    int count = text && wide && words ? split_command_line(line, text, wide, most) : 0;
    for (int i = 0; i < count; ++i) {
        int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        words[i] = size > 0 ? static_cast<char*>(heap_memory(size)) : nullptr;
        if (words[i] == nullptr) {
            count = i;
            break;
        }
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, words[i], size, nullptr, nullptr);
    }
    if (words != nullptr) words[count] = nullptr;
    // The file list is read 1 MB a read into a block of its own, and output
    // goes out in 256 KB blocks: system calls then cost next to nothing.
    // Both are whole pages from the system (a read into a block that began
    // 16 bytes past a page copied about four times slower), taken here
    // rather than as static arrays, which the linker would store in the
    // program file. Standard error's block holds any message but a very
    // long warning whole, so that each goes out in one write.
    constexpr uint32_t LIST_SIZE = uint32_t(1) << 20, OUT_SIZE = uint32_t(1) << 18, ERR_SIZE = uint32_t(1) << 16;
    char* list_block = static_cast<char*>(VirtualAlloc(nullptr, LIST_SIZE + LIST_SLACK, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    char* out_block = static_cast<char*>(VirtualAlloc(nullptr, OUT_SIZE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    char* err_block = static_cast<char*>(heap_memory(ERR_SIZE));
    int16_t status = 1;
    if (words != nullptr && list_block != nullptr && out_block != nullptr && err_block != nullptr)
        status = tarnwick_main(count > INT16_MAX ? 1 : static_cast<int16_t>(count), words,
                               tarnwick_start_facts{list_block, LIST_SIZE, out_block, OUT_SIZE, err_block, ERR_SIZE, true, tarnwick_long_option, count > INT16_MAX});
    ExitProcess(static_cast<UINT>(status & 0xFF));
}
