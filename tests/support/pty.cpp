/*
 * Runs a program on a pseudo-terminal and lets a test type to it, read its output and see how it
 * ended. start_in_pty forks the child and fills in the PtySession that the other session functions
 * share. The waiting functions work in short turns: look for the wanted state, ask whether the
 * child has ended, then pump new bytes into the session's output until the deadline. Draining
 * relies on the master being non-blocking, as start_in_pty sets it. RawPty and read_available do
 * without a child, for code running in the test itself.
 */
#include "support/pty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds, so less than 1 ms left already counts as 0, which the callers
// take as the timeout.
int ms_left(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Reads what the child wrote, waiting at most ms for the first bytes.
void pump(PtySession& s, int ms) {
    pollfd p{s.master, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(s.master, buf, sizeof buf);
        // The master does not block, so once the terminal is drained read fails and the loop ends.
        if (n <= 0) return;
        s.output.append(buf, static_cast<std::size_t>(n));
    }
}

// Set by the signal handler in the session leader and read in its wait loop.
volatile std::sig_atomic_t to_front_asked = 0;
void ask_to_front(int) { to_front_asked = 1; }

// With WNOHANG, waitpid gives 0 for a running child, hence false. Once the child is collected its
// pid is no longer ours to wait for, so later calls answer from s.exited.
bool reap(PtySession& s, int options) {
    if (s.exited) return true;
    int st = 0;
    if (::waitpid(s.pid, &st, options) != s.pid) return false;
    s.exited = true;
    // An exit with 3 gives 3, an end by SIGKILL (9) gives 137; signaled tells the latter from a
    // plain exit with 137.
    s.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    s.signaled = WIFSIGNALED(st);
    return true;
}

} // namespace

// A child already collected gets no signal, since its pid may belong to another process by then.
PtySession::~PtySession() {
    if (pid > 0 && !exited) {
        ::kill(pid, SIGKILL);
        int st = 0;
        ::waitpid(pid, &st, 0);
    }
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
}

// Throws only when the terminal or the first fork fails. Later failures happen in the child and
// show up as its exit status: 126 for the setup, 127 when execve fails.
void start_in_pty(PtySession& s, const std::string& path, const PtyOptions& o) {
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = static_cast<unsigned short>(o.columns);
    if (::openpty(&s.master, &s.slave, nullptr, nullptr, &ws) != 0)
        throw std::runtime_error("openpty");
    termios t{};
    ::tcgetattr(s.slave, &t);
    t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_iflag |= ICRNL;
    ::tcsetattr(s.slave, TCSANOW, &t);
    ::tcgetattr(s.slave, &s.initial);
    ::fcntl(s.master, F_SETFL, ::fcntl(s.master, F_GETFL) | O_NONBLOCK);
    ::fcntl(s.master, F_SETFD, FD_CLOEXEC);

    // The pointers borrow from path and o.args, which outlive the fork; the child uses its own
    // copy of that memory.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The test's environment, less the names that options.env sets, then options.env.
    std::vector<char*> envp;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string_view entry(*v);
        // Compares whole names up to the equals sign: LC_ALL=C is dropped when o.env has
        // LC_ALL=C.UTF-8, while LC_ALLX=1 stays.
        const auto named = [&](const std::string& e) {
            const auto eq = e.find('=');
            return entry.substr(0, entry.find('=')) == std::string_view(e).substr(0, eq);
        };
        if (std::none_of(o.env.begin(), o.env.end(), named)) envp.push_back(*v);
    }
    for (const auto& e : o.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    s.pid = ::fork();
    if (s.pid < 0) throw std::runtime_error("fork");
    if (s.pid == 0) {
        ::close(s.master);
        // Starts a new session with the slave as its controlling terminal and as descriptors 0, 1
        // and 2, which the tcsetpgrp calls on 0 below depend on.
        if (::login_tty(s.slave) != 0) ::_exit(126);
        if (o.job_control) {
            const pid_t job = ::fork();
            if (job < 0) ::_exit(126);
            if (job > 0) {
                // The session leader: waits for the job and ends as it did.
                if (o.leader_ignores_hangup) ::signal(SIGHUP, SIG_IGN);
                if (o.leader_takes_terminal) {
                    // SIGUSR1 asks for `fg`: the terminal to the job, then a continue.
                    struct sigaction sa {};
                    // sa_flags stays zero, without SA_RESTART, so SIGUSR1 makes waitpid fail with
                    // EINTR and the loop gets to see the request.
                    sa.sa_handler = ask_to_front;
                    sigemptyset(&sa.sa_mask);
                    ::sigaction(SIGUSR1, &sa, nullptr);
                }
                int st = 0;
                bool stopped = false;
                for (;;) {
                    if (::waitpid(job, &st, o.leader_takes_terminal ? WUNTRACED | WCONTINUED : 0) < 0) {
                        if (errno == EINTR) {
                            if (to_front_asked != 0) {
                                // As bash's fg: a job running in the background gets the
                                // terminal and no continue.
                                to_front_asked = 0;
                                ::signal(SIGTTOU, SIG_IGN);
                                ::tcsetpgrp(0, job);
                                if (stopped) ::kill(-job, SIGCONT);
                            }
                            continue;
                        }
                        ::_exit(126);
                    }
                    // Also reached when someone else continued the job; a later request then moves
                    // the terminal without sending SIGCONT.
                    if (WIFCONTINUED(st)) {
                        stopped = false;
                        continue;
                    }
                    if (!WIFSTOPPED(st)) break;
                    // The leader's group is in the background here, and tcsetpgrp from there would
                    // raise SIGTTOU and stop it, so that signal is ignored first.
                    stopped = true;
                    ::signal(SIGTTOU, SIG_IGN);
                    ::tcsetpgrp(0, ::getpgrp());
                }
                // Passes on the job's exit status, or dies of the same signal, so that reap on the
                // leader reports what became of the job.
                if (WIFEXITED(st)) ::_exit(WEXITSTATUS(st));
                ::signal(WTERMSIG(st), SIG_DFL);
                ::kill(::getpid(), WTERMSIG(st));
                ::_exit(126);
            }
            // The job: a process group of its own, in the foreground of the terminal (or not).
            ::setpgid(0, 0);
            // The new group is still in the background, so SIGTTOU must be ignored for the switch.
            // It is restored afterwards because an ignored signal stays ignored across execve.
            if (!o.background) {
                ::signal(SIGTTOU, SIG_IGN);
                ::tcsetpgrp(0, ::getpid());
                ::signal(SIGTTOU, SIG_DFL);
            }
        }
        // Opened before the chdir, so a relative name is taken from the test's directory, whereas
        // a relative program path is looked up from o.cwd.
        if (!o.stdout_file.empty()) {
            const int fd = ::open(o.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) ::_exit(126);
            ::dup2(fd, 1);
            ::close(fd);
        }
        if (!o.cwd.empty() && ::chdir(o.cwd.c_str()) != 0) ::_exit(126);
        for (const int sig : o.ignored_signals) ::signal(sig, SIG_IGN);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
}

bool wait_for_output(PtySession& s, std::string_view text, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Searches the collected output rather than the latest read, so text split over two reads
        // is found. With output "ab> " and text "> ", the match is at 2 and seen becomes 4.
        const auto at = s.output.find(text, s.seen);
        if (at != std::string::npos) {
            s.seen = at + text.size();
            return true;
        }
        if (reap(s, WNOHANG)) {
            // The child may have written just before it ended, so its last bytes are fetched and
            // searched before giving up.
            pump(s, 0);
            const auto late = s.output.find(text, s.seen);
            if (late == std::string::npos) return false;
            s.seen = late + text.size();
            return true;
        }
        const int left = ms_left(deadline);
        if (left == 0) return false;
        // The test's own slave handle keeps the terminal open after the child ends, so no hang-up
        // wakes poll; short turns let reap notice the end.
        pump(s, left < 50 ? left : 50);
    }
}

