// The tool's own messages on standard error: "slatefix-check: " and the text, one line each.
#pragma once

#include <string_view>

namespace slatefix::check {

void say(std::string_view message);

// "try 'slatefix-check --help'" after the message, then the usage end (status 2).
[[noreturn]] void refuse_usage(std::string_view message);

} // namespace slatefix::check
