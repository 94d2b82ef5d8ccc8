// The kinds of control line: a comment ("*" in column 1), a count line (a number other than
// 0 at its start: the line after it is the template for that many report lines), or a
// template line (any other line, the empty one included).
#pragma once

#include <string>
#include <string_view>

#include "base/strings.h"

namespace slatefix {

inline bool is_comment_line(std::string_view line) { return !line.empty() && line.front() == '*'; }

// Whether a control file's last line, which is never read, would have made a block had it been
// read: a count or template line with text in it. A comment loses nothing, nor does a line of
// nothing but blanks and control bytes (a stray LF at the file's end).
inline bool last_line_loses_a_block(std::string_view line) { return !is_comment_line(line) && !holds_no_text(line); }

struct LineCount {
    bool is_count = false; // the line is a count line
    float count = 1;       // the block's line count, as the 4-byte float a block holds
};

// What a control line that is no comment gives. A count line's number is stored into the
// 4-byte float, so a tiny count is still a count line, of 0 lines. Reading the number may end
// the run ("Type mismatch" for '12.5%', "Overflow").
LineCount line_count_of(std::string_view line);

// A count line read otherwise than it looks, as slatefix and slatefix-check both say it.
// count_comma_at: the byte of the comma that ends the line's number with a digit after it
// ("1,000" is read as 1), npos for none. count_comma_message: what to say of it, the line as
// the caller quotes it ("'1,000'").
std::size_t count_comma_at(std::string_view line);
std::string count_comma_message(std::string_view quoted_line, const LineCount& count);
// For a block that took every line of its count: what to say where the count is one its 4-byte
// float holds as a neighbour that takes another number of lines (16777217 as 16777216,
// 8388609.5 as 8388610, 2.99999999 as 3, 0.99999999 as 1); "" where it took what the line says.
std::string count_held_message(std::string_view line, const LineCount& count);

} // namespace slatefix
