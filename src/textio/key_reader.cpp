/*
 * Waits for single bytes with poll and read, and puts a terminal into raw input through termios.
 * read_byte looks at pending_signal before each poll, so a signal already flagged wins over a byte
 * already waiting. enter_raw keeps the old mode in the Console, where restore_console finds it.
 */
#include "textio/key_reader.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "textio/keyboard.h"
#include "textio/signals.h"

namespace slatefix {

namespace {

// How often a wait for a key looks again for a signal that came just before the wait began.
constexpr int SignalCheckMs = 200;

} // namespace

ReadResult read_byte(int fd, char& c) {
    for (;;) {
        if (pending_signal != 0) return ReadResult::signal;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, SignalCheckMs);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        const ssize_t n = ::read(fd, &c, 1);
        if (n == 1) return ReadResult::byte;
        if (n == 0) return ReadResult::end_of_data;
        if (errno == EINTR) {
            if (pending_signal != 0) return ReadResult::signal;
            continue;
        }
        // A terminal that has hung up can fail with EIO; that counts as the end of input.
        return errno == EIO ? ReadResult::end_of_data : ReadResult::failed;
    }
}

bool read_byte_within(int fd, char& c, int ms) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, ms);
    if (r <= 0) return false;
    return read_byte(fd, c) == ReadResult::byte;
}

// Call it only while the terminal is not raw: a second call would save the raw mode as the one to
// restore.
bool enter_raw(Console& c) {
    termios t{};
    if (tcgetattr(c.in_fd, &t) != 0) return false;
    c.saved = t;
    c.saved_valid = true;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(c.in_fd, TCSANOW, &t) != 0) return false;
    c.raw = true;
    return true;
}

} // namespace slatefix
