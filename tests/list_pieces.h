// The reader and the writer driven as the driver drives them, for the tests
// to compare with the plain reading of the rules: a list read whole, piece
// by piece, into a block of a given size; and a text written a piece at a
// time, each piece in memory of its own with only the slack after it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "../io/text_out.h"
#include "../tool/file_list.h"
#include "../tool/response.h"

struct read_result {
    list_status status;  // LIST_END where the whole text was read
    std::string text;  // the pieces' text, in order
    size_t pieces;
};

// Reads the list at `path` through a block of `size` bytes whose memory
// holds FF FE FF FE ... (so that what the reader uses before it reads
// shows), checking that no piece lies outside the block.
inline read_result read_pieces(const char* path, uint32_t size) {
    std::vector<char> block(size + LIST_SLACK);
    for (size_t i = 0; i < block.size(); ++i) block[i] = i % 2 == 0 ? '\xFF' : '\xFE';
    file_list list;
    read_result r{list_open(&list, path, block.data(), size), "", 0};
    if (r.status != LIST_TEXT) return r;
    text_piece piece;
    while ((r.status = list_next(&list, &piece)) == LIST_TEXT) {
        if (piece.text < block.data() || piece.end < piece.text || piece.end > block.data() + size) {
            r.text += "(a piece outside the block)";
            break;
        }
        r.text.append(piece.text, piece.end);
        ++r.pieces;
    }
    list_close(&list);
    return r;
}

// Writes the names of `text` in `style` through `out`, handing the writer
// `piece` bytes at a time (the last piece the rest), each in memory of its
// own with LIST_SLACK bytes of 'x' after it, as the reader's block has.
// Returns what response_end said: whether the text held a name.
inline bool write_pieces(text_out& out, const std::string& text, response_style style, size_t piece = SIZE_MAX) {
    response_writer w = response_start(out, style);
    for (size_t at = 0; at < text.size(); at += piece) {
        std::string part = text.substr(at, piece);
        std::vector<char> block(part.begin(), part.end());
        block.resize(part.size() + LIST_SLACK, 'x');
        response_write(w, block.data(), block.data() + part.size());
    }
    return response_end(w);
}
