// pty_drain: runs a command on a pseudo-terminal, the way a user at a terminal would, and times it.
//
//   pty_drain [--null] [--timeout SECONDS] [--reader-core CPU] COMMAND [ARG...]
//
// The command gets a new session whose controlling terminal is the slave of a fresh
// pseudo-terminal of 80 columns and 24 rows, on its standard input, output and error. This
// process reads the master as fast as it can, counts the bytes and throws them away; it never
// types anything. With --null the command runs instead with standard input and output on
// /dev/null (standard error left as it is), through the same fork, exec and wait, so the two
// times compare.
//
// Prints one line, "seconds S user U sys Y status N bytes B": the wall time from fork to the
// child's end, the child's user and system CPU time, its exit status (128 + signal when a signal
// ended it) and the bytes read from the master. Exits with the child's status, or 124 when the
// child was killed after the timeout (default 120 s; a run that waits for a key never ends).
// --reader-core moves this process, the reader, to that CPU after the fork; the child keeps the
// CPUs it was started with (taskset on the whole command pins both).
//
// Built by bench/run.sh: g++ -O2 -o build/release/pty_drain bench/pty_drain.cpp -lutil
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double seconds_of(const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: pty_drain [--null] [--timeout SECONDS] [--reader-core CPU] COMMAND [ARG...]\n");
    std::exit(2);
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "pty_drain: %s: %s\n", what, std::strerror(errno));
    std::exit(2);
}

sigset_t old_mask;

// In the child: the command, or status 127 when it cannot be started.
[[noreturn]] void exec_command(char** argv) {
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    execvp(argv[0], argv);
    std::fprintf(stderr, "pty_drain: cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
}

void pin_to(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) fail("sched_setaffinity");
}

} // namespace

int main(int argc, char** argv) {
    bool null_run = false;
    double timeout = 120.0;
    int reader_core = -1;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string opt = argv[i];
        if (opt == "--") { ++i; break; }
        if (opt == "--null") null_run = true;
        else if (opt == "--timeout" && i + 1 < argc) timeout = std::atof(argv[++i]);
        else if (opt == "--reader-core" && i + 1 < argc) reader_core = std::atoi(argv[++i]);
        else usage();
    }
    if (i >= argc) usage();
    char** command = argv + i;

    // SIGCHLD is held back and taken with sigtimedwait: the wait for the child's end sleeps
    // until it comes, never polling on the child's CPU.
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, &old_mask);

    int master = -1;
    const double start = now();
    pid_t pid;
    if (null_run) {
        pid = fork();
        if (pid == 0) {
            const int in = open("/dev/null", O_RDONLY);
            const int out = open("/dev/null", O_WRONLY);
            if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
            close(in);
            close(out);
            exec_command(command);
        }
    } else {
        winsize ws{};
        ws.ws_row = 24;
        ws.ws_col = 80;
        // forkpty: new session, the slave as controlling terminal on fds 0, 1 and 2, the
        // kernel's default modes (echo, canonical input, output CR LF for LF).
        pid = forkpty(&master, nullptr, nullptr, &ws);
        if (pid == 0) exec_command(command);
    }
    if (pid < 0) fail(null_run ? "fork" : "forkpty");
    if (reader_core >= 0) pin_to(reader_core);

    const double deadline = start + timeout;
    bool timed_out = false;
    long long bytes = 0;
    if (master >= 0) {
        static char buffer[1 << 16];
        for (;;) {
            const double left = deadline - now();
            if (left <= 0) { timed_out = true; break; }
            pollfd p{master, POLLIN, 0};
            const int ready = poll(&p, 1, left > 1.0 ? 1000 : static_cast<int>(left * 1000) + 1);
            if (ready < 0 && errno != EINTR) fail("poll");
            if (ready <= 0) continue;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) { bytes += n; continue; }
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            break; // EIO (or end of file): every descriptor of the slave is closed
        }
    }

    // The child has closed the terminal (or never had one): wait for its end, still bounded.
    int status = 0;
    rusage usage{};
    for (;;) {
        if (timed_out) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) fail("wait4");
        const double left = deadline - now();
        if (left <= 0) { timed_out = true; continue; }
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(left);
        ts.tv_nsec = static_cast<long>((left - static_cast<double>(ts.tv_sec)) * 1e9);
        sigtimedwait(&chld, nullptr, &ts);
    }
    const double wall = now() - start;
    if (master >= 0) close(master);

    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("seconds %.6f user %.6f sys %.6f status %d bytes %lld\n", wall,
                seconds_of(usage.ru_utime), seconds_of(usage.ru_stime), code, bytes);
    if (timed_out) {
        std::fprintf(stderr, "pty_drain: %s killed after %.0f s\n", command[0], timeout);
        return 124;
    }
    return code;
}
