// Messages on standard error: one line each, "slatefix: " and the text.
#pragma once

#include <string_view>

namespace slatefix {

// The text as it is (a line ends with LF; on a terminal with CR LF, since its output may not
// be translating line ends). A failed write is dropped: there is nowhere else to say it.
void write_stderr(std::string_view text);
// "slatefix: " + message + a line end.
void warn(std::string_view message);

} // namespace slatefix
