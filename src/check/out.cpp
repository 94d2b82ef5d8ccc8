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

void Out::flush() {
    if (holding_) {
        holding_ = false;
        buffer.insert(held_at_, held_head_);
        held_head_.clear();
    }
    std::string_view rest = buffer;
    while (!rest.empty()) {
        const ssize_t n = write_waiting(1, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC; // a write that takes nothing: no room
            buffer.clear();
            // A reader that ends early (`| head`) is the usual one: said in plain words.
            raise_error(failed_write_error(err),
                        {.stream = Stream::standard_output,
                         .reason = err == EPIPE ? "its reader is gone: the rest of the check is not shown" : ""});
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer.clear();
}

namespace {

// CAN ends an escape sequence that a write left unfinished; then the styles end.
constexpr std::string_view EndStyles = "\x18\x1b[0m";

void end_styles_and_die(int sig) {
    // A terminal takes it at once, or nearly; standard output stuck (a pager that reads no
    // more) must not keep the signal from ending the run: a fifth of a second at most.
    pollfd out{1, POLLOUT, 0};
    if (::poll(&out, 1, 200) == 1 && (out.revents & POLLOUT) != 0)
        (void)!::write(1, EndStyles.data(), EndStyles.size());
    ::raise(sig); // SA_RESETHAND has put the default action back
}

} // namespace

void reset_color_at_signals() {
    // A signal that is ignored (a job started with nohup) stays so.
    for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        install_unless_ignored(sig, end_styles_and_die, SA_RESETHAND | SA_NODEFER);
}

bool auto_color() {
    const char* no_color = std::getenv("NO_COLOR");
    if (no_color != nullptr && *no_color != '\0') return false;
    // A terminal that says it knows no escape sequences gets none.
    if (const char* term = std::getenv("TERM"); term != nullptr && std::string_view(term) == "dumb") return false;
    return ::isatty(1) == 1;
}

} // namespace slatefix::check
