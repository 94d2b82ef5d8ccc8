// Running a built program as a child: arguments, working folder, standard input bytes, limits;
// its standard output, standard error and exit status captured.
#pragma once

#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testing_support {

struct RunOptions {
    std::vector<std::string> args;
    std::string cwd;              // empty: the test's own
    std::string stdin_data;       // written to the child's standard input, then closed
    bool stdout_closed = false;   // the child's standard output is a pipe whose reader is gone
    std::string stdout_file;      // non-empty: the child's standard output is this file (or FIFO)
    std::vector<int> closed_fds;  // closed in the child before it starts (0, 1, 2)
    bool nonblocking_out = false; // the child's standard output and error in non-blocking mode
    int read_after_ms = 0;        // neither read before this many milliseconds (a slow reader)
    bool err_full = false;        // standard error's pipe full of filler as the child starts
                                  // (the filler is not in RunResult::err)
    std::vector<std::pair<int, rlim_t>> limits; // setrlimit in the child, e.g. RLIMIT_FSIZE
    bool ignore_sigxfsz = false;  // the child starts with SIGXFSZ ignored (not its default)
    int kill_after_ms = -1;       // send kill_signal after this many milliseconds
    std::string kill_once_open;   // or: send it as soon as the child has this file open
    std::function<bool()> kill_when; // or: as soon as this says so (asked every 10 ms)
    int kill_repeat_ms = -1;      // then send it again every this many milliseconds
    int kill_signal = 15;
    int timeout_seconds = 60;
};

struct RunResult {
    int status = -1;    // exit status, or 128 + the signal that ended it
    bool signaled = false;
    std::string out;
    std::string err;
};

// The child has only the standard streams open: nothing of the test leaks into it.
RunResult run_program(const std::string& path, const RunOptions& options);

// True when process pid has the file path (any name of it) open.
bool has_open(pid_t pid, const std::string& path);

// The slatefix binary and the probes built beside the tests.
std::string slatefix_path();
std::string probe_path(const std::string& name);

// A fresh folder under /tmp, removed with everything in it at the end of the test.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
};

// Reads a whole file; throws when it cannot.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// Replaces every "SSSS:OOOO" location after " at address " by "XXXX:XXXX", so reports can be
// compared byte for byte.
std::string mask_addresses(std::string text);

} // namespace testing_support
