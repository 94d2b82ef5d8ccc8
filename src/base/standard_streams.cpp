/*
 * Fills closed standard descriptors with /dev/null, and writes a whole text to standard output,
 * however many writes that takes.
 */
#include "base/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "base/ending.h"
#include "base/errors.h"
#include "base/write_wait.h"

namespace slatefix {

void open_closed_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is the closed one, since those below it are open.
        const int null_fd = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // If open returned fd itself, the gap is filled already, and closing null_fd would open it
        // again.
        if (null_fd >= 0 && null_fd != fd) {
            ::dup2(null_fd, fd);
            ::close(null_fd);
        }
    }
}

void write_stdout(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write_waiting(1, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, so ENOSPC stands in and gives Disk full.
        if (n <= 0) raise_error(failed_write_error(n < 0 ? errno : ENOSPC), {.stream = Stream::standard_output});
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace slatefix
