// Fuzzes the file list reader and the response writer together, as the
// driver runs them: arbitrary bytes as the file list, handed over in reads
// of 1, 2, 7 or 65 bytes or as much as is asked, into a block of 3 or 7
// bytes, 4 KB or the 1 MB the Linux program reads, as a plain file or with
// no size (a pipe's), in each style. A file that begins with a UTF-16 mark
// must be refused; otherwise the response must be exactly the one an
// independent split of the names gives (a UTF-8 mark at the start skipped,
// text cut at the first Ctrl-Z, carriage returns dropped, names split at
// white space and zero bytes), so that a name, a carriage return, a
// separator run, a Ctrl-Z and a byte-order mark fall across the edges of
// reads and blocks at every offset.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../options/options.h"
#include "../../tool/file_list.h"
#include "../../tool/tarnwick.h"
#include "../fake_platform.h"
#include "../reference_split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Byte 0: bits 0-2 the read size, bits 3-4 the list's block, bit 5 no
    // size, bits 6-7 the style.
    static const size_t READS[] = {1, 2, 7, 65, fake::NEVER, fake::NEVER, 7, 1};
    static const uint32_t BLOCKS[] = {3, 7, 4096, uint32_t(1) << 20};
    size_t read_piece = READS[data[0] & 7];
    uint32_t list_size = BLOCKS[data[0] >> 3 & 3];
    bool no_size = data[0] & 32, microsoft = data[0] & 64, watcom = data[0] & 128;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    fake::reset();
    fake::read_piece = read_piece;
    fake::add_file("objs.lst", bytes, fake::NEVER, no_size ? fake::NO_SIZE : fake::NEVER);
    // The blocks as the start-ups have them: exactly the list's size and its
    // slack, so that a byte read past them shows under the sanitizers; the
    // output's wide enough for the wide path where the list's is.
    static std::vector<char> list_block, out_block, err_block(256);
    list_block.assign(list_size + LIST_SLACK, '\x1a');
    out_block.assign(list_size >= 4096 ? 4096 : 64, 0);
    std::string texts[] = {"tarnwick", "-m", "-w", "objs.lst"};
    std::vector<char*> words = {&texts[0][0]};
    if (microsoft) words.push_back(&texts[1][0]);
    if (watcom) words.push_back(&texts[2][0]);
    words.push_back(&texts[3][0]);
    words.push_back(nullptr);
    option_index = 0;
    tarnwick_start_facts buffers{list_block.data(), list_size, out_block.data(), static_cast<uint32_t>(out_block.size()),
                             err_block.data(), 256, true, tarnwick_long_option, false};
    int status = tarnwick_main(static_cast<int16_t>(words.size() - 1), words.data(), buffers);
    if (fake::open_handles() != 0) std::abort();
    std::vector<std::string> want = reference_split(bytes);
    std::string expected = reference_is_utf16(bytes) ? "UTF-16 text, not plain text, in the file: objs.lst\r\n"
                           : want.empty()            ? "No names in the file: objs.lst\r\n"
                                                     : reference_response(want, microsoft, watcom);
    if (fake::out != expected || status != (expected[0] == '-' ? 0 : 1)) {
        std::fprintf(stderr, "reads of %zu, a block of %u, %s: the response differs from the names\n", read_piece,
                     list_size, no_size ? "no size" : "a file");
        std::abort();
    }
    return 0;
}
