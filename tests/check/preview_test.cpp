// The preview's bytes: block heads, legends, templates, report lines with their fields marked
// (or coloured), the rows; colour on a terminal unless NO_COLOR says no.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "check/check_run.h"
#include "support/pty.h"

using namespace check_test;

namespace {

const std::string Control = dos({"* the title", "aaaaaaaaaaaa", "4", "aaaaaaaaaa nnnnnnnnn MMMDDDYY", "* end"});
// A tab, text no field takes, a blank line, a byte above 126 and a number that ends the run.
const std::string Report =
    dos({"Sales\tJune   p.1", "Smith, J.  $2,508.75 06/15/92", "", "M\xfcller         12.5% 12/31/99"});

const std::string Plain =
    "V.CTL over V.PRN\n"
    "\n"
    "block 1: V.CTL line 2, no count line: report line 1\n"
    "  field 1  text    columns 1-12\n"
    "tmpl | aaaaaaaaaaaa\n"
    "   1 | Sales\\tJune   p.1\n"
    "     | [1..........]\n"
    " row | \"Sales\\tJune\"\\r\\n\n"
    "V.PRN:1:14: warning: columns 14-16 are not blank in most non-blank lines of the block (1 of 1), and no field takes them [uncovered]\n"
    "V.PRN:1:14: warning: columns 14-16 hold 'p.1', which no field takes: it is not in the row [outside-fields]\n"
    "V.PRN:1:6: warning: text field 1 (columns 1-12) holds a tab (\\t, one column however wide it shows; expand(1) turns tabs into blanks), which the row has as it is: 'Sales\\tJune' [control-byte]\n"
    "\n"
    "block 2: V.CTL lines 3-4, count 4: report lines 2-4 (the report ends there)\n"
    "  field 1  text    columns 1-10\n"
    "  field 2  number  columns 12-20\n"
    "  field 3  date    columns 22-29: month 22-24, day 25-27, year 28-29\n"
    "tmpl | aaaaaaaaaa nnnnnnnnn MMMDDDYY\n"
    "   2 | Smith, J.  $2,508.75 06/15/92\n"
    "     | [1.......] [2......] [3.....]\n"
    " row | \"Smith, J.\", 2508.75 , 33770 \\r\\n\n"
    "   3 | \n"
    " row | \\r\\n\n"
    "   4 | M\\xfcller         12.5% 12/31/99\n"
    "     | [1..........] [2......] [3.....]\n"
    " row | (the run ends here, in field 2: Type mismatch)\n"
    "V.PRN:4:16: error: number field 2 (columns 12-20) '12.5%' ends the run with Type mismatch (error 13): a '%' after a number takes only a whole number from -32768 to 32767 [run-ends]\n"
    "\n"
    "V.CTL over V.PRN: 1 error, 3 warnings\n";

const std::string Coloured =
    "V.CTL over V.PRN\n"
    "\n"
    "\x1b[1mblock 1: V.CTL line 2, no count line: report line 1\x1b[0m\n"
    "  field 1  text    columns 1-12\n"
    "tmpl | \x1b[30;46maaaaaaaaaaaa\x1b[0m\n"
    "   1 | \x1b[30;46mSales\\tJune  \x1b[0m \x1b[2mp.1\x1b[0m\n"
    " row | \x1b[36m\"Sales\\tJune\"\x1b[0m\x1b[2m\\r\\n\x1b[0m\n"
    "\x1b[1mV.PRN:1:14:\x1b[0m \x1b[1;35mwarning:\x1b[0m columns 14-16 are not blank in most non-blank lines of the block (1 of 1), and no field takes them [uncovered]\n"
    "\x1b[1mV.PRN:1:14:\x1b[0m \x1b[1;35mwarning:\x1b[0m columns 14-16 hold 'p.1', which no field takes: it is not in the row [outside-fields]\n"
    "\x1b[1mV.PRN:1:6:\x1b[0m \x1b[1;35mwarning:\x1b[0m text field 1 (columns 1-12) holds a tab (\\t, one column however wide it shows; expand(1) turns tabs into blanks), which the row has as it is: 'Sales\\tJune' [control-byte]\n"
    "\n"
    "\x1b[1mblock 2: V.CTL lines 3-4, count 4: report lines 2-4 (the report ends there)\x1b[0m\n"
    "  field 1  text    columns 1-10\n"
    "  field 2  number  columns 12-20\n"
    "  field 3  date    columns 22-29: month 22-24, day 25-27, year 28-29\n"
    "tmpl | \x1b[30;46maaaaaaaaaa\x1b[0m \x1b[30;102mnnnnnnnnn\x1b[0m \x1b[30;43mMMMDDDYY\x1b[0m\n"
    "   2 | \x1b[30;46mSmith, J. \x1b[0m \x1b[30;102m$2,508.75\x1b[0m \x1b[30;43m06/15/92\x1b[0m\n"
    " row | \x1b[36m\"Smith, J.\"\x1b[0m,\x1b[32m 2508.75 \x1b[0m,\x1b[33m 33770 \x1b[0m\x1b[2m\\r\\n\x1b[0m\n"
    "   3 | \n"
    " row | \x1b[2m\\r\\n\x1b[0m\n"
    "   4 | \x1b[30;46mM\\xfcller    \x1b[0m \x1b[30;102m    12.5%\x1b[0m \x1b[30;43m12/31/99\x1b[0m\n"
    " row | \x1b[1;31m(the run ends here, in field 2: Type mismatch)\x1b[0m\n"
    "\x1b[1mV.PRN:4:16:\x1b[0m \x1b[1;31merror:\x1b[0m number field 2 (columns 12-20) '12.5%' ends the run with Type mismatch (error 13): a '%' after a number takes only a whole number from -32768 to 32767 [run-ends]\n"
    "\n"
    "V.CTL over V.PRN: 1 error, 3 warnings\n";

struct Fixture {
    testing_support::TempDir dir;
    Fixture() {
        dir.write("V.CTL", Control);
        dir.write("V.PRN", Report);
    }
};

const std::vector<std::string> Args = {"--lines=4", "--ignore=two-digit-year", "V.CTL", "V.PRN"};

std::vector<std::string> with(std::vector<std::string> front, const std::vector<std::string>& rest) {
    front.insert(front.end(), rest.begin(), rest.end());
    return front;
}

// The output of a run on a terminal of the test's own, with NO_COLOR as given (null: unset),
// and TERM.
std::string on_terminal(const Fixture& f, const char* no_color, std::vector<std::string> args,
                        const std::string& term = "xterm") {
    const char* before = std::getenv("NO_COLOR");
    const std::string saved = before != nullptr ? before : "";
    if (no_color != nullptr) ::setenv("NO_COLOR", no_color, 1);
    else ::unsetenv("NO_COLOR");
    testing_support::PtySession s;
    testing_support::PtyOptions o;
    o.args = std::move(args);
    o.cwd = f.dir.path;
    o.columns = 200;
    o.env = {"TERM=" + term};
    testing_support::start_in_pty(s, check_path(), o);
    EXPECT_TRUE(testing_support::wait_for_exit(s));
    if (before != nullptr) ::setenv("NO_COLOR", saved.c_str(), 1);
    else ::unsetenv("NO_COLOR");
    EXPECT_EQ(s.status, 2);
    return s.output;
}

} // namespace

