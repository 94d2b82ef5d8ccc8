// One input line to one output row (file 3), with the progress echo of every tenth line of a
// block on the screen.
#pragma once

#include <string_view>

namespace slatefix {

struct Runtime;
struct LineTemplate;

// line_number: the line's number within its block, from 1.
void convert_line(Runtime& rt, std::string_view line, const LineTemplate& tmpl, double line_number);

} // namespace slatefix
