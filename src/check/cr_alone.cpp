#include "check/cr_alone.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace slatefix::check {

CrAlone csv_cr_alone(const std::string& name, std::int64_t max_lines) {
    CrAlone found;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return found;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return found;
    }
    std::array<char, 1 << 16> buf{};
    std::int64_t ends = 0; // line ends so far
    bool cr_waits = false; // the last byte was a CR: the next tells whether it ends alone
    bool done = false;
    while (!done && ends < max_lines) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n && ends < max_lines; ++i) {
            const char c = buf[static_cast<std::size_t>(i)];
            if (c == '\x1a') { // the data ends: a CR before it ends the last line
                done = true;
                break;
            }
            if (cr_waits) {
                cr_waits = false;
                if (c == '\n') continue; // CR LF: counted at the CR
                if (found.lines++ == 0) found.first = ends;
            }
            if (c == '\r') {
                ++ends;
                cr_waits = true;
            } else if (c == '\n') {
                ++ends;
            }
        }
    }
    ::close(fd);
    return found;
}

std::string cr_alone_message(std::int64_t n) {
    return (n == 1 ? std::string("the line ends") : std::to_string(n) + " lines end") +
           " in a CR without an LF" + (n == 1 ? "" : ", the first here") + ": a printer's overprint (what follows the CR is printed over "
           "the line), which is read as a line of its own, so every line after it counts one more against the "
           "blocks' counts; to keep what is printed first, sed 's/\\r.*\\r$/\\r/; s/\\r.*[^\\r]$//' old > new";
}

} // namespace slatefix::check