TEST(CheckPreview, PlainBytes) {
    Fixture f;
    const auto r = run_check(f.dir, Args);
    EXPECT_EQ(r.out, Plain);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(run_check(f.dir, with({"--color=never"}, Args)).out, Plain);
    EXPECT_EQ(run_check(f.dir, with({"--color=auto"}, Args)).out, Plain) << "not a terminal";
}

TEST(CheckPreview, ColouredBytes) {
    Fixture f;
    EXPECT_EQ(run_check(f.dir, with({"--color=always"}, Args)).out, Coloured);
    EXPECT_EQ(run_check(f.dir, with({"--color"}, Args)).out, Coloured);
}

TEST(CheckPreview, ColourOnATerminalUnlessNoColor) {
    Fixture f;
    EXPECT_EQ(on_terminal(f, nullptr, Args), Coloured);
    EXPECT_EQ(on_terminal(f, "", Args), Coloured) << "an empty NO_COLOR asks for nothing";
    EXPECT_EQ(on_terminal(f, "1", Args), Plain);
    EXPECT_EQ(on_terminal(f, "1", with({"--color=always"}, Args)), Coloured);
    EXPECT_EQ(on_terminal(f, nullptr, with({"--color=never"}, Args)), Plain);
    EXPECT_EQ(on_terminal(f, nullptr, Args, "dumb"), Plain) << "a terminal that knows no escape sequences";
    EXPECT_EQ(on_terminal(f, nullptr, with({"--color=always"}, Args), "dumb"), Coloured);
}

