// The general paths of format_number (through the library's correctly rounded printing) and
// of parse_number. Both take quick paths for common values first; tests hold them together.
#pragma once

#include "numbers/numbers.h"

namespace slatefix::detail {

NumberText format_number_general(double value);
double parse_number_general(std::string_view text);

} // namespace slatefix::detail
