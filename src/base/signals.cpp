#include "base/signals.h"

#include <cerrno>
#include <unistd.h>

#include "base/ending.h"

namespace slatefix {

volatile std::sig_atomic_t pending_signal = 0;
volatile std::sig_atomic_t window_changes = 0;
volatile std::sig_atomic_t continues = 0;

namespace {

volatile std::sig_atomic_t ending_steps = 0;

// What the handlers need to give the terminal back: reached only through these, set by the
// console when it enters and leaves raw mode. raw_now: the terminal is in raw_mode now (a stop
// gives it its own mode back and a continue in the background leaves it so).
volatile std::sig_atomic_t raw_fd = -1;
volatile std::sig_atomic_t raw_now = 0;
termios cooked_mode{};
termios raw_mode{};

// The signals that end the run through the break end.
constexpr int EndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};

void note_signal(int sig) {
    if (pending_signal == 0) pending_signal = sig;
}

void note_window_change(int) { window_changes = window_changes + 1; }

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

// A signal that ends the process: the terminal in its own mode again, then the signal's own
// action (SA_RESETHAND has put it back, SA_NODEFER lets it act at once).
void end_by_signal(int sig) {
    const int fd = raw_fd;
    if (fd >= 0 && raw_now != 0) tcsetattr(fd, TCSANOW, &cooked_mode);
    raise(sig);
}

void give_terminal_back() {
    const int fd = raw_fd;
    if (fd >= 0 && raw_now != 0) {
        tcsetattr(fd, TCSANOW, &cooked_mode);
        raw_now = 0;
    }
}

// An ending signal noted, or sent and not yet handled (`kill %1` sends SIGTERM, then SIGCONT).
bool ending_signal_waiting() {
    if (pending_signal != 0) return true;
    sigset_t waiting;
    if (sigpending(&waiting) != 0) return false;
    for (const int sig : EndingSignals)
        if (sigismember(&waiting, sig) == 1) return true;
    return false;
}

// Going on after a stop: raw again, but only in the terminal's foreground (a job continued in
// the background that changes the terminal's mode is stopped again by the system) and only
// when no signal is about to end the run.
void take_terminal_again() {
    const bool ending = ending_signal_waiting();
    if (ending) let_last_writes_through(); // `kill %1` of a stopped job: it ends from the background
    const int fd = raw_fd;
    if (fd < 0) return;
    // A terminal that is no controlling terminal of this process (`setsid slatefix`) has no
    // foreground to be out of: the stop was dropped, and the prompt goes on raw.
    const pid_t front = tcgetpgrp(fd);
    if (ending || (front != -1 && front != getpgrp())) {
        raw_now = 0; // the shell has set the terminal's mode meanwhile
        return;
    }
    tcsetattr(fd, TCSANOW, &raw_mode);
    raw_now = 1;
}

// A stop (Ctrl-Z from the terminal, from the line editor or from outside): the terminal in its
// own mode while stopped, raw again after.
void stop_in_cooked_mode(int sig) {
    const int saved_errno = errno;
    give_terminal_back();
    stop_by_default_action(sig, stop_in_cooked_mode, SA_RESTART);
    take_terminal_again();
    errno = saved_errno;
}

// Continued after a stop the handler above did not see (SIGSTOP): raw again if it was.
void continue_in_raw_mode(int) {
    const int saved_errno = errno;
    continues = continues + 1;
    take_terminal_again();
    errno = saved_errno;
}

// Signals whose own action ends the process and which nothing above asks for. One that is
// ignored, or already has a handler (a sanitizer's), is left as it is.
void restore_terminal_before(int sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
    install(sig, end_by_signal, SA_RESETHAND | SA_NODEFER);
}

} // namespace

void install_signal_handlers() {
    // Every signal that asks the process to end (not a fault of its own) ends the run the
    // same way, so that the output keeps whole rows only: a CPU-time limit (SIGXCPU), a
    // timer or a user signal too.
    // One the caller left ignored (nohup, a background job of a shell without job control)
    // stays ignored: the caller asked that it not end the run.
    for (const int sig : EndingSignals) install_unless_ignored(sig, note_signal, 0);
    // A write past a file-size limit fails with EFBIG and is a full disk; a write to a pipe
    // whose reader is gone fails with EPIPE.
    for (int sig : {SIGPIPE, SIGXFSZ}) install(sig, SIG_IGN, 0);
    install_unless_ignored(SIGTSTP, stop_in_cooked_mode, SA_RESTART);
    install(SIGCONT, continue_in_raw_mode, SA_RESTART);
    install(SIGWINCH, note_window_change, SA_RESTART);
    for (int sig : {SIGIO, SIGPWR, SIGSTKFLT, SIGTRAP, SIGSYS, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        restore_terminal_before(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) restore_terminal_before(sig);
}

void break_for_pending_signal() {
    let_last_writes_through();
    break_end(static_cast<int>(pending_signal));
}

void come_to_front() {
    take_terminal_again();
    continues = continues + 1;
}

void let_last_writes_through() { install(SIGTTOU, SIG_IGN, 0); }

bool left_ignored(int sig) {
    struct sigaction now {};
    return sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void begin_ending_steps() {
    ending_steps = 1;
    pending_signal = 0;
}

bool in_ending_steps() { return ending_steps != 0; }

void note_raw_terminal(int fd, const termios& cooked, const termios& raw) {
    raw_fd = -1;
    cooked_mode = cooked;
    raw_mode = raw;
    raw_now = 1;
    raw_fd = fd;
}

bool note_cooked_terminal() {
    raw_fd = -1;
    const bool raw = raw_now != 0;
    raw_now = 0;
    return raw;
}

bool install_unless_ignored(int sig, void (*handler)(int), int flags) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return false;
    install(sig, handler, flags);
    return true;
}

void stop_by_default_action(int sig, void (*handler)(int), int flags) {
    install(sig, SIG_DFL, 0);
    sigset_t set, before;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, &before);
    raise(sig); // the process stops here until it is continued
    // Blocked until the handler is back, then as it was (blocked in a handler, where its
    // return unblocks it; not outside one).
    sigprocmask(SIG_BLOCK, &set, nullptr);
    install(sig, handler, flags);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool stop_job() {
    struct sigaction now {};
    if (sigaction(SIGTSTP, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return false;
    give_terminal_back();
    // The whole process group, as the terminal's own Ctrl-Z: a shell waits for every process
    // of the job (`slatefix | tee log`, a script that runs it) before it takes the terminal
    // back. This process's own handler stops it and takes the terminal again after.
    kill(0, SIGTSTP);
    return true;
}

} // namespace slatefix
