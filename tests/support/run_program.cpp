/*
 * Starts a program as a child process, feeds it input, collects what it writes and reports how it
 * ended, and offers the file helpers that go with such runs. run_program makes three pipes, forks,
 * sets the child up between fork and execv, then turns one loop in the parent that writes, reads,
 * sends signals and watches the clock. The loop ends once both output pipes have reached their end
 * and the child is reaped. has_open looks through /proc and can choose the moment of the signal.
 */
#include "support/run_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

} // namespace

// Compares device and inode numbers, not names, so a hard link or another route to the file
// matches too. The path is resolved afresh on each call, so a file the process creates later is
// found by a later call. A file that does not exist yet, or a process that is gone, gives false.
bool has_open(pid_t pid, const std::string& path) {
    std::error_code ec;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    struct stat want {};
    const bool have_want = ::stat(target.c_str(), &want) == 0;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        struct stat st {};
        // The link leads to the open file itself, whatever name it was opened by.
        if (have_want && ::stat(it->path().c_str(), &st) == 0 && st.st_dev == want.st_dev &&
            st.st_ino == want.st_ino)
            return true;
    }
    return false;
}

// Throws only when a pipe or the fork fails. A program that cannot be started shows up as status
// 127, and a failed stdout_file or cwd as 126.
RunResult run_program(const std::string& path, const RunOptions& o) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe");
    std::size_t filler = 0;
    // Fills the pipe until a write would block: a pipe of 65536 bytes takes 16 blocks and filler
    // becomes 65536. Non-blocking mode is needed for the loop to end. The old flags go back before
    // the fork because the child shares them through the same open pipe.
    if (o.err_full) {
        const int flags = fcntl(err_pipe[1], F_GETFL);
        fcntl(err_pipe[1], F_SETFL, flags | O_NONBLOCK);
        const std::string block(4096, 'x');
        for (ssize_t w; (w = write(err_pipe[1], block.data(), block.size())) > 0;) filler += static_cast<std::size_t>(w);
        fcntl(err_pipe[1], F_SETFL, flags);
    }
    // Made before the fork: the child only calls the system until it runs the program.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // Descriptors 0 to 2 now hold their own copies. A write end of in_pipe left open here
        // would keep the child from seeing the end of its input.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        if (o.stdout_closed) {
            // A pipe with no reader: writes fail with EPIPE (SIGPIPE is the program's business).
            int p[2];
            if (pipe(p) == 0) {
                dup2(p[1], 1);
                close(p[0]);
                close(p[1]);
            }
        }
        if (!o.stdout_file.empty()) {
            // Opening a FIFO waits here, in the child, until a reader comes, while the parent's
            // loop goes on. Replacing descriptor 1 drops the child's last write end of the output
            // pipe, so the parent reads end of file and out stays empty.
            const int fd = open(o.stdout_file.c_str(), O_WRONLY | O_CREAT, 0644);
            // _exit and not exit: the child holds a copy of the test's buffered output and exit
            // handlers, which must not run twice.
            if (fd < 0) _exit(126);
            dup2(fd, 1);
            close(fd);
        }
        close_range(3, ~0U, 0);
        if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
        // Set after the files are opened and the folder changed, so a tight limit does not hit
        // this setup.
        for (auto [resource, value] : o.limits) {
            rlimit rl{value, value};
            setrlimit(resource, &rl);
        }
        signal(SIGXFSZ, o.ignore_sigxfsz ? SIG_IGN : SIG_DFL);
        // An ignored signal stays ignored across execv, and the parent ignores SIGPIPE from its
        // first run on, so later children would inherit that without this reset.
        signal(SIGPIPE, SIG_DFL);
        for (int fd : o.closed_fds) close(fd);
        if (o.nonblocking_out)
            for (int fd : {1, 2}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // The parent must drop the child's ends: while it held a write end itself, its reads would
    // never come to end of file.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    set_nonblocking(in_pipe[1]);
    set_nonblocking(out_pipe[0]);
    set_nonblocking(err_pipe[0]);
    // Holds for the whole test process and is not undone. Writing to a child that has closed its
    // input then fails with EPIPE, which the loop handles, and does not end the test.
    signal(SIGPIPE, SIG_IGN);

    RunResult r;
    std::size_t written = 0;
    int in_fd = in_pipe[1];
    // With nothing to send, closing at once gives the child end of file on its first read.
    if (o.stdin_data.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    int out_fd = out_pipe[0], err_fd = err_pipe[0];
    const auto start = std::chrono::steady_clock::now();
    bool killed = false, timed_out = false;
    long killed_at = 0;
    // With the standard streams closed in the child, there is nothing to read: wait for it.
    bool child_done = false;
    while (out_fd >= 0 || err_fd >= 0 || !child_done) {
        if (out_fd < 0 && err_fd < 0) {
            int st = 0;
            // WNOHANG keeps the loop turning, so the kill conditions and the timeout still work on
            // a child that has closed its outputs but runs on. Until it is reaped here its pid
            // cannot be reused, so the kills below cannot reach another process.
            const pid_t done = waitpid(pid, &st, WNOHANG);
            if (done == pid) {
                child_done = true;
                // A child ended by SIGTERM (15) gives 143, one ended by the timeout's SIGKILL (9)
                // gives 137.
                r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                r.signaled = WIFSIGNALED(st);
                break;
            }
        }
        pollfd fds[3];
        int n = 0;
        const bool reading = std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(o.read_after_ms);
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        if (out_fd >= 0 && reading) fds[n++] = {out_fd, POLLIN, 0};
        if (err_fd >= 0 && reading) fds[n++] = {err_fd, POLLIN, 0};
        // The result is not looked at, since the descriptors are non-blocking and are simply tried
        // below. The 10 ms bound makes the time checks run even when nothing moves; with n at 0
        // this is a plain sleep.
        poll(fds, static_cast<nfds_t>(n), 10);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start).count();
        // The first condition that is set wins: kill_when, then kill_once_open, then
        // kill_after_ms, where a negative number means no signal.
        const bool due = o.kill_when                  ? o.kill_when()
                         : !o.kill_once_open.empty() ? has_open(pid, o.kill_once_open)
                                                     : o.kill_after_ms >= 0 && elapsed >= o.kill_after_ms;
        // The first signal goes out once; repeats count from the last one sent. With kill_after_ms
        // 100 and kill_repeat_ms 50, the second comes no sooner than 150 ms.
        if (!killed && due) {
            kill(pid, o.kill_signal);
            killed = true;
            killed_at = elapsed;
        } else if (killed && o.kill_repeat_ms > 0 && elapsed - killed_at >= o.kill_repeat_ms) {
            kill(pid, o.kill_signal);
            killed_at = elapsed;
        }
        if (elapsed > o.timeout_seconds * 1000L && !timed_out) {
            kill(pid, SIGKILL);
            timed_out = true;
        }
        if (in_fd >= 0) {
            // May take just part of the data, or fail with EAGAIN when the pipe is full; written
            // remembers where the next turn goes on.
            const ssize_t w = write(in_fd, o.stdin_data.data() + written, o.stdin_data.size() - written);
            if (w > 0) written += static_cast<std::size_t>(w);
            // Closes when all is sent, which is the child's end of file, or when the child no
            // longer reads.
            if ((w < 0 && errno != EAGAIN) || written == o.stdin_data.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
        // Both streams are drained in every reading turn, so the child does not hang on one full
        // pipe while the other is being read.
        for (int* fd : {&out_fd, &err_fd}) {
            if (*fd < 0 || !reading) continue;
            char buf[65536];
            for (;;) {
                const ssize_t got = read(*fd, buf, sizeof buf);
                if (got > 0) {
                    (fd == &out_fd ? r.out : r.err).append(buf, static_cast<std::size_t>(got));
                    continue;
                }
                // Zero is end of file. EAGAIN and EINTR leave the descriptor open for the next
                // turn.
                if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                    close(*fd);
                    *fd = -1;
                }
                break;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    if (out_fd >= 0) close(out_fd);
    if (err_fd >= 0) close(err_fd);
    if (!child_done) {
        int wstatus = 0;
        while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
        if (WIFEXITED(wstatus)) {
            r.status = WEXITSTATUS(wstatus);
        } else if (WIFSIGNALED(wstatus)) {
            r.signaled = true;
            r.status = 128 + WTERMSIG(wstatus);
        }
    }
    // A pipe keeps its order and the filler went in before the fork, so it is exactly the first
    // filler bytes. The timeout note is added afterwards to stay clear of this cut.
    r.err.erase(0, filler);
    if (timed_out) r.err += "\n[test: killed after timeout]";
    return r;
}

std::string slatefix_path() { return SLATEFIX_BIN; }
std::string probe_path(const std::string& name) { return std::string(PROBE_DIR) + "/" + name; }

TempDir::TempDir() {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char tmpl[] = "/tmp/slatefix-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    path = tmpl;
}

TempDir::~TempDir() {
    // Errors go into ec and are dropped, as a destructor must not throw. Each folder gets its
    // permissions back before the iterator steps into it.
    std::error_code ec;
    // Make everything removable again (tests may take permissions away).
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const { write_file(file(name), bytes); }
std::string TempDir::read(const std::string& name) const { return read_file(file(name)); }
bool TempDir::exists(const std::string& name) const {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(file(name), ec));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string mask_addresses(std::string text) {
    // Built once, on the first call. " at address 0A1F:0100" becomes " at address XXXX:XXXX";
    // lower-case digits do not match.
    static const std::regex location(" at address [0-9A-F]{4}:[0-9A-F]{4}");
    return std::regex_replace(text, location, " at address XXXX:XXXX");
}

} // namespace testing_support