// A preview long enough to fill a terminal's or a pipe's buffer many times over.
void write_big_job(const Fixture& f) {
    std::string report;
    for (int i = 0; i < 20000; ++i) report += "Smith, J.  $2,508.75 06/15/92\r\n";
    f.dir.write("BIG.PRN", report);
    f.dir.write("BIG.CTL", dos({"20000", "aaaaaaaaaa nnnnnnnnn MMMDDDYY", "* end"}));
}

// Ctrl-C while the coloured preview waits on a slow terminal: the styles end before the run
// does, so that the shell's prompt and what is typed after it are not left coloured.
TEST(CheckPreview, ABreakEndsTheColour) {
    Fixture f;
    write_big_job(f);
    testing_support::PtySession s;
    testing_support::PtyOptions o;
    o.args = {"--color=always", "--lines=20000", "BIG.CTL", "BIG.PRN"};
    o.cwd = f.dir.path;
    testing_support::start_in_pty(s, check_path(), o);
    ASSERT_TRUE(testing_support::wait_for_output(s, "\x1b["));
    // Not read for a while: the terminal fills and the program waits in a write.
    ::usleep(300'000);
    ::kill(s.pid, SIGINT);
    ASSERT_TRUE(testing_support::wait_for_exit(s));
    EXPECT_TRUE(s.signaled);
    EXPECT_EQ(s.status, 128 + SIGINT);
    ASSERT_GE(s.output.size(), 5u);
    EXPECT_EQ(s.output.substr(s.output.size() - 5), "\x18\x1b[0m");
}

// The coloured preview of the big job on a terminal, as a job of its own.
testing_support::PtyOptions coloured_big_job(const Fixture& f) {
    testing_support::PtyOptions o;
    o.args = {"--color=always", "--lines=20000", "BIG.CTL", "BIG.PRN"};
    o.cwd = f.dir.path;
    o.job_control = true;
    return o;
}

// The state letter of a process ('T' when stopped).
char process_state(pid_t pid) {
    const std::string stat = testing_support::read_file("/proc/" + std::to_string(pid) + "/stat");
    const auto paren = stat.rfind(')');
    return paren == std::string::npos || paren + 2 >= stat.size() ? 0 : stat[paren + 2];
}

// Ctrl-Z (SIGTSTP) while the coloured preview is written: the styles end, a sequence cut in
// two first (CAN), before the run stops, so that the shell's prompt is not coloured; once it
// goes on, the style of the span being written is taken up again (an escape sequence the stop
// cut is written again whole) and the rest follows as a run with no stop writes it.
TEST(CheckPreview, AStopEndsTheColourAndTakesItUpAgain) {
    Fixture f;
    write_big_job(f);
    const testing_support::PtyOptions o = coloured_big_job(f);
    std::string clean;
    int clean_status = -1;
    {
        testing_support::PtySession s;
        testing_support::start_in_pty(s, check_path(), o);
        ASSERT_TRUE(testing_support::wait_for_exit(s));
        clean = s.output;
        clean_status = s.status;
    }
    testing_support::PtySession s;
    testing_support::start_in_pty(s, check_path(), o);
    ASSERT_TRUE(testing_support::wait_for_output(s, "\x1b["));
    // Not read for a while: the terminal fills and the program waits in a write.
    ::usleep(200'000);
    const pid_t job = testing_support::program_pid(s);
    ASSERT_NE(job, s.pid);
    ::kill(job, SIGTSTP);
    for (int i = 0; i < 1000 && process_state(job) != 'T'; ++i) testing_support::wait_for_output(s, "\x01never", 10);
    ASSERT_EQ(process_state(job), 'T');
    testing_support::wait_for_output(s, "\x01never", 200); // what it wrote before it stopped
    const std::string stopped = s.output;
    ASSERT_GE(stopped.size(), 5u);
    ASSERT_EQ(stopped.substr(stopped.size() - 5), "\x18\x1b[0m");
    ::kill(job, SIGCONT);
    ASSERT_TRUE(testing_support::wait_for_exit(s));
    EXPECT_EQ(s.status, clean_status);

    const std::string before = stopped.substr(0, stopped.size() - 5);
    ASSERT_EQ(clean.substr(0, before.size()), before);
    // Where the text goes on and the style it takes up: the last escape sequence before the
    // stop, or the one before it when the stop cut that one.
    std::size_t from = before.size();
    std::size_t esc = before.rfind('\x1b');
    if (esc != std::string::npos && before.find('m', esc) == std::string::npos) {
        from = esc;
        esc = esc == 0 ? std::string::npos : before.rfind('\x1b', esc - 1);
    }
    std::string style;
    if (esc != std::string::npos) style = before.substr(esc, before.find('m', esc) - esc + 1);
    if (style == "\x1b[0m") style.clear();
    EXPECT_EQ(s.output.substr(stopped.size()), style + clean.substr(from));
}

// Stopped, the shell takes the terminal back; with `stty tostop`, `kill %1` (SIGTERM, then a
// continue) ends the check at once: the styles' end goes out from the background instead of
// stopping it again.
TEST(CheckPreview, EndedFromTheBackgroundWithTostop) {
    Fixture f;
    write_big_job(f);
    testing_support::PtyOptions o = coloured_big_job(f);
    o.leader_takes_terminal = true;
    testing_support::PtySession s;
    testing_support::start_in_pty(s, check_path(), o);
    ASSERT_TRUE(testing_support::wait_for_output(s, "\x1b["));
    const pid_t job = testing_support::program_pid(s);
    ASSERT_NE(job, s.pid);
    ::kill(job, SIGTSTP);
    for (int i = 0; i < 1000 && !(process_state(job) == 'T' && testing_support::program_pid(s) == s.pid); ++i)
        testing_support::wait_for_output(s, "\x01never", 10);
    ASSERT_EQ(process_state(job), 'T');
    termios t = testing_support::current_mode(s);
    t.c_lflag |= TOSTOP;
    ASSERT_EQ(::tcsetattr(s.slave, TCSANOW, &t), 0);
    ::kill(job, SIGTERM);
    ::kill(job, SIGCONT);
    ASSERT_TRUE(testing_support::wait_for_exit(s)) << "state " << process_state(job);
    EXPECT_EQ(s.status, 128 + SIGTERM);
    ASSERT_GE(s.output.size(), 5u);
    EXPECT_EQ(s.output.substr(s.output.size() - 5), "\x18\x1b[0m");
}

// A coloured run into a pipe that nobody reads (a pager gone to sleep): the first signal ends
// it, the styles' end given up rather than waited on.
TEST(CheckPreview, ABreakEndsAColouredRunStuckOnItsOutput) {
    Fixture f;
    write_big_job(f);
    const std::string fifo = f.dir.file("STUCK");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // open, and never read
    ASSERT_GE(reader, 0);
    testing_support::RunOptions o;
    o.args = {"--color=always", "--lines=20000", "BIG.CTL", "BIG.PRN"};
    o.cwd = f.dir.path;
    o.stdout_file = fifo;
    o.kill_after_ms = 500;
    o.kill_signal = SIGTERM;
    o.timeout_seconds = 10;
    const testing_support::RunResult r = testing_support::run_program(check_path(), o);
    ::close(reader);
    EXPECT_TRUE(r.signaled);
    EXPECT_EQ(r.status, 128 + SIGTERM);
}

TEST(CheckPreview, LinesShownPerBlock) {
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"5", "aaaaa", "* end"}));
    dir.write("P.PRN", dos({"one", "two", "three", "four", "five"}));
    auto r = run_check(dir, {"--lines=1", "C.CTL", "P.PRN"});
    EXPECT_EQ(r.out,
              "C.CTL over P.PRN\n"
              "\n"
              "block 1: C.CTL lines 1-2, count 5: report lines 1-5\n"
              "  field 1  text    columns 1-5\n"
              "tmpl | aaaaa\n"
              "   1 | one\n"
              "     | [1..]\n"
              " row | \"one\"\\r\\n\n"
              "     | ... 4 more lines, to line 5\n"
              "\n"
              "C.CTL over P.PRN: nothing found\n");
    EXPECT_EQ(r.status, 0);
    // Without the preview: only what is found, and the summary.
    r = run_check(dir, {"--all", "C.CTL", "P.PRN"});
    EXPECT_EQ(r.out, "\nsummary: 5 report lines in 1 block\n\nC.CTL over P.PRN: nothing found\n");
    EXPECT_EQ(r.status, 0);
    // A block after the report has ended gets no line, and its head says so.
    dir.write("S.CTL", dos({"3", "aaa", "3", "aaa", "2", "aaa", "* end"}));
    r = run_check(dir, {"--lines=0", "S.CTL", "P.PRN"});
    EXPECT_TRUE(has_line(r.out, "block 2: S.CTL lines 3-4, count 3: report lines 4-5 (the report ends there)")) << r.out;
    EXPECT_TRUE(has_line(r.out, "block 3: S.CTL lines 5-6, count 2: no report line (the report has ended)")) << r.out;
    // One line where the count wants more; a count the report has names its lines as before.
    dir.write("S.CTL", dos({"4", "aaa", "3", "aaa", "* end"}));
    r = run_check(dir, {"--lines=0", "S.CTL", "P.PRN"});
    EXPECT_TRUE(has_line(r.out, "block 1: S.CTL lines 1-2, count 4: report lines 1-4")) << r.out;
    EXPECT_TRUE(has_line(r.out, "block 2: S.CTL lines 3-4, count 3: report line 5 (the report ends there)")) << r.out;
}

