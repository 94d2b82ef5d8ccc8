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
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

} // namespace

RunResult run_program(const std::string& path, const RunOptions& o) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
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
        if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
        for (auto [resource, value] : o.limits) {
            rlimit rl{value, value};
            setrlimit(resource, &rl);
        }
        if (o.ignore_sigxfsz) signal(SIGXFSZ, SIG_IGN);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const auto& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    set_nonblocking(in_pipe[1]);
    set_nonblocking(out_pipe[0]);
    set_nonblocking(err_pipe[0]);
    signal(SIGPIPE, SIG_IGN);

    RunResult r;
    std::size_t written = 0;
    int in_fd = in_pipe[1];
    if (o.stdin_data.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    int out_fd = out_pipe[0], err_fd = err_pipe[0];
    const auto start = std::chrono::steady_clock::now();
    bool killed = false, timed_out = false;
    while (out_fd >= 0 || err_fd >= 0) {
        pollfd fds[3];
        int n = 0;
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
        if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
        poll(fds, static_cast<nfds_t>(n), 10);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start).count();
        if (o.kill_after_ms >= 0 && !killed && elapsed >= o.kill_after_ms) {
            kill(pid, o.kill_signal);
            killed = true;
        }
        if (elapsed > o.timeout_seconds * 1000L && !timed_out) {
            kill(pid, SIGKILL);
            timed_out = true;
        }
        if (in_fd >= 0) {
            const ssize_t w = write(in_fd, o.stdin_data.data() + written, o.stdin_data.size() - written);
            if (w > 0) written += static_cast<std::size_t>(w);
            if ((w < 0 && errno != EAGAIN) || written == o.stdin_data.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
        for (int* fd : {&out_fd, &err_fd}) {
            if (*fd < 0) continue;
            char buf[65536];
            for (;;) {
                const ssize_t got = read(*fd, buf, sizeof buf);
                if (got > 0) {
                    (fd == &out_fd ? r.out : r.err).append(buf, static_cast<std::size_t>(got));
                    continue;
                }
                if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                    close(*fd);
                    *fd = -1;
                }
                break;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(wstatus)) {
        r.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        r.signaled = true;
        r.status = 128 + WTERMSIG(wstatus);
    }
    if (timed_out) r.err += "\n[test: killed after timeout]";
    return r;
}

std::string slatefix_path() { return SLATEFIX_BIN; }
std::string probe_path(const std::string& name) { return std::string(PROBE_DIR) + "/" + name; }

TempDir::TempDir() {
    char tmpl[] = "/tmp/slatefix-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    path = tmpl;
}

TempDir::~TempDir() {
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
    static const std::regex location(" at address [0-9A-F]{4}:[0-9A-F]{4}");
    return std::regex_replace(text, location, " at address XXXX:XXXX");
}

} // namespace testing_support
