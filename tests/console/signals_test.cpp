// Signals from the keyboard and from outside while the program runs on a terminal: the break
// end for Ctrl-\ during a run, the terminal given back before any signal ends the process,
// a suspend and a resume at a prompt, a change of the window's size, and "*Break*" ending its
// line when no key pause follows. The pseudo-terminal is made by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/pty.h"
#include "support/run_program.h"

namespace {

using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::slatefix_path;
using testing_support::TempDir;

const std::string AskInput = "Enter input file name: ";
const std::string AskOutput = "Enter output file name: ";

bool same_mode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// The state letter of a process ('T' when stopped), or 0 when it is gone.
char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto paren = stat.rfind(')');
    return paren == std::string::npos || paren + 2 >= stat.size() ? 0 : stat[paren + 2];
}

// Whether the process has the file at path open.
bool holds_open(pid_t pid, const std::string& path) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, std::filesystem::directory_options::skip_permission_denied)) {
        std::error_code ec;
        if (std::filesystem::read_symlink(entry.path(), ec) == path) return true;
    }
    return false;
}

// The processes of process group pgid, by /proc.
std::vector<pid_t> group_members(pid_t pgid) {
    std::vector<pid_t> members;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        const auto paren = stat.rfind(')');
        if (paren == std::string::npos) continue;
        std::istringstream rest(stat.substr(paren + 2));
        char state = 0;
        long parent = 0, group = 0;
        if (rest >> state >> parent >> group && group == pgid) members.push_back(std::stoi(name));
    }
    return members;
}

// Waits (at most ten seconds) for what the test asks of the terminal or the process.
template <class F> bool wait_until(PtySession& s, F&& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        // Reading what the child writes keeps it from waiting on a full terminal.
        testing_support::wait_for_output(s, "\x01never\x01", 10);
    }
    return done();
}

// A prompt for the input file name (no header lines), over an empty input file.
struct PromptFolder {
    TempDir dir;
    PromptFolder() {
        dir.write("c.ctl", "1\r\naaa\r\n* end\r\n");
        dir.write("in.prn", "");
    }
};

void start_at_prompt(PtySession& s, const PromptFolder& f, bool job_control = false) {
    PtyOptions o;
    o.args = {"c.ctl"};
    o.cwd = f.dir.path;
    o.job_control = job_control;
    testing_support::start_in_pty(s, slatefix_path(), o);
}

// slatefix as a job of a session leader that, as a shell does, takes the terminal back when
// the job stops.
PtyOptions as_a_job(std::vector<std::string> args, const std::string& cwd) {
    PtyOptions o;
    o.args = std::move(args);
    o.cwd = cwd;
    o.job_control = true;
    o.leader_takes_terminal = true;
    return o;
}

// Ctrl-Z typed: true once the job is stopped and the leader has the terminal again.
bool stopped_by_ctrl_z(PtySession& s, pid_t job) {
    send_keys(s, "\x1a");
    return wait_until(s, [&] { return process_state(job) == 'T' && program_pid(s) == s.pid; });
}

// As a job at its first prompt, the terminal in the program's mode: the job's pid, or -1.
pid_t job_at_prompt(PtySession& s, const PromptFolder& f) {
    testing_support::start_in_pty(s, slatefix_path(), as_a_job({"c.ctl"}, f.dir.path));
    if (!wait_for_output(s, AskInput) || !wait_for_raw_mode(s)) return -1;
    const pid_t job = program_pid(s);
    return job == s.pid ? -1 : job;
}

// The rest of the input file's name typed, then the output file's: the prompts end.
bool answer_the_rest(PtySession& s, const std::string& rest_of_input) {
    send_keys(s, rest_of_input + "\r");
    if (!wait_for_output(s, AskOutput)) return false;
    send_keys(s, "out.csv\r");
    return true;
}

bool set_tostop(PtySession& s) {
    termios t = current_mode(s);
    t.c_lflag |= TOSTOP;
    return ::tcsetattr(s.slave, TCSANOW, &t) == 0;
}