// A line over the longest string is kept in part only: the bytes it has past those shown are
// counted to its end, and a shorter long line's too.
TEST(CheckPreview, BytesPastThoseShownOfALongLine) {
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"1E9", "aaaaaaaaaa", "* end"}));
    for (const std::size_t size : {std::size_t{40000}, std::size_t{100000}, std::size_t{1000}}) {
        dir.write("P.PRN", std::string(size, 'x') + "\r\nabc\r\n");
        const auto r = run_check(dir, {"C.CTL", "P.PRN"});
        EXPECT_NE(r.out.find(" ... (" + std::to_string(size - 160) + " more bytes)\n"), std::string::npos)
            << size << ":\n" << r.out.substr(0, 600);
    }
}

// A count whose reading ends the run: the preview stops there, as the run does, and shows no
// row for the lines after it.
TEST(CheckPreview, StopsWhereACountEndsTheRun) {
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"1", "aa", "12.5%", "a", "* end"}));
    dir.write("P.PRN", dos({"a", "b", "c"}));
    const auto r = run_check(dir, {"C.CTL", "P.PRN"});
    EXPECT_TRUE(has_line(r.out, "(the run ends at C.CTL line 3, reading its count: nothing from report line 2 on is "
                                "converted)")) << r.out;
    EXPECT_EQ(r.out.find(" row | \"b\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[report-length]"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 2);
}

