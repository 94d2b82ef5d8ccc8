// When the screen's bytes reach a terminal: not at every line end (a write a line made a run
// on a terminal twice as slow), but whenever the program is about to wait, all of it, in order.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <atomic>
#include <chrono>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "base/ending.h"
#include "base/signals.h"
#include "base/stderr.h"
#include "console/screen.h"
#include "driver/start.h"
#include "support/pty.h"
#include "support/run_program.h"

namespace {

using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::slatefix_path;
using testing_support::TempDir;

// What has reached the other end of a terminal, without flushing the screen.
std::string arrived(int reader) { return testing_support::read_available(reader); }

TEST(TerminalFlush, ALineEndFlushesOnceTheIntervalHasPassed) {
    testing_support::RawPty pty;
    const int reader = pty.reader;
    slatefix::Screen screen;
    slatefix::init_screen(screen, pty.writer);
    ASSERT_TRUE(screen.is_terminal);

    // The first line end flushes: nothing has gone out yet.
    slatefix::screen_write_item(screen, "one", slatefix::Separator::line_end);
    EXPECT_EQ(arrived(reader), "one\r\n");
    // Within the interval the lines wait in the buffer.
    screen.flush_due_ns = LLONG_MAX;
    slatefix::screen_write_item(screen, "two", slatefix::Separator::line_end);
    slatefix::screen_write_item(screen, "three", slatefix::Separator::line_end);
    EXPECT_EQ(arrived(reader), "");
    EXPECT_EQ(screen.fill, 12);
    // The first line end after it sends them all.
    screen.flush_due_ns = 0;
    slatefix::screen_write_item(screen, "four", slatefix::Separator::none);
    EXPECT_EQ(arrived(reader), "");
    slatefix::screen_line_end(screen);
    EXPECT_EQ(arrived(reader), "two\r\nthree\r\nfour\r\n");
    EXPECT_EQ(screen.fill, 0);
    // A full buffer goes out whatever the time.
    screen.flush_due_ns = LLONG_MAX;
    const std::string line(99, 'x');
    std::string sent;
    for (int i = 0; i < 50; ++i) {
        slatefix::screen_write_text(screen, line);
        slatefix::screen_line_end(screen);
        sent += line + "\r\n";
    }
    const std::string first = arrived(reader);
    EXPECT_EQ(first, sent.substr(0, screen.buffer.size()));
    slatefix::screen_flush(screen);
    EXPECT_EQ(first + arrived(reader), sent);
}

// A terminal nobody reads, full but for some room: a write of more than that takes part and
// waits for the rest. A signal then cuts it short, and it returns what was taken.
struct NearlyFullTerminal {
    testing_support::RawPty pty;
    const int reader = pty.reader, writer = pty.writer;
    NearlyFullTerminal() {
        // Full: a handle of its own that does not wait writes until nothing more fits.
        const int filler = open(pty.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
        EXPECT_GE(filler, 0);
        const std::string block(4096, 'x');
        for (bool took = true; took;) {
            took = false;
            while (write(filler, block.data(), block.size()) > 0) took = true;
            // The terminal moves what it holds on in its own time, and then takes more.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        close(filler);
        // Some room (3.5 KiB here), less than the writes below.
        char some[1024];
        EXPECT_GT(read(reader, some, sizeof some), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Runs write, which waits on the terminal, and gives it a signal (the handler notes it as
    // the run's own do) after 0.3 s. True when write came back by itself; after 1.5 s more
    // the terminal is read until it does, so that the test ends.
    template <class F> bool ends_at_the_signal(F&& write) {
        struct sigaction sa {};
        sa.sa_handler = [](int) { slatefix::pending_signal = SIGINT; };
        sigemptyset(&sa.sa_mask);
        sigaction(SIGUSR1, &sa, nullptr);
        std::atomic<bool> back{false}, drained{false};
        const pthread_t waiting = pthread_self();
        std::thread other([&] {
            using namespace std::chrono_literals;
            std::this_thread::sleep_for(300ms);
            pthread_kill(waiting, SIGUSR1);
            for (int i = 0; i < 150 && !back; ++i) std::this_thread::sleep_for(10ms);
            while (!back) {
                drained = true;
                testing_support::read_available(reader);
                std::this_thread::sleep_for(5ms);
            }
        });
        write();
        back = true;
        other.join();
        slatefix::pending_signal = 0;
        return !drained;
    }
};

// The screen must not wait once more with the signal already taken, but end as when the
// signal fails the write: the break end, the bytes not taken kept for the ending steps.
TEST(TerminalFlush, ASignalEndsAScreenWriteTheTerminalTookInPart) {
    NearlyFullTerminal t;
    slatefix::Screen screen;
    slatefix::init_screen(screen, t.writer);
    slatefix::screen_write_raw(screen, std::string(screen.buffer.size(), 'y'));
    ASSERT_EQ(screen.fill, static_cast<int>(screen.buffer.size()));
    bool brk = false;
    EXPECT_TRUE(t.ends_at_the_signal([&] {
        try {
            slatefix::screen_flush(screen);
        } catch (const slatefix::ProgramEnd& end) {
            brk = end.kind == slatefix::EndKind::brk;
        }
    })) << "the write waited again until the terminal was read";
    EXPECT_TRUE(brk);
    EXPECT_GT(screen.fill, 0);
    EXPECT_LT(screen.fill, static_cast<int>(screen.buffer.size()));
}

// A message on standard error, when that is such a terminal: given up at the signal.
TEST(TerminalFlush, ASignalEndsAMessageTheTerminalTookInPart) {
    NearlyFullTerminal t;
    const int saved = dup(2);
    ASSERT_EQ(dup2(t.writer, 2), 2);
    const bool ended = t.ends_at_the_signal([] { slatefix::write_stderr(std::string(8000, 'm')); });
    dup2(saved, 2);
    close(saved);
    EXPECT_TRUE(ended) << "the message waited again until the terminal was read";
}

// The program waits for a key: everything it has shown so far is on the terminal, and no
// more comes while it waits.
void expect_all_shown_while_waiting(PtySession& s, const std::string& expected) {
    ASSERT_TRUE(testing_support::wait_for_output(s, expected.substr(expected.size() - 20)));
    // Time for anything held back to arrive (there is nothing).
    EXPECT_FALSE(testing_support::wait_for_output(s, "\n", 300));
    EXPECT_FALSE(s.exited);
    EXPECT_EQ(s.output, expected);
}

TEST(TerminalFlush, ThePromptAndAllBeforeItShowWhileItWaits) {
    TempDir dir;
    dir.write("c.ctl", "1\r\naaa\r\n* end\r\n");
    dir.write("in.prn", "");
    PtySession s;
    PtyOptions o;
    o.cwd = dir.path;
    testing_support::start_in_pty(s, slatefix_path(), o);
    // Two lines in quick succession, then the prompt.
    expect_all_shown_while_waiting(s, std::string(slatefix::Banner) + "\r\n" +
                                          std::string(slatefix::UsageLine) + "\r\nEnter control file name: ");
    // A value that is not one: two more lines and the prompt again.
    testing_support::send_keys(s, "a,b\r");
    expect_all_shown_while_waiting(s, s.output + "a,b\r\n\r\nRedo from start\r\nEnter control file name: ");
    testing_support::send_keys(s, "c.ctl\rin.prn\rout.csv\r");
    ASSERT_TRUE(testing_support::wait_for_exit(s));
    EXPECT_EQ(s.status, 0);
}

TEST(TerminalFlush, TheEchoAndTheReportShowWhileTheKeyPauseWaits) {
    TempDir dir;
    dir.write("c.ctl", "300\r\naaaaaaaaaa nnnnnnnnn\r\n* end\r\n");
    std::string report, echo;
    char line[64];
    for (int i = 1; i <= 294; ++i) {
        std::snprintf(line, sizeof line, "Row%07d %9d\r\n", i, i);
        report += line;
        if (i % 10 == 0) {
            std::snprintf(line, sizeof line, "\"Row%07d\",%d\r\n", i, i);
            echo += line;
        }
    }
    report += "Bad            12.5%\r\n";
    dir.write("in.prn", report);
    PtySession s;
    PtyOptions o;
    o.args = {"c.ctl", "in.prn", "out.csv"};
    o.cwd = dir.path;
    testing_support::start_in_pty(s, slatefix_path(), o);
    const std::string pause = "\r\nslatefix: in.prn line 295, field 2 (columns 12-20) '12.5%': Type mismatch\r\n"
                              "\r\nHit any key to return to system";
    ASSERT_TRUE(testing_support::wait_for_output(s, pause));
    EXPECT_FALSE(testing_support::wait_for_output(s, "\n", 300));
    EXPECT_FALSE(s.exited);
    const std::string start = std::string(slatefix::Banner) + "\r\n" + echo +
                              "\r\nType mismatch in module SLATEFIX at address ";
    EXPECT_EQ(s.output.substr(0, start.size()), start);
    EXPECT_EQ(s.output.size(), start.size() + 9 + pause.size()) << s.output;
    ASSERT_TRUE(testing_support::wait_for_exit(s, "x"));
    EXPECT_EQ(s.status, 13);
}

TEST(TerminalFlush, TheEchoShowsWhileTheReportIsWaitedFor) {
    // The report comes through a FIFO, ten lines, then nothing for a while: the echo of the
    // tenth line is on the terminal while the program waits for the eleventh.
    TempDir dir;
    dir.write("c.ctl", "20\r\naaa\r\n* end\r\n");
    const std::string fifo = dir.file("in.prn");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PtySession s;
    PtyOptions o;
    o.args = {"c.ctl", "in.prn", "out.csv"};
    o.cwd = dir.path;
    testing_support::start_in_pty(s, slatefix_path(), o);
    const int feed = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(feed, 0);
    std::string lines;
    for (int i = 1; i <= 20; ++i) lines += "l" + std::to_string(i) + "\r\n";
    const std::size_t ten = lines.find("l11");
    ASSERT_EQ(write(feed, lines.data(), ten), static_cast<ssize_t>(ten));
    EXPECT_TRUE(testing_support::wait_for_output(s, "\"l10\"\r\n", 5000)) << s.output;
    EXPECT_FALSE(s.exited);
    ASSERT_EQ(write(feed, lines.data() + ten, lines.size() - ten), static_cast<ssize_t>(lines.size() - ten));
    close(feed);
    ASSERT_TRUE(testing_support::wait_for_exit(s));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.output, std::string(slatefix::Banner) + "\r\n\"l10\"\r\n\"l20\"\r\nDone creating OUT.CSV\r\n");
}

// A notice at the end of the run comes after the echo of the lines before it, whatever the
// screen still held.
TEST(TerminalFlush, TheLossNoticeComesAfterTheEcho) {
    TempDir dir;
    dir.write("c.ctl", "20\r\naaaaa nnnnn\r\n* end\r\n");
    std::string report;
    for (int i = 1; i <= 20; ++i) report += "r" + std::to_string(i) + std::string(i < 10 ? 4 : 3, ' ') + (i == 5 ? "x" : std::to_string(i)) + "\r\n";
    dir.write("in.prn", report);
    PtySession s;
    PtyOptions o;
    o.args = {"c.ctl", "in.prn", "out.csv"};
    o.cwd = dir.path;
    testing_support::start_in_pty(s, slatefix_path(), o);
    ASSERT_TRUE(testing_support::wait_for_exit(s));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.output, std::string(slatefix::Banner) + "\r\n\"r10\",10\r\n\"r20\",20\r\n"
                        "slatefix: in.prn: 1 number field held no number and was written as \"\": line 5, field 2 'x' "
                        "(slatefix-check shows every one)\r\nDone creating OUT.CSV\r\n");
}

} // namespace