// A run whose report comes from a FIFO that the test feeds: the run converts what it is given,
// then waits for more, not at a prompt.
struct FedRun {
    TempDir dir;
    int feed = -1;
    FedRun() {
        dir.write("JOB.CTL", "1000\r\naaaaaaaaaa nnnnnnnnn\r\n* end\r\n");
        const std::string fifo = dir.file("FEED.PRN");
        // Not inherited: the test alone writes the report, so its close ends it.
        if (::mkfifo(fifo.c_str(), 0600) == 0) feed = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~FedRun() {
        if (feed >= 0) ::close(feed);
    }
    static std::string lines(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "Name%06d %9d\r\n", i, i * 7);
            s += line;
        }
        return s;
    }
    // What a run of these n lines writes.
    static std::string rows(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\"Name" + std::string(6 - std::to_string(i).size(), '0') +
                                         std::to_string(i) + "\", " + std::to_string(i * 7) + " \r\n";
        return s;
    }
    void start(PtySession& s) {
        PtyOptions o;
        o.args = {"JOB.CTL", "FEED.PRN", "OUT.CSV"};
        o.cwd = dir.path;
        testing_support::start_in_pty(s, slatefix_path(), o);
    }
    // Feeds n lines, waits for the echo of the twentieth and then until the program waits
    // in a read of the FIFO for more: the echo may reach the terminal before the lines after
    // it are converted.
    bool give(PtySession& s, int n) {
        const std::string bytes = lines(n);
        return ::write(feed, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
               testing_support::wait_for_output(s, "Name000019") && waits_for_more(s.pid);
    }
    // Whether the program's main thread sits in a read of FEED.PRN (its system call as
    // /proc shows it), within 10 seconds.
    bool waits_for_more(pid_t pid) const {
        const std::string fifo = dir.file("FEED.PRN");
        for (int tries = 0; tries < 1000; ++tries) {
            std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
            long number = -1;
            std::string fd;
            if (call >> number >> fd && number == SYS_read) {
                char target[4096];
                const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(std::stol(fd, nullptr, 16));
                const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
                if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == fifo) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST(SignalsOnATerminal, CtrlBackslashDuringARunIsTheBreakEnd) {
    FedRun run;
    ASSERT_GE(run.feed, 0);
    PtySession s;
    run.start(s);
    ASSERT_TRUE(run.give(s, 25));
    send_keys(s, "\x1c"); // the terminal makes it SIGQUIT
    ASSERT_TRUE(wait_for_output(s, "*Break*\r\nHit any key to return to system")) << s.output;
    ASSERT_TRUE(wait_for_exit(s, "x"));
    EXPECT_FALSE(s.signaled);
    EXPECT_EQ(s.status, 128 + SIGQUIT);
    EXPECT_EQ(run.dir.read("OUT.CSV"), FedRun::rows(25));
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

// "*Break*" is the last thing the run writes when no key pause follows: it ends its line.
TEST(SignalsOnATerminal, BreakWithoutTheKeyPauseEndsItsLine) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        FedRun run;
        ASSERT_GE(run.feed, 0);
        PtySession s;
        run.start(s);
        ASSERT_TRUE(run.give(s, 25));
        kill(s.pid, sig);
        ASSERT_TRUE(wait_for_exit(s));
        EXPECT_FALSE(s.signaled);
        EXPECT_EQ(s.status, 128 + sig);
        ASSERT_GE(s.output.size(), 9u);
        EXPECT_EQ(s.output.substr(s.output.size() - 9), "*Break*\r\n");
        EXPECT_EQ(run.dir.read("OUT.CSV"), FedRun::rows(25));
    }
}

// Nobody reads the terminal (the user has stopped its output): the screen's writes wait. A
// signal still ends the run, and in the ending steps a second one gives the wait up; the rows
// written so far stay, each whole.
TEST(SignalsOnATerminal, AStalledTerminalHoldsNoBreakUp) {
    TempDir dir;
    dir.write("JOB.CTL", "200000\r\naaaaaaaaaa nnnnnnnnn\r\n* end\r\n");
    dir.write("BIG.PRN", FedRun::lines(200000));
    PtySession s;
    PtyOptions o;
    o.args = {"JOB.CTL", "BIG.PRN", "OUT.CSV"};
    o.cwd = dir.path;
    testing_support::start_in_pty(s, slatefix_path(), o);
    // Asleep for a tenth of a second on end: waiting for the terminal.
    const auto asleep = [&] {
        for (int i = 0; i < 10; ++i) {
            if (process_state(s.pid) != 'S') return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    };
    bool waits = false;
    for (int tries = 0; tries < 100 && !waits; ++tries) {
        waits = asleep();
        if (!waits) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(waits);
    // The signal ends the run while the terminal is still not read: the ending steps close
    // the output file first.
    const std::string out = dir.file("OUT.CSV");
    ASSERT_TRUE(holds_open(s.pid, out));
    // A little room, so that the waiting write takes some bytes and waits again: a signal
    // then cuts it short rather than making it fail.
    char some[1024];
    ASSERT_GT(::read(s.master, some, sizeof some), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(s.pid, SIGTERM);
    bool closed = false;
    for (int tries = 0; tries < 500 && !closed; ++tries) {
        closed = !holds_open(s.pid, out);
        if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(closed) << "the run went on waiting for the terminal";
    // Whatever the ending steps still wait for, a second signal gives it up.
    kill(s.pid, SIGTERM);
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_FALSE(s.signaled);
    EXPECT_EQ(s.status, 128 + SIGTERM);
    const std::string rows = dir.read("OUT.CSV");
    EXPECT_GT(rows.size(), 0u);
    EXPECT_LT(rows.size(), FedRun::rows(200000).size());
    EXPECT_EQ(rows, FedRun::rows(200000).substr(0, rows.size()));
    EXPECT_EQ(rows.substr(rows.size() - 2), "\r\n");
}

TEST(SignalsOnATerminal, SigquitFromOutsideAtAPromptIsTheBreakEnd) {
    PromptFolder f;
    PtySession s;
    start_at_prompt(s, f);
    ASSERT_TRUE(wait_for_output(s, AskInput));
    ASSERT_TRUE(wait_for_raw_mode(s));
    kill(s.pid, SIGQUIT);
    ASSERT_TRUE(wait_for_output(s, "*Break*\r\nHit any key to return to system"));
    ASSERT_TRUE(wait_for_exit(s, "x"));
    EXPECT_FALSE(s.signaled);
    EXPECT_EQ(s.status, 128 + SIGQUIT);
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

// A signal that ends the process by its own action: the terminal is given back first.
TEST(SignalsOnATerminal, ADeadlySignalAtAPromptGivesTheTerminalBack) {
    for (int sig : {SIGPWR, SIGSTKFLT, SIGIO}) { // their own action ends the process
        SCOPED_TRACE(sig);
        PromptFolder f;
        PtySession s;
        start_at_prompt(s, f);
        ASSERT_TRUE(wait_for_output(s, AskInput));
        ASSERT_TRUE(wait_for_raw_mode(s));
        kill(s.pid, sig);
        ASSERT_TRUE(wait_for_exit(s));
        EXPECT_TRUE(s.signaled);
        EXPECT_EQ(s.status, 128 + sig);
        EXPECT_TRUE(same_mode(current_mode(s), s.initial));
    }
}

// Stopped at a prompt, from outside (SIGTSTP) or by Ctrl-Z typed there, the terminal has its
// own mode while the program is stopped; continued, the prompt and what was typed show again
// (the shell has written over the screen meanwhile), and typing goes on in raw mode.
TEST(SignalsOnATerminal, StoppedAtAPromptAndContinued) {
    const struct {
        const char* what;
        std::string typed; // before the stop
        bool ctrl_z;
    } cases[] = {{"a stop from outside", "", false}, {"ctrl-z", "in.p", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PromptFolder f;
        PtySession s;
        start_at_prompt(s, f, true);
        ASSERT_TRUE(wait_for_output(s, AskInput));
        ASSERT_TRUE(wait_for_raw_mode(s));
        const pid_t job = program_pid(s);
        ASSERT_NE(job, s.pid);
        send_keys(s, c.typed);
        if (c.ctrl_z) send_keys(s, "\x1a");
        else kill(job, SIGTSTP);
        ASSERT_TRUE(wait_until(s, [&] { return process_state(job) == 'T'; }));
        EXPECT_TRUE(wait_until(s, [&] { return same_mode(current_mode(s), s.initial); }))
            << "stopped with the terminal raw";
        kill(job, SIGCONT);
        ASSERT_TRUE(wait_for_output(s, std::string("\r\n") + AskInput + c.typed));
        ASSERT_TRUE(wait_for_raw_mode(s));
        ASSERT_TRUE(answer_the_rest(s, std::string("in.prn").substr(c.typed.size())));
        ASSERT_TRUE(wait_for_exit(s));
        EXPECT_EQ(s.status, 0);
        EXPECT_TRUE(f.dir.exists("out.csv"));
        EXPECT_EQ(s.output.find('\a'), std::string::npos) << "Ctrl-Z is no bell";
        EXPECT_TRUE(same_mode(current_mode(s), s.initial));
    }
}

// Ctrl-Z at a prompt stops the whole job, as the terminal's own Ctrl-Z does: a script that
// runs the program (here sh, waiting for it in the same process group) stops too, so that the
// shell sees the job stopped and takes the terminal back. Continued, the prompt shows again.
TEST(SignalsOnATerminal, CtrlZAtAPromptStopsTheWholeJob) {
    PromptFolder f;
    PtySession s;
    PtyOptions o;
    o.args = {"-c", "'" + slatefix_path() + "' c.ctl; echo \"status $?\""};
    o.cwd = f.dir.path;
    o.job_control = true;
    testing_support::start_in_pty(s, "/bin/sh", o);
    ASSERT_TRUE(wait_for_output(s, AskInput));
    ASSERT_TRUE(wait_for_raw_mode(s));
    const pid_t job = program_pid(s);
    ASSERT_NE(job, s.pid);
    send_keys(s, "in.p\x1a");
    const auto all_stopped = [&] {
        const auto members = group_members(job);
        return members.size() == 2 &&
               std::all_of(members.begin(), members.end(), [](pid_t p) { return process_state(p) == 'T'; });
    };
    EXPECT_TRUE(wait_until(s, all_stopped)) << "sh is " << process_state(job);
    EXPECT_TRUE(wait_until(s, [&] { return same_mode(current_mode(s), s.initial); }))
        << "stopped with the terminal raw";
    kill(-job, SIGCONT);
    ASSERT_TRUE(wait_for_output(s, "\r\n" + AskInput + "in.p"));
    ASSERT_TRUE(wait_for_raw_mode(s));
    ASSERT_TRUE(answer_the_rest(s, "rn"));
    ASSERT_TRUE(wait_for_output(s, "status 0\n"));
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(f.dir.exists("out.csv"));
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

// Stopped at a prompt, the shell takes the terminal back; `kill %1` then sends the signal and
// a continue. The job, now in the background, ends at once by the break end (it does not take
// the terminal's mode again, which would stop it until `fg`) and leaves the shell's mode alone.
TEST(SignalsOnATerminal, EndedWhileStoppedAtAPrompt) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        PromptFolder f;
        PtySession s;
        const pid_t job = job_at_prompt(s, f);
        ASSERT_GT(job, 0);
        send_keys(s, "in");
        ASSERT_TRUE(stopped_by_ctrl_z(s, job));
        kill(job, sig);
        kill(job, SIGCONT);
        ASSERT_TRUE(wait_for_exit(s));
        EXPECT_EQ(s.status, 128 + sig);
        EXPECT_TRUE(same_mode(current_mode(s), s.initial));
    }
}

// With `stty tostop` a job in the background that writes to the terminal is stopped. Stopped
// (Ctrl-Z) at a prompt or during a conversion, then `kill %1`: the job ends at the first kill,
// its last writes ("*Break*") going through from the background, not stopped again by them.
TEST(SignalsOnATerminal, EndedFromTheBackgroundWithTostop) {
    for (const bool at_prompt : {true, false}) {
        SCOPED_TRACE(at_prompt ? "at a prompt" : "during a conversion");
        PromptFolder f;
        FedRun run;
        ASSERT_GE(run.feed, 0);
        PtySession s;
        testing_support::start_in_pty(
            s, slatefix_path(),
            at_prompt ? as_a_job({"c.ctl"}, f.dir.path) : as_a_job({"JOB.CTL", "FEED.PRN", "OUT.CSV"}, run.dir.path));
        if (at_prompt) {
            ASSERT_TRUE(wait_for_output(s, AskInput));
            ASSERT_TRUE(wait_for_raw_mode(s));
        } else {
            const std::string lines = FedRun::lines(25);
            ASSERT_EQ(::write(run.feed, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
            ASSERT_TRUE(wait_for_output(s, "Name000019"));
            ASSERT_TRUE(run.waits_for_more(program_pid(s)));
        }
        const pid_t job = program_pid(s);
        ASSERT_NE(job, s.pid);
        ASSERT_TRUE(stopped_by_ctrl_z(s, job));
        ASSERT_TRUE(set_tostop(s));
        kill(job, SIGTERM);
        kill(job, SIGCONT);
        if (!at_prompt) { // the conversion goes on to its next row, where the signal ends it
            const std::string more = FedRun::lines(40).substr(FedRun::lines(25).size());
            ASSERT_EQ(::write(run.feed, more.data(), more.size()), static_cast<ssize_t>(more.size()));
        }
        ASSERT_TRUE(wait_for_exit(s)) << "state " << process_state(job);
        EXPECT_EQ(s.status, 128 + SIGTERM);
        EXPECT_NE(s.output.find("*Break*"), std::string::npos) << s.output;
    }
}

// Ctrl-Z at a prompt, `bg`, then `fg`: in the background nothing is drawn (over the shell's
// line, or stopped by the write with `stty tostop`) and nothing is read (which would stop the
// job until a key came after `fg`); at `fg` the prompt and the name typed so far show again
// once, at once, with no key pressed.
TEST(SignalsOnATerminal, ContinuedInTheBackgroundThenBroughtToTheFront) {
    for (const bool tostop : {false, true}) {
        SCOPED_TRACE(tostop ? "stty tostop" : "stty -tostop");
        PromptFolder f;
        PtySession s;
        const pid_t job = job_at_prompt(s, f);
        ASSERT_GT(job, 0);
        send_keys(s, "in.p");
        ASSERT_TRUE(wait_for_output(s, "in.p"));
        ASSERT_TRUE(stopped_by_ctrl_z(s, job));
        if (tostop) {
            ASSERT_TRUE(set_tostop(s));
        }
        const std::size_t stopped_at = s.output.size();
        kill(-job, SIGCONT); // bg
        ASSERT_TRUE(wait_until(s, [&] { return process_state(job) == 'S'; }));
        send_keys(s, "jobs\n"); // the shell's line: no reader but the job could take it
        testing_support::wait_for_output(s, "\x01never\x01", 600);
        EXPECT_EQ(s.output.find(AskInput, stopped_at), std::string::npos) << "drawn in the background";
        EXPECT_EQ(process_state(job), 'S') << "stopped in the background";
        const termios shell_mode = current_mode(s);
        tcflush(s.slave, TCIFLUSH); // the shell has read its line
        testing_support::bring_to_front(s); // fg
        ASSERT_TRUE(wait_for_output(s, "\r\n" + AskInput + "in.p", 3000)) << s.output.substr(stopped_at);
        ASSERT_TRUE(wait_for_raw_mode(s));
        testing_support::wait_for_output(s, "\x01never\x01", 300);
        EXPECT_EQ(s.output.find(AskInput, s.seen), std::string::npos) << "drawn twice";
        EXPECT_TRUE((shell_mode.c_lflag & ICANON) != 0);
        ASSERT_TRUE(answer_the_rest(s, "rn"));
        ASSERT_TRUE(wait_for_exit(s));
        EXPECT_EQ(s.status, 0);
        EXPECT_TRUE(f.dir.exists("out.csv"));
    }
}

// Standard input a terminal that is not the program's controlling terminal (`setsid -w
// slatefix`): Ctrl-Z can stop nothing (the system drops a stop of a group no shell waits
// for), and the prompt goes on in the program's mode, the keys its own and not the
// terminal's line editing.
TEST(SignalsOnATerminal, CtrlZWithoutAControllingTerminalKeepsThePromptRaw) {
    PromptFolder f;
    PtySession s;
    PtyOptions o;
    o.args = {"-w", slatefix_path(), "c.ctl"};
    o.cwd = f.dir.path;
    testing_support::start_in_pty(s, "/usr/bin/setsid", o);
    ASSERT_TRUE(wait_for_output(s, AskInput));
    ASSERT_TRUE(wait_for_raw_mode(s));
    send_keys(s, "in.p\x1a");
    testing_support::wait_for_output(s, "\x01never\x01", 300);
    ASSERT_TRUE(wait_for_raw_mode(s, 2000)) << "the prompt was left in the terminal's own mode";
    ASSERT_TRUE(answer_the_rest(s, "rn"));
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(f.dir.exists("out.csv"));
}

// The terminal hangs up at a prompt (its window closed): SIGHUP, then the input ends. The run
// ends by the hang-up, not by the end of the input.
TEST(SignalsOnATerminal, TheTerminalHangingUpAtAPromptIsTheBreakEnd) {
    PromptFolder f;
    PtySession s;
    start_at_prompt(s, f);
    ASSERT_TRUE(wait_for_output(s, AskInput));
    ASSERT_TRUE(wait_for_raw_mode(s));
    send_keys(s, "in");
    ASSERT_TRUE(wait_for_output(s, "in"));
    ::close(s.master);
    s.master = -1;
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_FALSE(s.signaled);
    EXPECT_EQ(s.status, 128 + SIGHUP);
}

// The same under a shell, the session leader, that has not passed SIGHUP on yet: the reads
// find the end of the hung-up terminal first. In raw mode that is the hang-up: 129, unless the
// caller left SIGHUP ignored (nohup), where it is the end of the input (62) as before.
TEST(SignalsOnATerminal, TheTerminalHangingUpUnderAShellIsTheBreakEnd) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGHUP ignored" : "SIGHUP as it comes");
        PromptFolder f;
        PtySession s;
        PtyOptions o;
        o.args = {"c.ctl"};
        o.cwd = f.dir.path;
        o.job_control = true;
        o.leader_ignores_hangup = true;
        if (ignored) o.ignored_signals = {SIGHUP};
        testing_support::start_in_pty(s, slatefix_path(), o);
        ASSERT_TRUE(wait_for_output(s, AskInput));
        ASSERT_TRUE(wait_for_raw_mode(s));
        send_keys(s, "in");
        ASSERT_TRUE(wait_for_output(s, "in"));
        ::close(s.master);
        s.master = -1;
        ASSERT_TRUE(wait_for_exit(s));
        EXPECT_FALSE(s.signaled);
        EXPECT_EQ(s.status, ignored ? 62 : 128 + SIGHUP);
    }
}

// Signals the caller left ignored (nohup, a background job of a shell without job control)
// stay ignored: the run goes on to its end with every row.
TEST(SignalsOnATerminal, SignalsTheCallerIgnoresDoNotEndTheRun) {
    FedRun run;
    ASSERT_GE(run.feed, 0);
    PtySession s;
    PtyOptions o;
    o.args = {"JOB.CTL", "FEED.PRN", "OUT.CSV"};
    o.cwd = run.dir.path;
    o.ignored_signals = {SIGHUP, SIGINT};
    testing_support::start_in_pty(s, slatefix_path(), o);
    ASSERT_TRUE(run.give(s, 25));
    kill(s.pid, SIGHUP);
    kill(s.pid, SIGINT);
    send_keys(s, "\x03"); // the terminal's Ctrl-C
    const std::string more = FedRun::lines(40).substr(FedRun::lines(25).size());
    ASSERT_EQ(::write(run.feed, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    ::close(run.feed);
    run.feed = -1;
    ASSERT_TRUE(wait_for_exit(s)) << s.output;
    EXPECT_FALSE(s.signaled);
    EXPECT_EQ(s.status, 0) << s.output;
    EXPECT_EQ(run.dir.read("OUT.CSV"), FedRun::rows(40));
}

// Stopped and continued at the key pause, its text shows again; a key still ends it.
TEST(SignalsOnATerminal, TheKeyPauseShowsAgainAfterAStop) {
    PromptFolder f;
    PtySession s;
    PtyOptions o;
    o.args = {"none.ctl"};
    o.cwd = f.dir.path;
    o.job_control = true;
    testing_support::start_in_pty(s, slatefix_path(), o);
    ASSERT_TRUE(wait_for_output(s, "Hit any key to return to system"));
    ASSERT_TRUE(wait_for_raw_mode(s));
    const pid_t job = program_pid(s);
    kill(job, SIGTSTP);
    ASSERT_TRUE(wait_until(s, [&] { return process_state(job) == 'T'; }));
    kill(job, SIGCONT);
    ASSERT_TRUE(wait_for_output(s, "\r\nHit any key to return to system"));
    ASSERT_TRUE(wait_for_exit(s, "x"));
    EXPECT_EQ(s.status, 53);
    EXPECT_TRUE(same_mode(current_mode(s), s.initial));
}

// The editor works out the rows of a wrapped line by the width: after the window narrows,
// by the new one. 24 columns of prompt and 60 typed characters are 84 columns: the third row
// of 40, the second of 80.
TEST(SignalsOnATerminal, TheLineEditorFollowsANewWindowWidth) {
    PromptFolder f;
    PtySession s;
    start_at_prompt(s, f);
    ASSERT_TRUE(wait_for_output(s, AskInput));
    send_keys(s, "in.prn\r");
    ASSERT_TRUE(wait_for_output(s, AskOutput));
    const std::size_t typed_from = s.seen;
    testing_support::set_columns(s, 40);
    send_keys(s, std::string(60, 'a') + "\x1b[H\r");
    ASSERT_TRUE(wait_for_exit(s));
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(f.dir.exists(std::string(60, 'a')));
    // Home: two rows up and back to the column after the prompt.
    EXPECT_NE(s.output.find("\x1b[2A\x1b[20C", typed_from), std::string::npos) << s.output.substr(typed_from);
}

} // namespace
