// The general path of format_number, through the library's correctly rounded printing.
// format_number takes an exact integer path for common values; tests hold the two together.
#pragma once

#include "textio/numbers.h"

namespace slatefix::detail {

NumberText format_number_general(double value);

} // namespace slatefix::detail
