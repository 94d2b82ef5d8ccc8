// Columns of a report line in the csv dialect: each valid UTF-8 sequence is one column, each
// byte that is not part of one is a column of its own. Lines of ASCII text only, the usual
// ones, take none of this: their columns are their bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/utf8.h"

namespace slatefix {

// True when the line holds a byte of 0x80 or above, the only bytes UTF-8 text differs in.
bool has_non_ascii(std::string_view line);

// True when every byte of text is part of a well-formed UTF-8 sequence.
bool is_utf8(std::string_view text);

// Byte offsets of columns, walked forward from a start: asked for columns in increasing order
// it passes over each byte once; a column before the last one asked for walks again from the
// start.
struct ColumnCursor {
    std::string_view line;
    std::size_t start_column; // 0-based column at start_byte
    std::size_t start_byte;
    std::size_t column; // the walk so far: column starts at byte
    std::size_t byte;

    ColumnCursor(std::string_view l, std::size_t col = 0, std::size_t at = 0)
        : line(l), start_column(col), start_byte(at), column(col), byte(at) {}

    // The first byte of 0-based column c (c >= start_column); line.size() where the line ends
    // before it.
    std::size_t byte_of(std::size_t c) {
        if (c < column) {
            column = start_column;
            byte = start_byte;
        }
        while (column < c && byte < line.size()) {
            byte += utf8_length(line, byte);
            ++column;
        }
        return byte;
    }
};

} // namespace slatefix