// A report line that ends the run: the lines after it show no row (slatefix writes none), and
// a second line that would end it is not told as the end. Both dialects.
TEST(CheckPreview, NoRowsAfterTheLineThatEndsTheRun) {
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"4", "aaa nnnnn", "* end"}));
    dir.write("P.PRN", dos({"ab  1", "cd  12.5%", "ef  3", "gh  1.5%"}));
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "--csv" : "classic");
        dir.write("C.CTL", dos({"4", csv ? "aaa MMMDD" : "aaa nnnnn", "* end"}));
        if (csv) dir.write("P.PRN", dos({"ab  06 15", "cd  13 15", "ef  06 16", "gh  14 01"}));
        const auto r = run_check(dir, csv ? std::vector<std::string>{"--lines=9", "--csv", "C.CTL", "P.PRN"}
                                          : std::vector<std::string>{"--lines=9", "C.CTL", "P.PRN"});
        EXPECT_NE(r.out.find(" row | (the run ends here, in field 2"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(" row | \"ef\""), std::string::npos) << r.out;
        const std::string none = " row | (not converted: the run ends at line 2)";
        const auto first = r.out.find(none);
        ASSERT_NE(first, std::string::npos) << r.out;
        EXPECT_NE(r.out.find(none, first + 1), std::string::npos) << r.out; // line 4 too
        EXPECT_EQ(r.status, 2);
    }
}

