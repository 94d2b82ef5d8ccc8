#include "console/key_reader.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "base/signals.h"
#include "console/terminal.h"

namespace slatefix {

namespace {

// How often a wait for a key looks again for a signal that came just before the wait began.
constexpr int SignalCheckMs = 200;

} // namespace

ReadResult read_byte(int fd, char& c, int* continues_seen) {
    bool in_background = false;
    for (;;) {
        if (pending_signal != 0) return ReadResult::signal;
        if (continues_seen != nullptr && *continues_seen != continues) {
            *continues_seen = continues;
            return ReadResult::continued;
        }
        // A job in the background would be stopped by its read (SIGTTIN), and the read, taken
        // up again after the continue, would hold the prompt's redraw back until a key came: it
        // waits unread until a continue (`fg`) ends the sleep.
        // A running job brought to the front (`fg` after `bg`) gets no continue: the wait
        // sees it come to the front and goes on as after one.
        if (continues_seen != nullptr) {
            const pid_t front = tcgetpgrp(fd);
            if (front > 0 && front != getpgrp()) {
                in_background = true;
                ::poll(nullptr, 0, SignalCheckMs);
                continue;
            }
            if (in_background) {
                in_background = false;
                if (*continues_seen == continues) come_to_front();
            }
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, SignalCheckMs);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        const ssize_t n = ::read(fd, &c, 1);
        if (n == 1) return ReadResult::byte;
        // A terminal that hangs up sends SIGHUP, then its reads find the end: the signal noted
        // is what ended the input.
        if (pending_signal != 0) return ReadResult::signal;
        if (n == 0) return ReadResult::end_of_data;
        if (errno == EINTR) continue;
        return errno == EIO ? ReadResult::end_of_data : ReadResult::failed;
    }
}

bool read_byte_within(int fd, char& c, int ms) {
    pollfd p{fd, POLLIN, 0};
    int r;
    // A signal that only tells something (the window's new size) does not end the wait.
    while ((r = ::poll(&p, 1, ms)) < 0 && errno == EINTR && pending_signal == 0) {}
    if (r <= 0) return false;
    return read_byte(fd, c) == ReadResult::byte;
}

bool completes_last_line_end(Console& console, char c, bool at_line_start) {
    const bool skip = c == '\n' && console.after_cr && at_line_start;
    console.after_cr = c == '\r' && !skip;
    return skip;
}

} // namespace slatefix
