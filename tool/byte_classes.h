// The file list's byte classes, defined once: the reader's byte-at-a-time
// path reads them here, the portable block masks are made from them, and a
// processor's vector masks are checked against them (at compile time where
// their formula allows, and against the portable masks in a unit test).
#pragma once
#include <stdint.h>

enum byte_class : uint8_t { NAME_BYTE, SEPARATOR, DROPPED, END_OF_TEXT };

constexpr unsigned char LINE_FEED = 0x0A, CARRIAGE_RETURN = 0x0D, CTRL_Z = 0x1A;

// White space (tab, line feed, vertical tab, form feed, space) separates
// names, and so does a zero byte, which a stored name cannot hold. A
// carriage return is dropped wherever it stands; Ctrl-Z ends the text.
// Every other byte is a name byte: all of them lie below 0x21.
constexpr byte_class defined_class(unsigned char c) {
    return c == 0x00 || c == 0x09 || c == LINE_FEED || c == 0x0B || c == 0x0C || c == 0x20 ? SEPARATOR
           : c == CARRIAGE_RETURN                                                            ? DROPPED
           : c == CTRL_Z                                                                     ? END_OF_TEXT
                                                                                             : NAME_BYTE;
}
constexpr unsigned char FIRST_NAME_ONLY = 0x21;  // from here up, every byte is a name byte

// The classes below 0x21 as a table, for the reader's inner loop.
struct low_classes {
    uint8_t of[FIRST_NAME_ONLY];
    constexpr low_classes() : of() {
        for (unsigned c = 0; c < FIRST_NAME_ONLY; ++c) of[c] = defined_class(static_cast<unsigned char>(c));
    }
};
constexpr low_classes LOW_CLASSES{};

constexpr bool all_name_bytes_from(unsigned c) {
    return c > 0xFF || (defined_class(static_cast<unsigned char>(c)) == NAME_BYTE && all_name_bytes_from(c + 1));
}
static_assert(all_name_bytes_from(FIRST_NAME_ONLY), "every byte from 0x21 up is a name byte");

inline byte_class class_of(unsigned char c) {
    return c >= FIRST_NAME_ONLY ? NAME_BYTE : static_cast<byte_class>(LOW_CLASSES.of[c]);
}

// What a block mask counts as a separator: a separator, or a carriage
// return, which the mask takes as one where that splits no name (it is
// dropped, and a true separator follows it); one before anything else makes
// the block need the byte-at-a-time path.
constexpr bool mask_separator(unsigned char c) { return defined_class(c) == SEPARATOR || defined_class(c) == DROPPED; }
constexpr bool mask_unusable(unsigned char c, unsigned char next) {
    return defined_class(c) == DROPPED && defined_class(next) != SEPARATOR;
}