bool wait_for_raw_mode(PtySession& s, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if ((current_mode(s).c_lflag & ICANON) == 0) return true;
        if (reap(s, WNOHANG) || ms_left(deadline) == 0) return false;
        // Reading on keeps a child that writes a lot from blocking on a full terminal before it
        // changes the mode.
        pump(s, 10);
    }
}

void send_keys(PtySession& s, std::string_view keys) {
    while (!keys.empty()) {
        const ssize_t n = ::write(s.master, keys.data(), keys.size());
        // A full terminal gives EAGAIN; reading the output meanwhile can make room.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pump(s, 10);
            continue;
        }
        if (n <= 0) throw std::runtime_error("write to pty");
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool wait_for_exit(PtySession& s, std::string_view repeat_key, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!reap(s, WNOHANG)) {
        const int left = ms_left(deadline);
        if (left == 0) return false;
        if (!repeat_key.empty()) send_keys(s, repeat_key);
        pump(s, left < 100 ? left : 100);
    }
    pump(s, 0);
    return true;
}

termios current_mode(const PtySession& s) {
    termios t{};
    ::tcgetattr(s.slave, &t);
    return t;
}

pid_t program_pid(const PtySession& s) {
    // The job made itself a group leader, so its group id is also its pid. With a background job
    // this is the session leader instead.
    const pid_t job = ::tcgetpgrp(s.master);
    return job > 0 ? job : s.pid;
}

// Needs leader_takes_terminal: without the handler installed for it, SIGUSR1 by default ends the
// process that receives it.
void bring_to_front(const PtySession& s) { ::kill(s.pid, SIGUSR1); }

void set_columns(PtySession& s, int columns) {
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(s.master, TIOCSWINSZ, &ws);
}

RawPty::RawPty(int columns) {
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = static_cast<unsigned short>(columns);
    char path[256] = {};
    if (::openpty(&reader, &writer, path, nullptr, &ws) != 0) throw std::runtime_error("openpty");
    name = path;
    termios t{};
    ::tcgetattr(writer, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(writer, TCSANOW, &t);
    ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) | O_NONBLOCK);
}

RawPty::~RawPty() {
    // A test that closes reader early must set it to -1, or the descriptor is closed twice.
    if (reader >= 0) ::close(reader);
    ::close(writer);
}

// Needs a non-blocking fd, as RawPty makes its reader; otherwise the read after the last byte
// would wait.
std::string read_available(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

} // namespace testing_support
