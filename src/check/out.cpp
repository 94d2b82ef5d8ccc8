#include "check/out.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "base/ending.h"

namespace slatefix::check {

std::string sgr_start(std::string_view style) {
    std::string s = "\x1b[";
    s += style;
    s += 'm';
    return s;
}

void Out::styled(std::string_view style, std::string_view s) {
    if (color && !style.empty()) {
        buffer += sgr_start(style);
        buffer += s;
        buffer += SgrReset;
    } else {
        buffer += s;
    }
    if (buffer.size() >= 1 << 16) flush();
}

void Out::flush() {
    std::string_view rest = buffer;
    while (!rest.empty()) {
        const ssize_t n = ::write(1, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            buffer.clear();
            raise_error(Error::device_io_error);
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer.clear();
}

bool auto_color() {
    const char* no_color = std::getenv("NO_COLOR");
    if (no_color != nullptr && *no_color != '\0') return false;
    return ::isatty(1) == 1;
}

} // namespace slatefix::check
