// Fuzzes the file list reader: arbitrary bytes as the file list, read in
// blocks of seven through the in-memory platform, sometimes with little
// memory. The names must be exactly those of an independent split: text cut
// at the first Ctrl-Z, carriage returns dropped, names split at white space
// and zero bytes, in order, none lost, none cut; and written back as lines,
// they must come out whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../io/text_out.h"
#include "../../tool/file_list.h"
#include "../fake_platform.h"
#include "../names_of.h"

namespace {

std::vector<std::string> split(const std::string& bytes) {
    std::vector<std::string> names;
    std::string name;
    for (char c : bytes) {
        if (c == '\x1a') break;
        if (c == '\r') continue;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\0') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(name);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Byte 0: odd values limit memory to 64 to 2096 bytes in all.
    bool limited = data[0] & 1;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    fake::reset();
    if (limited) fake::memory_room = 64 + (data[0] >> 1) * 16;
    fake::add_file("objs.lst", bytes);
    name_table table{};
    int status = fake::run([&] { read_file_list("objs.lst", &table); });
    if (fake::open_handles() != 0) std::abort();
    if (status == 1 && limited && fake::out == "Not enough memory to read the file: objs.lst\r\n") return 0;
    if (status != -1 || !fake::out.empty()) {
        std::fprintf(stderr, "status %d, output: %s\n", status, fake::out.c_str());
        std::abort();
    }

    std::vector<std::string> want = split(bytes), got = names_of(table);
    if (got != want || table.count != static_cast<int32_t>(want.size())) {
        std::fprintf(stderr, "%zu names read, %zu expected\n", got.size(), want.size());
        std::abort();
    }
    // Writing the names back as response lines straight from the blocks,
    // which the reader leaves a word of readable bytes after.
    fake::out.clear();
    for (const name_block* b = table.first; b != nullptr; b = b->next) out_lines(b->bytes, b->bytes + b->used, "-+", " &");
    out_flush();
    std::string lines;
    for (const std::string& n : want) lines += "-+" + n + " &\r\n";
    if (fake::out != lines) {
        std::fprintf(stderr, "the lines written differ from the names read\n");
        std::abort();
    }
    return 0;
}
