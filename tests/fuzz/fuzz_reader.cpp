// Fuzzes the file list reader and the writer that splits its text:
// arbitrary bytes as the file list, read in pieces of three, seven or 1000
// through the in-memory platform, sometimes with little memory, sometimes
// with no size. A file that begins with a UTF-16 mark must be refused;
// otherwise the names must be exactly those of an independent split (a
// UTF-8 mark at the start skipped, text cut at the first Ctrl-Z, carriage
// returns dropped, names split at white space and zero bytes), in order,
// none lost, none cut; and written back as lines, they must come out whole.
// With little memory, a list is refused only where its names do not fit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../io/text_out.h"
#include "../../platform/platform.h"
#include "../../tool/file_list.h"
#include "../../tool/response.h"
#include "../fake_platform.h"
#include "../names_of.h"
#include "../reference_split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Byte 0: odd values limit memory to 64 to 1056 bytes in all (so that
    // the text is squeezed, or does not fit); bit 1 reads and writes
    // through buffers of 1000 bytes, wide enough for the wide paths, in
    // place of the small ones; bit 2 picks reads of three bytes over seven,
    // and with wide buffers a list with no size (a pipe's), whose region
    // grows as it is read.
    bool limited = data[0] & 1, wide = data[0] & 2, bit2 = data[0] & 4;
    size_t small_read = bit2 ? 3 : fake::SMALL_READ_BLOCK;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    fake::reset();
    if (limited) fake::memory_room = 64 + (data[0] >> 3) * 32;
    fake::add_file("objs.lst", bytes, fake::NEVER, wide && bit2 ? fake::NO_SIZE : fake::NEVER);
    name_text table{};
    std::vector<char> out_block(wide ? 1000 : fake::SMALL_OUT_BLOCK);
    list_status status = read_file_list("objs.lst", &table, static_cast<uint32_t>(wide ? 1000 : small_read));
    if (fake::open_handles() != 0 || !fake::out.empty()) std::abort();
    bool utf16 = reference_is_utf16(bytes);
    if (status == LIST_NO_MEMORY && limited) {
        // Refused for memory: only where the names (each with a byte after
        // it, after any UTF-8 mark) would not have fitted the one region
        // that memory allows, whatever separators stand around them.
        size_t needed = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        for (const std::string& name : reference_split(bytes)) needed += name.size() + 1;
        size_t region = fake::memory_room > NAME_TEXT_SLACK ? fake::memory_room - NAME_TEXT_SLACK : 0;
        if (!utf16 && needed < region) {
            std::fprintf(stderr, "not enough memory for %zu bytes of names in a region of %zu\n", needed, region);
            std::abort();
        }
        return 0;
    }
    if (utf16 != (status == LIST_UTF16)) {
        std::fprintf(stderr, "status %d for a file %s a UTF-16 mark\n", status, utf16 ? "with" : "without");
        std::abort();
    }
    if (utf16) return 0;
    if (status != LIST_READ) {
        std::fprintf(stderr, "status %d\n", status);
        std::abort();
    }

    std::vector<std::string> want = reference_split(bytes), got = names_of(table);
    if (got != want) {
        std::fprintf(stderr, "%zu names read, %zu expected\n", got.size(), want.size());
        std::abort();
    }
    if (want.empty()) return 0;
    // Split and written back as response lines straight from the text, they
    // must come out whole.
    text_out out = text_out_on(STDOUT_HANDLE, out_block.data(), static_cast<uint32_t>(out_block.size()));
    // The style from the input's length, so that every style's line ends
    // are made on the wide path too.
    response_style style{size % 2 == 1, size / 2 % 2 == 1};
    write_response(out, table, style);
    out_flush(out);
    if (fake::out != reference_response(want, style.microsoft_style, style.watcom_style)) {
        std::fprintf(stderr, "the lines written differ from the names read\n");
        std::abort();
    }
    return 0;
}