// A line over 32767 bytes ends the run too.
TEST(CheckPreview, NoRowsAfterALineTooLong) {
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"3", "aaaaa", "* end"}));
    dir.write("P.PRN", dos({"one", std::string(40000, 'x'), "three"}));
    const auto r = run_check(dir, {"--lines=9", "C.CTL", "P.PRN"});
    EXPECT_TRUE(has_line(r.out, " row | (not converted: the run ends at line 2)")) << r.out.substr(r.out.size() - 400);
    EXPECT_EQ(r.out.find(" row | \"three\""), std::string::npos);
    EXPECT_EQ(r.status, 2);
}

// A preview too long to hold back until its lines are read (some MiB of --lines) goes out
// with the head made first; where the report ends inside the block, a line after it says so.
TEST(CheckPreview, ReportEndingInsideALongPreviewIsSaid) {
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"100000", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "* end"}));
    std::string report;
    for (int i = 0; i < 40000; ++i) report += std::string(40, 'x') + "\r\n";
    dir.write("P.PRN", report);
    const auto r = run_check(dir, {"--lines=100000", "C.CTL", "P.PRN"});
    EXPECT_TRUE(has_line(r.out, "block 1: C.CTL lines 1-2, count 100000: report lines 1-100000")) << r.out.substr(0, 300);
    EXPECT_TRUE(has_line(r.out, "     (block 1: the report ends after 40000 of its lines)"));
    EXPECT_EQ(r.status, 0);
}

