// The response writer: the file list's names as a librarian's response file.
#pragma once
#include "../io/text_out.h"
#include "file_list.h"

// The two style flags; every combination is valid.
struct response_style {
    bool microsoft_style;  // -m: every name continues the list, then ",,"
    bool watcom_style;     // -w: no name but the last continues the list
};

// Writes one line "-+name" per name of `file_names` (which holds at least
// one), with the suffixes the style gives, then the Microsoft closing line.
// A failed write shows in the stream's next out_flush.
void write_response(text_out& out, const name_text& file_names, response_style style);
