#include "driver/command_line.h"

#include "base/strings.h"

namespace slatefix {

CommandLine command_tail(int argc, const char* const* argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) joined += ' ';
        joined += argv[i];
    }
    CommandLine cl;
    const auto end = joined.find_first_of(std::string_view("\r\0", 2));
    std::string_view t = std::string_view(joined).substr(0, end);
    t = trim_left(t);
    cl.tail_as_typed = std::string(t);
    cl.tail = to_upper(t);
    return cl;
}

} // namespace slatefix
