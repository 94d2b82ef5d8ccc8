#include "check/out.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

#include "base/ending.h"
#include "base/signals.h"
#include "base/write_wait.h"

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
    if (buffer.size() >= limit()) flush();
}

void Out::hold(std::string head) {
    holding_ = true;
    held_at_ = buffer.size();
    held_head_ = std::move(head);
}

void Out::release(std::string_view head) {
    if (!holding_) return;
    holding_ = false;
    buffer.insert(held_at_, head);
    held_head_.clear();
    if (buffer.size() >= limit()) flush();
}

namespace {

// CAN ends an escape sequence that a write left unfinished; then the styles end.
constexpr std::string_view EndStyles = "\x18\x1b[0m";

// Writes text unless standard output takes nothing for a fifth of a second: a terminal
// takes it at once, or nearly; standard output stuck (a pager that reads no more) must not
// keep a signal from ending or stopping the run.
void write_within_a_moment(std::string_view text) {
    pollfd out{1, POLLOUT, 0};
    if (::poll(&out, 1, 200) == 1 && (out.revents & POLLOUT) != 0) (void)!::write(1, text.data(), text.size());
}

void end_styles_and_die(int sig) {
    let_last_writes_through(); // from the background too (stty tostop), or it stops again
    write_within_a_moment(EndStyles);
    ::raise(sig); // SA_RESETHAND has put the default action back
}

// A stop (Ctrl-Z) while a buffer is being written: noted here, taken up by the write loop.
volatile std::sig_atomic_t writing = 0;
volatile std::sig_atomic_t stop_asked = 0;

// Between two buffers no style is open (a buffer ends after a whole styled span): the
// process stops at once, the styles ended all the same (what the terminal makes of a write
// cut short is not known here).
void stop_or_note(int sig) {
    if (writing != 0) {
        stop_asked = sig;
        return;
    }
    const int saved_errno = errno;
    write_within_a_moment(EndStyles);
    stop_by_default_action(sig, stop_or_note, 0);
    errno = saved_errno;
}

// Where a write of all stopped at done: the place to go on from (the start of an escape
// sequence that the cut fell in, so that it is written whole) and the style open there (its
// SGR sequence, empty when none). A buffer starts with no style open.
struct Cut {
    std::size_t from;
    std::string_view open;
};

Cut cut_at(std::string_view all, std::size_t done) {
    const std::string_view before = all.substr(0, done);
    std::size_t from = done;
    std::size_t esc = before.rfind('\x1b');
    if (esc != std::string_view::npos && before.find('m', esc) == std::string_view::npos) {
        from = esc;
        esc = esc == 0 ? std::string_view::npos : before.rfind('\x1b', esc - 1);
    }
    if (esc == std::string_view::npos) return {from, {}};
    const std::string_view sequence = before.substr(esc, before.find('m', esc) - esc + 1);
    return {from, sequence == SgrReset ? std::string_view{} : sequence};
}

// The stop taken up: the styles end on the terminal (a sequence cut in two is ended first),
// the process stops, and once it goes on the style of the span being written is taken up
// again. Returns where the writing goes on.
std::size_t stop_within(std::string_view all, std::size_t done) {
    const int sig = stop_asked;
    stop_asked = 0;
    const Cut cut = cut_at(all, done);
    write_within_a_moment(EndStyles);
    stop_by_default_action(sig, stop_or_note, 0);
    for (std::string_view style = cut.open; !style.empty();) {
        const ssize_t n = write_waiting(1, style.data(), style.size());
        if (n > 0) style.remove_prefix(static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break; // the write of the rest says what failed
    }
    return cut.from;
}

} // namespace

void Out::flush() {
    if (holding_) {
        holding_ = false;
        buffer.insert(held_at_, held_head_);
        held_head_.clear();
    }
    const std::string_view all = buffer;
    std::size_t done = 0;
    // A stop that comes while the buffer is written is taken up between two writes, where
    // the place it cut the text is known.
    writing = 1;
    for (;;) {
        if (stop_asked != 0) {
            done = stop_within(all, done);
            continue;
        }
        if (done == all.size()) break;
        const ssize_t n = write_waiting(1, all.data() + done, all.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        writing = 0;
        const int err = n < 0 ? errno : ENOSPC; // a write that takes nothing: no room
        buffer.clear();
        // A reader that ends early (`| head`) is the usual one: said in plain words.
        raise_error(failed_write_error(err),
                    {.stream = Stream::standard_output,
                     .reason = err == EPIPE ? "its reader is gone: the rest of the check is not shown" : ""});
    }
    writing = 0;
    if (stop_asked != 0) stop_within(all, all.size());
    buffer.clear();
}

void reset_color_at_signals() {
    // A signal that is ignored (a job started with nohup) stays so.
    for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        install_unless_ignored(sig, end_styles_and_die, SA_RESETHAND | SA_NODEFER);
    // Without SA_RESTART: a write that waits (a pager's full pipe) returns, and the stop is
    // taken up at once.
    install_unless_ignored(SIGTSTP, stop_or_note, 0);
}

bool auto_color() {
    const char* no_color = std::getenv("NO_COLOR");
    if (no_color != nullptr && *no_color != '\0') return false;
    // A terminal that says it knows no escape sequences gets none.
    if (const char* term = std::getenv("TERM"); term != nullptr && std::string_view(term) == "dumb") return false;
    return ::isatty(1) == 1;
}

} // namespace slatefix::check
