#include "base/write_wait.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace slatefix {

ssize_t write_waiting(int fd, const void* bytes, std::size_t size) {
    for (;;) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return n;
        // Full for now: the wait a blocking descriptor would have. A reader gone or an error
        // wakes it too, and the next write then fails with its own error.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, -1) < 0) {
            if (errno == EINTR) return -1;
            errno = EAGAIN; // no way to wait: the write fails as it did
            return -1;
        }
    }
}

} // namespace slatefix
