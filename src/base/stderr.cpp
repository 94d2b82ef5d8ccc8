#include "base/stderr.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace slatefix {

void write_stderr(std::string_view text) {
    if (isatty(2) == 1 && !text.empty() && text.back() == '\n') {
        write_stderr(text.substr(0, text.size() - 1));
        text = "\r\n";
    }
    while (!text.empty()) {
        const ssize_t n = ::write(2, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void warn(std::string_view message) {
    std::string line = "slatefix: ";
    line += message;
    line += '\n';
    write_stderr(line);
}

} // namespace slatefix
