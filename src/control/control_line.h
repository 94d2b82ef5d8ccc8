// The kinds of control line: a comment ("*" in column 1), a count line (a number other than
// 0 at its start: the line after it is the template for that many report lines), or a
// template line (any other line, the empty one included).
#pragma once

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

} // namespace slatefix