// With --csv: the rows of that dialect, lines that give none shown so, and the fields over
// UTF-8 characters, marked and coloured.
TEST(CheckPreview, CsvBytes) {
    testing_support::TempDir dir;
    dir.write("W.CTL", dos({"* the page header: no row", "1", "", "4", "aaaaaaaaaa nnnnnnnnn MMMDDDYY", "* end"}));
    dir.write("W.PRN", dos({"ACME SALES    p.1", "\"Eagle\" Co   150.00- 06/15/05", "",
                            "M\xc3\xbcller        (12.5) 12/31/99", "Ren\xe9             5CR 02/30/92"}));
    const std::string head =
        "W.CTL over W.PRN (--csv)\n"
        "\n";
    const std::string legend =
        "  field 1  text    columns 1-10\n"
        "  field 2  number  columns 12-20\n"
        "  field 3  date    columns 22-29: month 22-24, day 25-27, year 28-29\n";
    const std::string plain =
        head +
        "block 1: W.CTL lines 2-3, count 1: report line 1\n"
        "  no fields: no line gives a row (the way to pass over headers and footers)\n"
        "tmpl | \n"
        "   1 | ACME SALES    p.1\n"
        " row | (no row: the template has no fields)\n"
        "\n"
        "block 2: W.CTL lines 4-5, count 4: report lines 2-5\n" +
        legend +
        "tmpl | aaaaaaaaaa nnnnnnnnn MMMDDDYY\n"
        "   2 | \"Eagle\" Co   150.00- 06/15/05\n"
        "     | [1.......] [2......] [3.....]\n"
        " row | \"\"\"Eagle\"\" Co\",-150,2005-06-15\\r\\n\n"
        "   3 | \n"
        " row | (no row: the line is blank)\n"
        "   4 | M\\xc3\\xbcller        (12.5) 12/31/99\n"
        "     | [1..............] [2......] [3.....]\n"
        " row | \"M\\xc3\\xbcller\",-12.5,1999-12-31\\r\\n\n"
        "   5 | Ren\\xe9             5CR 02/30/92\n"
        "     | [1..........] [2......] [3.....]\n"
        " row | (the run ends here, in field 3, not a valid date (a day its month does not have): Type mismatch)\n"
        "W.PRN:2:22: warning: date field 3 (columns 22-29) takes the year '05' in '06/15/05' as 2005: two-digit years 00-68 are read as 20xx, 69-99 as 19xx [two-digit-year]\n"
        "W.PRN:4:22: warning: date field 3 (columns 22-29) takes the year '99' in '12/31/99' as 1999: two-digit years 00-68 are read as 20xx, 69-99 as 19xx [two-digit-year]\n"
        "W.PRN:5:22: error: date field 3 (columns 22-29) '02/30/92' is not a valid date (month 02 has no day 30 in 1992): the run ends with Type mismatch (error 13) [bad-date]\n"
        "W.PRN:5:4: warning: text field 1 (columns 1-10) holds 'Ren\\xe9', with a byte that is no UTF-8: it takes one column and is written as it is, and readers that take the file for UTF-8 refuse or misread it [multibyte]\n"
        "\n"
        "W.CTL over W.PRN: 1 error, 3 warnings\n";
    const std::string coloured =
        head +
        "\x1b[1mblock 1: W.CTL lines 2-3, count 1: report line 1\x1b[0m\n"
        "  no fields: no line gives a row (the way to pass over headers and footers)\n"
        "tmpl | \n"
        "   1 | \x1b[2mACME\x1b[0m \x1b[2mSALES\x1b[0m    \x1b[2mp.1\x1b[0m\n"
        " row | \x1b[2m(no row: the template has no fields)\x1b[0m\n"
        "\n"
        "\x1b[1mblock 2: W.CTL lines 4-5, count 4: report lines 2-5\x1b[0m\n" +
        legend +
        "tmpl | \x1b[30;46maaaaaaaaaa\x1b[0m \x1b[30;102mnnnnnnnnn\x1b[0m \x1b[30;43mMMMDDDYY\x1b[0m\n"
        "   2 | \x1b[30;46m\"Eagle\" Co\x1b[0m \x1b[30;102m  150.00-\x1b[0m \x1b[30;43m06/15/05\x1b[0m\n"
        " row | \x1b[36m\"\"\"Eagle\"\" Co\"\x1b[0m,\x1b[32m-150\x1b[0m,\x1b[33m2005-06-15\x1b[0m\x1b[2m\\r\\n\x1b[0m\n"
        "   3 | \n"
        " row | \x1b[2m(no row: the line is blank)\x1b[0m\n"
        "   4 | \x1b[30;46mM\\xc3\\xbcller    \x1b[0m \x1b[30;102m   (12.5)\x1b[0m \x1b[30;43m12/31/99\x1b[0m\n"
        " row | \x1b[36m\"M\\xc3\\xbcller\"\x1b[0m,\x1b[32m-12.5\x1b[0m,\x1b[33m1999-12-31\x1b[0m\x1b[2m\\r\\n\x1b[0m\n"
        "   5 | \x1b[30;46mRen\\xe9      \x1b[0m \x1b[30;102m      5CR\x1b[0m \x1b[30;43m02/30/92\x1b[0m\n"
        " row | \x1b[1;31m(the run ends here, in field 3, not a valid date (a day its month does not have): Type mismatch)\x1b[0m\n"
        "\x1b[1mW.PRN:2:22:\x1b[0m \x1b[1;35mwarning:\x1b[0m date field 3 (columns 22-29) takes the year '05' in '06/15/05' as 2005: two-digit years 00-68 are read as 20xx, 69-99 as 19xx [two-digit-year]\n"
        "\x1b[1mW.PRN:4:22:\x1b[0m \x1b[1;35mwarning:\x1b[0m date field 3 (columns 22-29) takes the year '99' in '12/31/99' as 1999: two-digit years 00-68 are read as 20xx, 69-99 as 19xx [two-digit-year]\n"
        "\x1b[1mW.PRN:5:22:\x1b[0m \x1b[1;31merror:\x1b[0m date field 3 (columns 22-29) '02/30/92' is not a valid date (month 02 has no day 30 in 1992): the run ends with Type mismatch (error 13) [bad-date]\n"
        "\x1b[1mW.PRN:5:4:\x1b[0m \x1b[1;35mwarning:\x1b[0m text field 1 (columns 1-10) holds 'Ren\\xe9', with a byte that is no UTF-8: it takes one column and is written as it is, and readers that take the file for UTF-8 refuse or misread it [multibyte]\n"
        "\n"
        "W.CTL over W.PRN: 1 error, 3 warnings\n";
    auto r = run_check(dir, {"--csv", "--lines=4", "W.CTL", "W.PRN"});
    EXPECT_EQ(r.out, plain);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 2);
    r = run_check(dir, {"--csv", "--color=always", "--lines=4", "W.CTL", "W.PRN"});
    EXPECT_EQ(r.out, coloured);
    // Serial dates: the same preview but for the dates in the rows and the dialect named.
    r = run_check(dir, {"--csv", "--dates=serial", "--lines=4", "W.CTL", "W.PRN"});
    std::string serial = plain;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"(--csv)", "(--csv --dates=serial)"}, {"2005-06-15", "38518"}, {"1999-12-31", "36525"}}) {
        const auto at = serial.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        serial.replace(at, from.size(), to);
    }
    EXPECT_EQ(r.out, serial);
}
