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

// What the characters of a line that holds bytes above 127 do to its columns, up to the
// template's last field (end_column, 1-based: that field's last column). A character counts
// only where text follows it, which it moves (but for utf8_column). Walked once, off the rows'
// quick path.
struct LineCharacters {
    bool no_utf8 = false;      // a byte anywhere in the line that is part of no UTF-8 character
    int multibyte_column = 0;  // 1-based column of the first character of 2 to 4 bytes; 0: none
    int zero_width_column = 0; // of the first character shown zero columns wide; 0: none
    // of the first character of 2 to 4 bytes anywhere in the line, whatever follows it: a line
    // of UTF-8 text, for the notice of a report of both kinds of line; 0: none
    int utf8_column = 0;
};
LineCharacters characters_of(std::string_view line, int end_column);

// What slatefix and slatefix-check say of them: of a byte pair of a one-byte code page that
// makes a UTF-8 character (after what holds it), of a report of lines that are no UTF-8 and
// lines of UTF-8 characters of more than one byte (after their counts), and of characters
// shown zero columns wide (after what holds them).
inline constexpr std::string_view CodePagePairEffect =
    " (a one-byte code page's text, such as CP437 or CP850?): --csv counts such a pair one column, so the text "
    "after it stands one column left of the template's columns and a field there may lose a character";
inline constexpr std::string_view MixedReportAdvice =
    ", and a report is one or the other: if it is in a one-byte code page, those characters are pairs of its "
    "letters, which --csv counts one column each, moving the text after them left: convert it to UTF-8 first "
    "(iconv -f CP850 -t UTF-8 old > new, with the report's code page); if it is UTF-8, the lines that are no "
    "UTF-8 are the ones to mend";
inline constexpr std::string_view ZeroWidthEffect =
    " characters shown zero columns wide (combining marks such as U+0308 after a letter, U+200B, U+200C, U+200E, U+200F, "
    "U+2060, U+FEFF): --csv counts one column for each, so where the listing is aligned as it shows, the text "
    "after them stands one column further right for each and a field there may lose a character";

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
