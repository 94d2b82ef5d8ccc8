// Running a program on a pseudo-terminal made by the test itself, so that terminal behaviour
// (raw keys, echo, the key pause) can be tested with no terminal attached.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace testing_support {

struct PtyOptions {
    std::vector<std::string> args;
    std::string cwd;
    std::string stdout_file; // non-empty: the child's standard output goes to this file instead
    int columns = 80;
    // The program runs as a job of its own under a session leader that waits for it, as a
    // shell with job control runs it: then a stop (SIGTSTP) stops it. (A session leader's
    // own process group is orphaned, and the system drops the stop signals sent to it.)
    bool job_control = false;
    // With job_control: the job stays in the background (`program &`), the session leader's
    // group keeps the terminal.
    bool background = false;
    // With job_control: the session leader takes the terminal back when the job stops, as a
    // shell does; the job, continued, is then in the background.
    bool leader_takes_terminal = false;
    // With job_control: the session leader ignores SIGHUP, so that a hang-up (the master
    // closed) reaches the job only as the end of its reads, as under a shell that has not yet
    // passed the signal on.
    bool leader_ignores_hangup = false;
    // Signals the program starts with ignored, as a caller (nohup, `trap '' INT`) leaves them.
    std::vector<int> ignored_signals;
    // "NAME=value" entries that the child's environment gets in place of the test's own
    // (LC_ALL=C.UTF-8: a terminal whose character set is UTF-8).
    std::vector<std::string> env;
};

struct PtySession {
    pid_t pid = -1;
    int master = -1;
    int slave = -1;        // the test's own handle on the terminal, to look at its mode
    termios initial{};     // the terminal's mode before the child started
    std::string output;    // everything the child has written to the terminal so far
    std::size_t seen = 0;  // wait_for_output looks for text after this offset
    bool exited = false;
    int status = -1;       // exit status, or 128 + the signal
    bool signaled = false; // ended by a signal

    PtySession() = default;
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession(); // kills a child still running
};

// Starts path on a new terminal (echo and line editing on, no CR added before LF on output,
// so the bytes read back are exactly those written).
void start_in_pty(PtySession& s, const std::string& path, const PtyOptions& options);

// Waits until text appears after s.seen, then moves s.seen past it. False on timeout or
// when the child ends first.
bool wait_for_output(PtySession& s, std::string_view text, int timeout_ms = 10000);

// Waits until the child has switched its terminal out of line mode (ICANON off).
bool wait_for_raw_mode(PtySession& s, int timeout_ms = 10000);

void send_keys(PtySession& s, std::string_view keys);

// Waits for the child to end, collecting its output. With repeat_key set, that key is sent
// every tenth of a second meanwhile (a key pause drops keys that come too early).
bool wait_for_exit(PtySession& s, std::string_view repeat_key = {}, int timeout_ms = 10000);

// The terminal's mode now.
termios current_mode(const PtySession& s);

// The program's process: s.pid, or with job control the terminal's foreground job.
pid_t program_pid(const PtySession& s);

// With leader_takes_terminal: the session leader gives the terminal to the job and, when it
// is stopped, continues it, as a shell's `fg` does. (A `bg` is a continue sent to the job while the leader keeps it.)
void bring_to_front(const PtySession& s);

// Sets the terminal's size (the program gets SIGWINCH).
void set_columns(PtySession& s, int columns);

// A pseudo-terminal of the test's own for code run in the test itself: the writer raw (bytes go
// through as they are), the reader never waiting; both closed at the end.
struct RawPty {
    int reader = -1;
    int writer = -1;
    std::string name; // the terminal's path
    explicit RawPty(int columns = 80);
    ~RawPty();
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;
};

// What can be read from fd now, without waiting.
std::string read_available(int fd);

} // namespace testing_support
