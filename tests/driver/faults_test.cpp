// Faults met by the built program: a full disk, a closed standard output, a break at any
// moment, files that cannot be opened, and input that is bad in every way we could think of.
// Whatever happens, the output file keeps what was written before the fault and no more.
#include <algorithm>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/ioctl.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "support/run_program.h"

using namespace testing_support;

namespace {

constexpr std::string_view Banner = "SLATEFIX - report to comma-delimited file converter\r\n";

RunResult run_in(const TempDir& dir, std::vector<std::string> args, RunOptions o = {}) {
    o.args = std::move(args);
    o.cwd = dir.path;
    return run_program(slatefix_path(), o);
}

bool starts_with(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// What the program's ending writes to standard output for an error.
std::string error_report(std::string_view message) {
    return "\r\n" + std::string(message) + " in module SLATEFIX at address XXXX:XXXX\r\n";
}

// Rows only: nothing, or bytes that end with a row's CR LF.
bool ends_at_row(std::string_view file) { return file.empty() || ends_with(file, "\r\n"); }

// A few KB of rows of all three kinds, every tenth line echoed to the screen.
void write_small_job(const TempDir& dir) {
    dir.write("JOB.CTL", "* detail lines\r\n200\r\naaaaaaaaaa nnnnnnnnn MMMDDDYY\r\n* end\r\n");
    std::string report;
    for (int i = 0; i < 200; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Name%06d %9d %02d/%02d/%02d\r\n", i, i * 37 % 100000,
                      i % 12 + 1, i % 28 + 1, i % 100);
        report += line;
    }
    dir.write("JOB.PRN", report);
}

const std::vector<std::string> SmallJob = {"JOB.CTL", "JOB.PRN", "OUT.CSV"};

// The whole rows of a run's output that fit in limit bytes: what a full disk must leave.
std::string whole_rows_within(const std::string& full, std::size_t limit) {
    std::size_t end = 0;
    for (std::size_t at = full.find("\r\n"); at != std::string::npos && at + 2 <= limit;
         at = full.find("\r\n", at + 2))
        end = at + 2;
    return full.substr(0, end);
}

// The line that says how many rows a failed write lost, at the start of err: [1] the rows kept.
std::smatch lost_rows_line(const std::string& err) {
    static const std::regex line("^slatefix: OUT\\.CSV: the file holds (the first row of the run, whole|the first "
                                 "[0-9]+ rows of the run, whole|none of the rows of the run); (the row|the [0-9]+ rows)"
                                 "( after it| after them)?, converted, (is|are) lost with the write that failed \\(the "
                                 "counts above take them in\\)\n");
    std::smatch m;
    std::regex_search(err, m, line);
    return m;
}

// A run under a file-size limit, the way a full disk is made here.
RunOptions size_limited(rlim_t limit, bool ignore_sigxfsz = true) {
    RunOptions o;
    o.limits = {{RLIMIT_FSIZE, limit}};
    o.ignore_sigxfsz = ignore_sigxfsz;
    return o;
}

// A file-size limit stands in for a full disk, with SIGXFSZ ignored (writes come back short,
// then with EFBIG) and at its default (the program ignores it itself).
class DiskFull : public ::testing::TestWithParam<bool> {};

TEST_P(DiskFull, AtEveryBlockAndOddSizesKeepsTheWholeRowsThatFitAndReportsError61) {
    const bool sigxfsz_ignored = GetParam();
    TempDir dir;
    write_small_job(dir);
    const RunResult whole = run_in(dir, SmallJob);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string full = dir.read("OUT.CSV");
    ASSERT_GT(full.size(), 4000u);
    const std::string screen_before_end = whole.out.substr(0, whole.out.rfind("Done creating "));

    std::vector<rlim_t> limits;
    for (rlim_t n = 0; n < full.size(); n += 512) limits.push_back(n);
    // full.size() - 1: the last flush, at the close, meets the limit.
    for (rlim_t n : {rlim_t{1}, rlim_t{100}, rlim_t{511}, rlim_t{513}, rlim_t{1000}, rlim_t{2048},
                     rlim_t{2049}, rlim_t{full.size() - 1}})
        limits.push_back(n);

    int lost_told = 0;
    for (const rlim_t limit : limits) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        // Old content longer than the whole output: none of it may survive behind the rows.
        const std::string old(full.size() + 700, 'Z');
        dir.write("OUT.CSV", old);
        const RunResult r = run_in(dir, SmallJob, size_limited(limit, sigxfsz_ignored));
        EXPECT_EQ(r.status, 61) << r.err;
        EXPECT_FALSE(r.signaled);
        const std::string out = mask_addresses(r.out);
        const std::string report = error_report("Disk full");
        ASSERT_TRUE(ends_with(out, report)) << out;
        EXPECT_TRUE(starts_with(screen_before_end, out.substr(0, out.size() - report.size())))
            << "the screen shows what the whole run shows, up to the fault";
        // The rows the file holds, and those lost with the buffer when there were any.
        const std::string kept = whole_rows_within(full, limit);
        const auto kept_rows = std::count(kept.begin(), kept.end(), '\n');
        const std::smatch lost = lost_rows_line(r.err);
        if (!lost.empty()) {
            ++lost_told;
            EXPECT_EQ(lost[1].str(), kept_rows == 0   ? std::string("none of the rows of the run")
                                     : kept_rows == 1 ? std::string("the first row of the run, whole")
                                                      : "the first " + std::to_string(kept_rows) + " rows of the run, whole");
            EXPECT_EQ(r.err.substr(static_cast<std::size_t>(lost.length(0))), "slatefix: OUT.CSV: Disk full\n");
        } else {
            EXPECT_EQ(r.err, "slatefix: OUT.CSV: Disk full\n");
        }
        // Below the first row the limit is found before the old content is cut off: the file
        // stays as it was, as for any end before the first row.
        const std::string want = whole_rows_within(full, limit).empty() ? old : whole_rows_within(full, limit);
        const std::string got = dir.read("OUT.CSV");
        EXPECT_EQ(got.size(), want.size());
        EXPECT_EQ(got, want)
            << "the file ends in: ..." << got.substr(got.size() > 40 ? got.size() - 40 : 0);
    }
    // Most limits fall within a buffer of whole rows.
    EXPECT_GT(lost_told, static_cast<int>(limits.size()) / 2);

    for (const rlim_t limit : {rlim_t{full.size()}, rlim_t{full.size() + 1000}}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        const RunResult r = run_in(dir, SmallJob, size_limited(limit, sigxfsz_ignored));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read("OUT.CSV"), full);
    }
}

INSTANTIATE_TEST_SUITE_P(FileSizeLimit, DiskFull, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "SigxfszIgnored" : "SigxfszAtItsDefault"; });

// What the rows-lost notice counts: the rows in the file, and with them every row converted
// before the write failed (each line here has one field without a number, which the notice
// before counts), also where a buffer ends at a row's end (14-byte rows: 3584 bytes are 256).
TEST(DiskFull, TheRowsLostAreTheRowsConvertedThatTheFileHasNot) {
    TempDir dir;
    dir.write("JOB.CTL", "300\r\naaaaaaa nnnn\r\n* end\r\n");
    std::string report;
    for (int i = 0; i < 300; ++i) report += "row" + std::to_string(1000 + i) + " n/a\r\n";
    dir.write("JOB.PRN", report);
    static const std::regex counts("held no number and were written as \"\", the first.*\n.*the file holds the first "
                                   "([0-9]+) rows of the run, whole; the ([0-9]+) rows after them");
    static const std::regex converted("([0-9]+) number fields held no number");
    for (const rlim_t limit : {rlim_t{3072}, rlim_t{3584}, rlim_t{1000}, rlim_t{2048}}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        const RunResult r = run_in(dir, SmallJob, size_limited(limit));
        EXPECT_EQ(r.status, 61) << r.err;
        std::smatch m, n;
        ASSERT_TRUE(std::regex_search(r.err, m, counts)) << r.err;
        ASSERT_TRUE(std::regex_search(r.err, n, converted)) << r.err;
        const std::string got = dir.read("OUT.CSV");
        EXPECT_EQ(std::stoi(m[1].str()), std::count(got.begin(), got.end(), '\n'));
        EXPECT_EQ(std::stoi(m[1].str()) + std::stoi(m[2].str()), std::stoi(n[1].str()));
    }
}

// A row whose fields hold LF CR LF inside them: the cut back goes by the rows written, not by
// the CR LF bytes in the file.
TEST(DiskFull, RowsWithCrLfInsideTheirTextAreKeptWholeOrNotAtAll) {
    TempDir dir;
    dir.write("JOB.CTL", "40\r\n" + std::string(60, 'a') + "\r\n* end\r\n");
    std::string report;
    for (int i = 0; i < 40; ++i) report += "line " + std::to_string(1000 + i) + " \n\r\n tail of the line\r";
    dir.write("JOB.PRN", report);
    const RunResult whole = run_in(dir, SmallJob);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string full = dir.read("OUT.CSV");
    const std::string row = "\"line 1000 \n\r\n tail of the line\"\r\n";
    ASSERT_EQ(full.substr(0, row.size()), row);
    for (const rlim_t limit : {rlim_t{600}, rlim_t{1024}, rlim_t{1050}}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        const RunResult r = run_in(dir, SmallJob, size_limited(limit, false));
        EXPECT_EQ(r.status, 61) << r.err;
        const std::string got = dir.read("OUT.CSV");
        EXPECT_EQ(got.size() % row.size(), 0u) << got.size();
        EXPECT_EQ(got, full.substr(0, limit / row.size() * row.size()));
    }
}

// A first row longer than the 512-byte buffer reaches the file in pieces: a limit met within it
// finds the old content cut off already. Nothing of it or of the row is left, and that is said.
TEST(DiskFull, DuringAFirstRowLongerThanABufferTheOldContentIsLostAndSaid) {
    TempDir dir;
    dir.write("WIDE.CTL", "1\r\n" + std::string(2000, 'a') + "\r\n* end\r\n");
    dir.write("WIDE.PRN", std::string(2000, 'x') + "\r\n");
    dir.write("OUT.CSV", "OLD CONTENT\r\n");
    const RunResult r = run_in(dir, {"WIDE.CTL", "WIDE.PRN", "OUT.CSV"}, size_limited(1024));
    EXPECT_EQ(r.status, 61) << r.err;
    EXPECT_EQ(r.err, "slatefix: OUT.CSV: the run ended before its first row was whole, after the 13 bytes the file "
                     "held before had been cut off: they are lost\n"
                     "slatefix: OUT.CSV: the file holds none of the rows of the run; the row, converted, is lost with "
                     "the write that failed (the counts above take them in)\n"
                     "slatefix: OUT.CSV: Disk full\n");
    EXPECT_EQ(dir.read("OUT.CSV"), "");
}

TEST(ClosedStandardOutput, EndsWithError57AndKeepsWholeRows) {
    TempDir dir;
    // Enough echoed lines that the screen's bytes must leave the program mid-run.
    dir.write("JOB.CTL", "3000\r\naaaaaaaaaa nnnnnnnnn\r\n* end\r\n");
    std::string report;
    for (int i = 0; i < 3000; ++i) report += "Name" + std::to_string(100000 + i) + " " + std::to_string(i) + "\r\n";
    dir.write("JOB.PRN", report);
    const RunResult whole = run_in(dir, SmallJob);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string full = dir.read("OUT.CSV");

    RunOptions o;
    o.stdout_closed = true;
    const RunResult r = run_in(dir, SmallJob, o);
    EXPECT_EQ(r.status, 57) << r.err;
    EXPECT_FALSE(r.signaled);
    // Standard output failed, and the report line where that stopped the run is named.
    const std::string head = "slatefix: standard output (the run stopped at JOB.PRN line ";
    const std::string tail = "): Device I/O error\n";
    ASSERT_TRUE(starts_with(r.err, head) && r.err.ends_with(tail)) << r.err;
    const long stopped = std::stol(r.err.substr(head.size()));
    const std::string got = dir.read("OUT.CSV");
    const auto rows = static_cast<long>(std::count(got.begin(), got.end(), '\n'));
    EXPECT_TRUE(rows == stopped || rows == stopped - 1) << rows << " rows, stopped at line " << stopped;
    EXPECT_FALSE(got.empty()) << "rows converted before the fault are kept";
    EXPECT_LT(got.size(), full.size());
    EXPECT_TRUE(starts_with(full, got)) << got.size() << " bytes";
    EXPECT_TRUE(ends_at_row(got)) << "the file ends inside a row: ..."
                                  << got.substr(got.size() > 60 ? got.size() - 60 : 0);
}

TEST(ClosedStandardOutput, ShortRunWhoseScreenNeverGetsOutIsNoSuccess) {
    TempDir dir;
    dir.write("JOB.CTL", "2\r\naaaa\r\n* end\r\n");
    dir.write("JOB.PRN", "one\r\ntwo\r\n");
    RunOptions o;
    o.stdout_closed = true;
    const RunResult r = run_in(dir, SmallJob, o);
    // The rows are complete, but the banner and the closing message were lost.
    EXPECT_EQ(r.status, 57);
    EXPECT_EQ(r.err, "slatefix: standard output: Device I/O error\n");
    EXPECT_EQ(dir.read("OUT.CSV"), "\"one\"\r\n\"two\"\r\n");
}

// --help and --version into a pipe whose reader is gone: the write fails, said on standard
// error with 57 as for a run, no silent death by SIGPIPE.
TEST(ClosedStandardOutput, HelpAndVersionIntoAPipeWithNoReader) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        RunOptions o;
        o.args = {option};
        o.stdout_closed = true;
        const RunResult r = run_program(slatefix_path(), o);
        EXPECT_FALSE(r.signaled);
        EXPECT_EQ(r.status, 57);
        EXPECT_EQ(r.err, "slatefix: standard output: Device I/O error\n");
    }
}

// A break at pseudo-random moments of a long run: whole rows only, a prefix of the whole
// output, and 128 + the signal.
class BreakMidRun : public ::testing::TestWithParam<std::pair<int, unsigned>> {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        dir_->write("BIG.CTL", "150000\r\naaaaaaaaaa nnnnnnnnn\r\n* end\r\n");
        std::string report;
        report.reserve(150000 * 22);
        for (int i = 0; i < 150000; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "Name%06d %9d\r\n", i, i * 7 % 100000);
            report += line;
        }
        dir_->write("BIG.PRN", report);
        const RunResult whole = run_in(*dir_, {"BIG.CTL", "BIG.PRN", "WHOLE.CSV"});
        ASSERT_EQ(whole.status, 0) << whole.err;
        full_ = new std::string(dir_->read("WHOLE.CSV"));
    }
    static void TearDownTestSuite() {
        delete full_;
        delete dir_;
        full_ = nullptr;
        dir_ = nullptr;
    }
    static TempDir* dir_;
    static std::string* full_;
};

TempDir* BreakMidRun::dir_ = nullptr;
std::string* BreakMidRun::full_ = nullptr;

TEST_P(BreakMidRun, KeepsWholeRowsAndExitsWith128PlusTheSignal) {
    const auto [sig, seed] = GetParam();
    std::mt19937 random(seed);
    const int moment = std::uniform_int_distribution<int>(5, 300)(random);
    SCOPED_TRACE("signal " + std::to_string(sig) + " after " + std::to_string(moment) + " ms");
    const std::string name = "BROKEN" + std::to_string(sig) + "_" + std::to_string(seed) + ".CSV";

    RunOptions o;
    o.kill_after_ms = moment;
    o.kill_signal = sig;
    const RunResult r = run_in(*dir_, {"BIG.CTL", "BIG.PRN", name}, o);
    RecordProperty("exit_status", r.status);

    if (r.signaled) {
        // Only before the handlers exist, at the very start, before any file is opened.
        EXPECT_FALSE(dir_->exists(name)) << "killed by the signal after the run had begun";
        return;
    }
    if (r.status == 0) {
        // The run was over before the signal came.
        EXPECT_EQ(dir_->read(name), *full_);
        return;
    }
    EXPECT_EQ(r.status, 128 + sig) << r.err;
    EXPECT_TRUE(ends_with(r.out, "*Break*")) << r.out.substr(r.out.size() > 80 ? r.out.size() - 80 : 0);
    // A break before the output file is opened (a slow start, under a sanitizer) leaves none.
    if (!dir_->exists(name)) {
        EXPECT_EQ(r.out.find("Done creating"), std::string::npos);
        return;
    }
    const std::string got = dir_->read(name);
    EXPECT_TRUE(starts_with(*full_, got)) << got.size() << " bytes";
    EXPECT_TRUE(ends_at_row(got)) << "the file ends inside a row: ..."
                                  << got.substr(got.size() > 60 ? got.size() - 60 : 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, BreakMidRun,
                         ::testing::Values(std::pair{SIGINT, 1u}, std::pair{SIGINT, 2u},
                                           std::pair{SIGINT, 3u}, std::pair{SIGTERM, 4u},
                                           std::pair{SIGTERM, 5u}, std::pair{SIGTERM, 6u},
                                           std::pair{SIGHUP, 7u}, std::pair{SIGUSR1, 8u},
                                           std::pair{SIGALRM, 9u}, std::pair{SIGXCPU, 10u}),
                         [](const auto& p) {
                             return std::string("SIG") + sigabbrev_np(p.param.first) + "_seed" +
                                    std::to_string(p.param.second);
                         });

// Files that cannot be opened: the documented error, and nothing created or cut that the
// rules keep.
struct OpenFault {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
    bool output_created; // OUT.CSV (absent before the run) exists afterwards
};

void PrintTo(const OpenFault& c, std::ostream* os) { *os << c.name; }

class OpenFaults : public ::testing::TestWithParam<OpenFault> {};

TEST_P(OpenFaults, GiveTheDocumentedErrorAndTouchNothing) {
    const OpenFault& c = GetParam();
    TempDir dir;
    dir.write("JOB.CTL", "2\r\naaa\r\n* end\r\n");
    dir.write("JOB.PRN", "one\r\ntwo\r\n");
    dir.write("KEEP.CSV", "old rows\r\n");
    ASSERT_EQ(::mkdir(dir.file("FOLDER").c_str(), 0777), 0);
    // A socket in the folder: opening one fails with ENXIO.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock_path = dir.file("SOCK");
    ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sock_path.c_str(), sock_path.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(sock);

    const RunResult r = run_in(dir, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(mask_addresses(r.out), std::string(Banner) + error_report(c.message));
    EXPECT_EQ(dir.exists("OUT.CSV"), c.output_created);
    EXPECT_EQ(dir.read("KEEP.CSV"), "old rows\r\n");
    struct stat st {};
    EXPECT_TRUE(::stat(dir.file("FOLDER").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    EXPECT_EQ(dir.read("JOB.PRN"), "one\r\ntwo\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, OpenFaults,
    ::testing::Values(
        OpenFault{"input_is_a_folder", {"JOB.CTL", "FOLDER", "OUT.CSV"}, 75, "Path/File access error", false},
        OpenFault{"input_missing", {"JOB.CTL", "NONE.PRN", "OUT.CSV"}, 53, "File not found", false},
        OpenFault{"input_missing_keeps_old_output", {"JOB.CTL", "NONE.PRN", "KEEP.CSV"}, 53, "File not found", false},
        OpenFault{"input_folder_missing", {"JOB.CTL", "NODIR/JOB.PRN", "OUT.CSV"}, 76, "Path not found", false},
        OpenFault{"control_is_a_folder", {"FOLDER", "JOB.PRN", "OUT.CSV"}, 75, "Path/File access error", false},
        OpenFault{"control_folder_missing", {"NODIR/JOB.CTL", "JOB.PRN", "OUT.CSV"}, 76, "Path not found", false},
        OpenFault{"output_folder_missing", {"JOB.CTL", "JOB.PRN", "NODIR/OUT.CSV"}, 76, "Path not found", false},
        OpenFault{"output_below_a_file", {"JOB.CTL", "JOB.PRN", "KEEP.CSV/OUT.CSV"}, 76, "Path not found", false},
        OpenFault{"output_is_a_folder", {"JOB.CTL", "JOB.PRN", "FOLDER"}, 75, "Path/File access error", false},
        OpenFault{"input_is_a_socket", {"JOB.CTL", "SOCK", "OUT.CSV"}, 68, "Device unavailable", false},
        OpenFault{"output_is_a_socket", {"JOB.CTL", "JOB.PRN", "SOCK"}, 68, "Device unavailable", false},
        // Refused even to root.
        OpenFault{"output_in_proc", {"JOB.CTL", "JOB.PRN", "/proc/self/status"}, 75, "Path/File access error", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(OpenFaults, ReadOnlyOutputFileIsRefusedAndKept) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write to any file";
    TempDir dir;
    dir.write("JOB.CTL", "2\r\naaa\r\n* end\r\n");
    dir.write("JOB.PRN", "one\r\ntwo\r\n");
    dir.write("KEEP.CSV", "old rows\r\n");
    ASSERT_EQ(::chmod(dir.file("KEEP.CSV").c_str(), 0444), 0);
    const RunResult r = run_in(dir, {"JOB.CTL", "JOB.PRN", "KEEP.CSV"});
    EXPECT_EQ(r.status, 75) << r.err;
    EXPECT_EQ(dir.read("KEEP.CSV"), "old rows\r\n");
}

// Input that is wrong in every way: never a crash or a hang, the documented ending, and
// exactly the rows written before it.
struct BadInput {
    const char* name;
    std::string control;
    std::string report;
    int status;
    std::string output;      // the output file's bytes; unused when any_status
    bool output_created = true;
    bool any_status = false; // the status may be 0 or an error: only rows, and no crash
};

std::string repeated(std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// Pseudo-random bytes of every value (Ctrl-Z excluded unless asked for) in lines of their own.
std::string binary_bytes(unsigned seed, bool with_ctrl_z) {
    std::mt19937 random(seed);
    std::string s;
    for (int i = 0; i < 20000; ++i) {
        auto b = static_cast<char>(random() & 0xFF);
        if (b == 26 && !with_ctrl_z) b = 'Z';
        s += b;
    }
    return s;
}

std::string fields_template(int n) {
    std::string s = "a";
    for (int i = 1; i < n; ++i) s += " a";
    return s;
}

std::string fields_row(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i == 0 ? "" : ",") + "\"" + std::to_string(i % 10) + "\"";
    return s + "\r\n";
}

std::string fields_line(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i == 0 ? "" : " ") + std::to_string(i % 10);
    return s + "\r\n";
}

const std::string Ones400 = "1" + std::string(400, '0');

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, EndAsDocumentedWithEarlierRowsKept) {
    const BadInput& c = GetParam();
    TempDir dir;
    dir.write("BAD.CTL", c.control);
    dir.write("BAD.PRN", c.report);
    RunOptions o;
    o.timeout_seconds = 30;
    const RunResult r = run_in(dir, {"BAD.CTL", "BAD.PRN", "OUT.CSV"}, o);
    EXPECT_FALSE(r.signaled) << r.err;
    if (c.any_status) {
        EXPECT_TRUE(r.status == 0 || r.status == 1 || (r.status >= 5 && r.status <= 76)) << r.status << r.err;
        ASSERT_TRUE(dir.exists("OUT.CSV"));
        EXPECT_TRUE(ends_at_row(dir.read("OUT.CSV")));
        return;
    }
    EXPECT_EQ(r.status, c.status) << r.err;
    ASSERT_EQ(dir.exists("OUT.CSV"), c.output_created);
    if (c.output_created) {
        EXPECT_EQ(dir.read("OUT.CSV"), c.output);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, BadInputs,
    ::testing::Values(
        BadInput{"nul_bytes_vanish_from_lines", "4\r\naaa nnn\r\n* end\r\n",
                 std::string("o\0ne 1\0002\r\n\0\0\r\nt\0wo\r\n\0", 22), 0,
                 "\"one\", 12 \r\n\r\n\"two\"\r\n\r\n"},
        BadInput{"line_of_32767_bytes_is_whole", "3\r\n" + std::string(32767, 'a') + "\r\n* end\r\n",
                 "one\r\n" + std::string(32767, 'x') + "\r\nthree\r\n", 0,
                 "\"one\"\r\n\"" + std::string(32767, 'x') + "\"\r\n\"three\"\r\n"},
        BadInput{"line_of_32768_bytes_is_error_5", "3\r\naaa\r\n* end\r\n",
                 "one\r\n" + std::string(32768, 'x') + "\r\nthree\r\n", 5, "\"one\"\r\n"},
        BadInput{"template_of_50_fields", "2\r\n" + fields_template(50) + "\r\n* end\r\n",
                 fields_line(50) + fields_line(50), 0, fields_row(50) + fields_row(50)},
        // Stopped before any row: the output file was opened and is left empty.
        BadInput{"template_of_51_fields_stops", "2\r\n" + fields_template(51) + "\r\n* end\r\n",
                 fields_line(51), 1, ""},
        BadInput{"control_file_of_one_huge_line", std::string(40000, 'a') + "\r\n", "one\r\n", 5, "",
                 false},
        BadInput{"control_file_of_one_long_line", std::string(32767, 'n'), "one\r\n", 0, ""},
        // Only the first 255 characters of a number count: 1 and 254 zeros.
        BadInput{"number_field_of_1_and_400_zeros", "2\r\n" + std::string(401, 'n') + "\r\n* end\r\n",
                 "12\r\n" + Ones400 + "\r\n", 0, " 12 \r\n 9.999999999999999D+253 \r\n"},
        BadInput{"number_field_beyond_the_largest", "2\r\nnnnnnn\r\n* end\r\n", "12\r\n2E308\r\n", 6,
                 " 12 \r\n"},
        BadInput{"count_of_1_and_400_zeros", "* count\r\n" + Ones400 + "\r\naaa\r\n* end\r\n", "one\r\n",
                 6, ""},
        BadInput{"date_part_of_1_and_400_zeros", "2\r\n" + std::string(401, 'Y') + "\r\n* end\r\n",
                 "1992\r\n" + Ones400 + "\r\n", 6, " 33604 \r\n"},
        BadInput{"month_of_32768", "2\r\nMMMMMMDDDYYYYY\r\n* end\r\n", "000001/15/1992\r\n032768/15/1992\r\n",
                 6, " 33618 \r\n"},
        BadInput{"year_of_3E38", "2\r\n" + std::string(39, 'Y') + "\r\n* end\r\n",
                 "1992\r\n3" + std::string(38, '0') + "\r\n", 6, " 33604 \r\n"},
        BadInput{"count_of_hex_and_40_digits", "* count\r\n&H" + std::string(40, '1') + "\r\naaa\r\n* end\r\n",
                 "one\r\n", 0, "", true, true},
        BadInput{"number_field_of_hex_and_40_digits", "1\r\n" + std::string(42, 'n') + "\r\n* end\r\n",
                 "&H" + repeated("F", 40) + "\r\n", 0, "\"\"\r\n"},
        BadInput{"report_of_binary_bytes", "100\r\naaaaa nnnnn MMDDYY hhuuss\r\n* end\r\n",
                 binary_bytes(7, false), 0, "", true, true},
        BadInput{"report_of_binary_bytes_with_ctrl_z", "100\r\naaaaa nnnnn MMDDYY hhuuss\r\n* end\r\n",
                 binary_bytes(8, true), 0, "", true, true},
        BadInput{"control_file_of_binary_bytes", binary_bytes(9, false), "one\r\ntwo\r\n", 0, "", true,
                 true}),
    [](const auto& p) { return std::string(p.param.name); });

// The output file is locked while a run writes it: a second run (or any program that locks
// it, with either kind of lock) is refused with error 70 before the file is touched.
TEST(SharedOutput, ALockedOutputFileIsRefusedAndLeftAsItWas) {
    const auto whole_file_lock = [](int fd) {
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        return ::fcntl(fd, F_SETLK, &l); // a record lock of the whole file, as lockf takes
    };
    for (const bool record_lock : {false, true}) {
        SCOPED_TRACE(record_lock ? "a record lock" : "flock");
        TempDir dir;
        write_small_job(dir);
        dir.write("SAME.CSV", "rows of another job\r\n");
        const int other = ::open(dir.file("SAME.CSV").c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        ASSERT_EQ(record_lock ? whole_file_lock(other) : ::flock(other, LOCK_EX | LOCK_NB), 0);
        const RunResult r = run_in(dir, {"JOB.CTL", "JOB.PRN", "SAME.CSV"});
        ::close(other);
        EXPECT_EQ(r.status, 70) << r.err;
        EXPECT_EQ(mask_addresses(r.out), std::string(Banner) + error_report("Permission denied"));
        EXPECT_EQ(r.err, "slatefix: SAME.CSV, locked by another program: Permission denied\n");
        EXPECT_EQ(dir.read("SAME.CSV"), "rows of another job\r\n");
    }
}

bool locked_by_someone(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

TEST(SharedOutput, TheSecondOfTwoRunsOnOneOutputIsRefusedAndTheFirstCompletes) {
    TempDir dir;
    write_small_job(dir);
    const std::string report = dir.read("JOB.PRN");
    const RunResult alone = run_in(dir, SmallJob);
    ASSERT_EQ(alone.status, 0);
    const std::string first_rows = dir.read("OUT.CSV");
    dir.write("SAME.CSV", "old\r\n");

    // The first run reads its report from a FIFO, and waits there until the test writes it.
    const std::string fifo = dir.file("FIFO.PRN");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int feed = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(feed, 0);
    RunResult first;
    std::thread running([&] { first = run_in(dir, {"JOB.CTL", "FIFO.PRN", "SAME.CSV"}); });
    bool waited = false;
    for (int i = 0; i < 3000 && !waited; ++i) {
        waited = locked_by_someone(dir.file("SAME.CSV"));
        if (!waited) ::usleep(10000);
    }
    RunResult second;
    if (waited) second = run_in(dir, {"JOB.CTL", "JOB.PRN", "SAME.CSV"});
    const std::string between = dir.read("SAME.CSV");
    ASSERT_EQ(::write(feed, report.data(), report.size()), static_cast<ssize_t>(report.size()));
    ::close(feed);
    running.join();
    ASSERT_TRUE(waited) << "the first run never locked its output";

    EXPECT_EQ(second.status, 70) << second.err;
    EXPECT_EQ(second.err, "slatefix: SAME.CSV, locked by another program: Permission denied\n");
    EXPECT_EQ(between, "old\r\n") << "the second run touched the file";
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(dir.read("SAME.CSV"), first_rows);
}

// A run that ends before its first whole row leaves an output file that existed as it was; a
// run that ends normally empties it even when it writes no row.
struct BeforeTheFirstRow {
    const char* name;
    std::string control;
    std::string report;
    int status;
    std::string output; // OUT.CSV afterwards; it held Precious before
};

void PrintTo(const BeforeTheFirstRow& c, std::ostream* os) { *os << c.name; }

const std::string Precious = "precious rows\r\n";

class KeepsTheOldOutput : public ::testing::TestWithParam<BeforeTheFirstRow> {};

TEST_P(KeepsTheOldOutput, UntilTheFirstRow) {
    const BeforeTheFirstRow& c = GetParam();
    TempDir dir;
    dir.write("BAD.CTL", c.control);
    dir.write("BAD.PRN", c.report);
    dir.write("OUT.CSV", Precious);
    const RunResult r = run_in(dir, {"BAD.CTL", "BAD.PRN", "OUT.CSV"});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(dir.read("OUT.CSV"), c.output);
    // The old rows would pass for this run's: said.
    const std::string kept = "slatefix: OUT.CSV: the run ended before its first row: the file holds what it held "
                             "before (15 bytes), not rows of this run\n";
    EXPECT_EQ(r.err.find(kept) != std::string::npos, c.output == Precious) << r.err;
}

const std::string Wide(600, 'w');

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, KeepsTheOldOutput,
    ::testing::Values(
        BeforeTheFirstRow{"invalid_letter_on_the_first_template", "aaa x\r\n* end\r\n", "one\r\n", 1, Precious},
        BeforeTheFirstRow{"too_many_fields", "2\r\n" + fields_template(51) + "\r\n* end\r\n",
                          fields_line(51), 1, Precious},
        BeforeTheFirstRow{"error_in_the_first_line", "2\r\nnnnn\r\n* end\r\n", "1.5%\r\n12\r\n", 13, Precious},
        BeforeTheFirstRow{"first_report_line_too_long", "2\r\naaa\r\n* end\r\n",
                          std::string(40000, 'x') + "\r\n", 5, Precious},
        BeforeTheFirstRow{"count_too_large", "1E39\r\naaa\r\n* end\r\n", "one\r\n", 6, Precious},
        BeforeTheFirstRow{"a_second_template_stops_after_rows", "1\r\naaa\r\naaa x\r\n* end\r\n",
                          "one\r\ntwo\r\n", 1, "\"one\"\r\n"},
        // The first row is longer than a buffer: it reaches the file whole before the error.
        BeforeTheFirstRow{"error_after_a_first_row_longer_than_a_buffer",
                          "2\r\n" + std::string(600, 'a') + " nnnn\r\n* end\r\n",
                          Wide + " 12\r\n" + Wide + " 1.5%\r\n", 13, "\"" + Wide + "\", 12 \r\n"},
        BeforeTheFirstRow{"normal_end_without_rows", "* nothing but comments\r\n* end\r\n", "one\r\n", 0, ""},
        BeforeTheFirstRow{"report_runs_out_before_the_first_row", "2\r\naaa\r\n* end\r\n", "", 0, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(KeepsTheOldOutput, ABreakBeforeTheFirstRow) {
    TempDir dir;
    dir.write("JOB.CTL", "2\r\naaa\r\n* end\r\n");
    dir.write("OUT.CSV", Precious);
    const std::string fifo = dir.file("FIFO.PRN");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int feed = ::open(fifo.c_str(), O_RDWR); // a writer that sends nothing
    ASSERT_GE(feed, 0);
    RunOptions o;
    o.kill_once_open = dir.file("OUT.CSV");
    o.kill_signal = SIGTERM;
    const RunResult r = run_in(dir, {"JOB.CTL", "FIFO.PRN", "OUT.CSV"}, o);
    ::close(feed);
    EXPECT_FALSE(r.signaled);
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_EQ(dir.read("OUT.CSV"), Precious);
}

// The report runs out while the control file, a pipe, is still open at its writer's end: the
// run ends there, without reading the control file on to see what its later blocks want.
TEST(RanOut, AControlFileFromAPipeIsNotWaitedFor) {
    TempDir dir;
    dir.write("JOB.PRN", "one\r\n");
    const std::string fifo = dir.file("FIFO.CTL");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int feed = ::open(fifo.c_str(), O_RDWR); // a writer that stays
    ASSERT_GE(feed, 0);
    const std::string control = "5\r\naaa\r\n* end\r\n";
    ASSERT_EQ(::write(feed, control.data(), control.size()), static_cast<ssize_t>(control.size()));
    RunOptions o;
    o.kill_after_ms = 5000; // what a wait on the pipe would come to
    const RunResult r = run_in(dir, {"FIFO.CTL", "JOB.PRN", "OUT.CSV"}, o);
    ::close(feed);
    EXPECT_FALSE(r.signaled);
    EXPECT_EQ(r.status, 0) << r.err;
    // Unread, the rest is only said not to have been carried out.
    EXPECT_EQ(r.err, "slatefix: JOB.PRN ended after 1 line, in block 1 of the control file (FIFO.CTL line 1): the "
                     "rest of the control file was not carried out\n");
    EXPECT_EQ(dir.read("OUT.CSV"), "\"one\"\r\n");
}

// Started with standard input, output or error closed, the program must not take the
// closed number for a file of its own (its messages would go into it).
TEST(ClosedStandardStreams, AreNotTakenForTheFiles) {
    for (const std::vector<int>& closed : {std::vector<int>{0}, {1}, {2}, {0, 1, 2}}) {
        std::string which;
        for (int fd : closed) which += std::to_string(fd) + " ";
        SCOPED_TRACE("closed: " + which);
        TempDir dir;
        dir.write("E.CTL", "3\r\nnnnnnnnnn\r\n* end\r\n");
        dir.write("E.PRN", "12\r\n1.5%\r\n7\r\n");
        RunOptions o;
        o.closed_fds = closed;
        const RunResult r = run_in(dir, {"E.CTL", "E.PRN", "E.CSV"}, o);
        EXPECT_FALSE(r.signaled);
        EXPECT_EQ(r.status, 13) << r.err;
        EXPECT_EQ(dir.read("E.CSV"), " 12 \r\n");
        EXPECT_EQ(dir.read("E.CTL"), "3\r\nnnnnnnnnn\r\n* end\r\n");
    }
}

// A line that never ends: NUL bytes vanish from lines, so an endless run of them is one line
// that never grows. A signal must still end the run.
TEST(EndlessInput, ASignalEndsARunOfNulBytesThatNeverEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    for (const Case& c : {Case{"report", {"C1.CTL", "/dev/zero", "Z.CSV"}},
                          Case{"control file", {"/dev/zero", "C1.PRN", "Z.CSV"}}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("C1.CTL", "5\r\naaaa\r\n* end\r\n");
        dir.write("C1.PRN", "one\r\n");
        RunOptions o;
        o.kill_once_open = "/dev/zero";
        o.kill_signal = SIGINT;
        o.timeout_seconds = 30;
        const RunResult r = run_in(dir, c.args, o);
        EXPECT_FALSE(r.signaled) << r.err;
        EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
        EXPECT_TRUE(ends_with(r.out, "*Break*")) << r.out;
    }
}

// A write that waits for ever (a FIFO whose reader has stopped reading): the first signal
// ends the run, and one more gives up the wait of the ending steps.
class BlockedWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.write("BIG.CTL", "150000\r\naaaaaaaaaa nnnnnnnnn\r\n* end\r\n");
        std::string report;
        report.reserve(150000 * 22);
        for (int i = 0; i < 150000; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "Name%06d %9d\r\n", i, i * 7 % 100000);
            report += line;
        }
        dir_.write("BIG.PRN", report);
        ASSERT_EQ(run_in(dir_, {"BIG.CTL", "BIG.PRN", "WHOLE.CSV"}).status, 0);
        full_ = dir_.read("WHOLE.CSV");
        ASSERT_EQ(::mkfifo(dir_.file("STUCK").c_str(), 0600), 0);
        // A reader that never reads.
        reader_ = ::open(dir_.file("STUCK").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader_, 0);
    }
    void TearDown() override {
        if (reader_ >= 0) ::close(reader_);
    }
    // Once the FIFO is full, the program's writes to it wait.
    bool fifo_full() const {
        int queued = 0;
        const int capacity = ::fcntl(reader_, F_GETPIPE_SZ);
        return capacity > 0 && ::ioctl(reader_, FIONREAD, &queued) == 0 && queued >= capacity;
    }
    std::string taken() {
        std::string got;
        char buf[65536];
        for (ssize_t n; (n = ::read(reader_, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
        return got;
    }
    TempDir dir_;
    std::string full_;
    int reader_ = -1;
};

TEST_F(BlockedWrite, ToTheOutputFileEndsAtTheFirstSignalAndGivesUpAtTheNext) {
    RunOptions o;
    o.kill_when = [&] { return fifo_full(); };
    o.kill_signal = SIGTERM;
    o.kill_repeat_ms = 300;
    o.timeout_seconds = 30;
    const RunResult r = run_in(dir_, {"BIG.CTL", "BIG.PRN", "STUCK"}, o);
    EXPECT_FALSE(r.signaled) << r.err;
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_TRUE(ends_with(r.out, "*Break*")) << r.out.substr(r.out.size() > 80 ? r.out.size() - 80 : 0);
    // The rows given up, when there were whole ones, are counted first.
    const std::string given_up = "slatefix: STUCK: broken off while its last rows waited to be written; they are not in it\n";
    EXPECT_TRUE(r.err.empty() || r.err == given_up ||
                (starts_with(r.err, "slatefix: STUCK: the first ") && ends_with(r.err, given_up) &&
                 r.err.find(" lost with the write that failed (the counts above take them in)\n") != std::string::npos))
        << r.err;
    const std::string got = taken();
    EXPECT_FALSE(got.empty());
    EXPECT_TRUE(starts_with(full_, got)) << got.size() << " bytes";
}

// A FIFO whose reader goes away after 100 bytes: the failed write says what was written into
// it, not what a file would hold (what the reader took of it is not known).
TEST_F(BlockedWrite, ToAFifoWhoseReaderGoesAwaySaysWhatWentIntoIt) {
    ::close(reader_);
    reader_ = -1;
    std::thread reader([&] {
        const int fd = ::open(dir_.file("STUCK").c_str(), O_RDONLY);
        char some[100];
        for (std::size_t got = 0; fd >= 0 && got < sizeof some;) {
            const ssize_t n = ::read(fd, some + got, sizeof some - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (fd >= 0) ::close(fd);
    });
    RunOptions o;
    o.timeout_seconds = 30;
    const RunResult r = run_in(dir_, {"BIG.CTL", "BIG.PRN", "STUCK"}, o);
    reader.join();
    EXPECT_FALSE(r.signaled) << r.err;
    EXPECT_EQ(r.status, 57) << r.err;
    static const std::regex said("^slatefix: STUCK: (the first row of the run was|the first [0-9]+ rows of the run "
                                 "were) written into it, whole(, and the start of the next)? \\(what its reader took "
                                 "is not known here\\); the [0-9]+ rows after (it|them), converted, are lost with the "
                                 "write that failed \\(the counts above take them in\\)\nslatefix: STUCK: Device I/O "
                                 "error\n$");
    EXPECT_TRUE(std::regex_search(r.err, said)) << r.err;
}

TEST_F(BlockedWrite, ToStandardOutputEndsAtTheFirstSignalWithTheRowsKept) {
    RunOptions o;
    o.stdout_file = dir_.file("STUCK");
    o.kill_when = [&] { return fifo_full(); };
    o.kill_signal = SIGHUP;
    o.kill_repeat_ms = 300;
    o.timeout_seconds = 30;
    const RunResult r = run_in(dir_, {"BIG.CTL", "BIG.PRN", "OUT.CSV"}, o);
    EXPECT_FALSE(r.signaled) << r.err;
    EXPECT_EQ(r.status, 128 + SIGHUP) << r.err;
    const std::string got = dir_.read("OUT.CSV");
    EXPECT_TRUE(starts_with(full_, got)) << got.size() << " bytes";
    EXPECT_TRUE(ends_at_row(got)) << "the file ends inside a row: ..."
                                  << got.substr(got.size() > 60 ? got.size() - 60 : 0);
}

// A report from a pipe whose writer goes on sending blank lines after the last block (page
// ejects, keep-alives), now and then or without a pause: the look at what follows the last
// block reads on while they come, and a signal ends it as it ends the run elsewhere, the rows
// converted kept.
TEST(EndlessInput, ASignalEndsTheLookAtBlankLinesAfterTheLastBlock) {
    struct Case {
        const char* name;
        int pause_ms; // between blank lines
    };
    for (const Case& c : {Case{"a blank line every 20 ms", 20}, Case{"blank lines without a pause", 0}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("YES.CTL", "2\r\naaaa  nnnnn\r\n* end\r\n");
        const std::string fifo = dir.file("FIFO.PRN");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int feed = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK); // a writer that stays
        ASSERT_GE(feed, 0);
        const std::string lines = "N001  1\r\nN002  2\r\n";
        ASSERT_EQ(::write(feed, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            while (!stop) {
                if (::write(feed, "\r\n", 2) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (c.pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(c.pause_ms));
            }
        });
        RunOptions o;
        o.kill_after_ms = 1000;
        o.kill_signal = SIGINT;
        o.timeout_seconds = 15; // then killed: the test fails, it does not hang
        const RunResult r = run_in(dir, {"YES.CTL", "FIFO.PRN", "YES.CSV"}, o);
        stop = true;
        writer.join();
        ::close(feed);
        EXPECT_FALSE(r.signaled) << r.err;
        EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
        EXPECT_EQ(r.out, std::string(Banner) + "*Break*");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(dir.read("YES.CSV"), "\"N001\", 1 \r\n\"N002\", 2 \r\n");
    }
}

// Standard output and error inherited in non-blocking mode, their reader slow to start: a
// full pipe is waited for, as a blocking one is, and the bytes are those of a blocking run.
TEST(NonBlockingStandardStreams, AFullPipeIsWaitedForAndNothingIsLost) {
    TempDir dir;
    // 60000 lines: the tenth of each shown, far more than a pipe holds; two warnings.
    dir.write("NB.CTL", "60000\r\naaaaaaaaaa nnnnnnnnn\r\n2\r\naaaa  nnnnn\r\n* end\r\n");
    std::string report;
    for (int i = 0; i < 60000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Name%06d %9d\r\n", i, i * 7 % 100000);
        report += line;
    }
    dir.write("NB.PRN", report + "N001  n/a\r\nN002  5 x\r\n");
    const RunResult plain = run_in(dir, {"NB.CTL", "NB.PRN", "OUT.CSV"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_GT(plain.out.size(), 100000u);
    ASSERT_NE(plain.err, "");
    const std::string rows = dir.read("OUT.CSV");
    RunOptions o;
    o.nonblocking_out = true;
    o.err_full = true;
    o.read_after_ms = 500;
    o.timeout_seconds = 30;
    const RunResult r = run_in(dir, {"NB.CTL", "NB.PRN", "OUT.CSV"}, o);
    EXPECT_FALSE(r.signaled) << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == plain.out) << r.out.size() << " bytes against " << plain.out.size();
    EXPECT_EQ(r.err, plain.err);
    EXPECT_TRUE(dir.read("OUT.CSV") == rows);
}

// Standard output or error redirected into the output file itself: the screen and the
// messages would write over the rows at their own place. Refused with 55 before anything is
// written; a pipe that is standard output too is only said to be one.
TEST(OpenFaults, TheOutputFileIsWhereStandardOutputOrErrorGoes) {
    const std::string screen_is = "the file standard output (the screen) goes to: File already open\n";
    for (const std::string name : {"SCREEN.TXT", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        dir.write("JOB.CTL", "2\r\naaa\r\n* end\r\n");
        dir.write("JOB.PRN", "one\r\ntwo\r\n");
        RunOptions o;
        o.stdout_file = dir.file("SCREEN.TXT");
        const RunResult r = run_in(dir, {"JOB.CTL", "JOB.PRN", name}, o);
        EXPECT_EQ(r.status, 55) << r.err;
        EXPECT_EQ(r.err, "slatefix: " + name + ", " + screen_is);
        const std::string file = dir.read("SCREEN.TXT");
        EXPECT_TRUE(starts_with(file, Banner)) << file;
        EXPECT_NE(file.find("File already open in module SLATEFIX"), std::string::npos) << file;
        EXPECT_EQ(file.find("one"), std::string::npos) << file;
    }
    TempDir dir;
    dir.write("JOB.CTL", "2\r\naaa\r\n* end\r\n");
    dir.write("JOB.PRN", "one\r\ntwo\r\n");
    const std::string command = "cd '" + dir.path + "' && '" + slatefix_path() + "' JOB.CTL JOB.PRN ERR.TXT 2>ERR.TXT";
    RunOptions o;
    o.args = {"-c", command};
    RunResult r = run_program("/bin/sh", o);
    EXPECT_EQ(r.status, 55);
    EXPECT_EQ(dir.read("ERR.TXT"), "slatefix: ERR.TXT, the file standard error goes to: File already open\n");

    o.args = {"-c", "cd '" + dir.path + "' && '" + slatefix_path() + "' JOB.CTL JOB.PRN /dev/stdout | cat"};
    r = run_program("/bin/sh", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "slatefix: /dev/stdout is standard output, where the screen goes too: the rows and the screen's "
                     "lines are mixed in it; name a file of its own\n");
    EXPECT_NE(r.out.find("\"one\"\r\n\"two\"\r\n"), std::string::npos) << r.out;

    // The same for the pipe of standard error, where the warnings go.
    o.args = {"-c", "cd '" + dir.path + "' && '" + slatefix_path() + "' JOB.CTL JOB.PRN /dev/stderr 2>&1 >/dev/null | cat"};
    r = run_program("/bin/sh", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "slatefix: /dev/stderr is standard error, where the warnings go too: the rows and the warnings "
                     "are mixed in it; name a file of its own\n\"one\"\r\n\"two\"\r\n");
}

// Standard output or error appended to the report or the control file (`>> report.prn`): the
// run would read its own screen or messages back in. Refused with 55 as for the output file.
TEST(OpenFaults, TheReportOrControlFileIsWhereStandardOutputOrErrorGoes) {
    const struct {
        const char* file;
        const char* stream;
        const char* reason;
    } cases[] = {
        {"JOB.PRN", ">>", "the file standard output (the screen) goes to"},
        {"JOB.CTL", ">>", "the file standard output (the screen) goes to"},
        {"JOB.PRN", "2>>", "the file standard error goes to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stream) + c.file);
        TempDir dir;
        dir.write("JOB.CTL", "2\r\naaa\r\n* end\r\n");
        dir.write("JOB.PRN", "one\r\ntwo\r\n");
        RunOptions o;
        const bool to_stderr = std::string_view(c.stream) == "2>>";
        o.args = {"-c", "cd '" + dir.path + "' && '" + slatefix_path() + "' JOB.CTL JOB.PRN OUT.CSV " + c.stream +
                            c.file + (to_stderr ? "" : " 2>ERR.TXT")};
        const RunResult r = run_program("/bin/sh", o);
        EXPECT_EQ(r.status, 55);
        EXPECT_FALSE(dir.exists("OUT.CSV"));
        const std::string message = "slatefix: " + std::string(c.file) + ", " + c.reason + ": File already open\n";
        if (to_stderr) {
            EXPECT_EQ(dir.read(c.file), "one\r\ntwo\r\n" + message);
        } else {
            EXPECT_EQ(dir.read("ERR.TXT"), message);
            EXPECT_NE(dir.read(c.file).find("File already open in module SLATEFIX"), std::string::npos);
        }
    }
}

// A report named by a header line is opened from the current folder; when it is not there but
// beside the control file, standard error says so (the screen and the status are as before).
TEST(OpenFaults, AReportBesideTheControlFileIsPointedTo) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    dir.write("sub/JOB.CTL", "INPUT FILE          JOB.PRN\r\nOUTPUT FILE         JOB.CSV\r\n2\r\naaa\r\n* end\r\n");
    dir.write("sub/JOB.PRN", "one\r\ntwo\r\n");
    RunResult r = run_in(dir, {"sub/JOB.CTL"});
    EXPECT_EQ(r.status, 53);
    EXPECT_EQ(r.err, "slatefix: JOB.PRN, it is in " + dir.file("sub") +
                         ", the control file's folder, but names are taken from the current folder: File not found\n");
    EXPECT_EQ(r.out, std::string(Banner) + "\r\nFile not found in module SLATEFIX at address " +
                         r.out.substr(r.out.rfind(' ') + 1));
    // Not there either: the plain message.
    r = run_in(dir, {"sub/JOB.CTL", "NONE.PRN", "OUT.CSV"});
    EXPECT_EQ(r.status, 53);
    EXPECT_EQ(r.err, "slatefix: NONE.PRN: File not found\n");
}

// No room to create the output file (a file system out of inodes, mounted where root may):
// Disk full, not some other refusal.
TEST(OpenFaults, NoRoomToCreateTheOutputFileIsDiskFull) {
    TempDir dir;
    dir.write("JOB.CTL", "2\r\naaa\r\n* end\r\n");
    dir.write("JOB.PRN", "one\r\ntwo\r\n");
    ASSERT_EQ(::mkdir(dir.file("FULL").c_str(), 0777), 0);
    if (::mount("tmpfs", dir.file("FULL").c_str(), "tmpfs", 0, "size=64k,nr_inodes=2") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here";
    const int fill = ::open(dir.file("FULL/A").c_str(), O_WRONLY | O_CREAT, 0666); // the last inode
    if (fill >= 0) ::close(fill);
    const RunResult r = run_in(dir, {"JOB.CTL", "JOB.PRN", "FULL/OUT.CSV"});
    const bool created = dir.exists("FULL/OUT.CSV");
    ::umount(dir.file("FULL").c_str());
    EXPECT_EQ(r.status, 61) << r.err;
    EXPECT_EQ(mask_addresses(r.out), std::string(Banner) + error_report("Disk full"));
    EXPECT_EQ(r.err, "slatefix: FULL/OUT.CSV: Disk full\n");
    EXPECT_FALSE(created);
}

// Out of file numbers: error 67, for whichever file the limit meets.
TEST(OpenFaults, TooManyOpenFilesIsError67) {
    for (const auto& [limit, name] : {std::pair{rlim_t{4}, "JOB.PRN"}, std::pair{rlim_t{5}, "OUT.CSV"}}) {
        SCOPED_TRACE(name);
        TempDir dir;
        write_small_job(dir);
        RunOptions o;
        o.limits = {{RLIMIT_NOFILE, limit}};
        const RunResult r = run_in(dir, SmallJob, o);
        EXPECT_EQ(r.status, 67) << r.err;
        EXPECT_EQ(mask_addresses(r.out), std::string(Banner) + error_report("Too many files"));
        EXPECT_EQ(r.err, "slatefix: " + std::string(name) + ": Too many files\n");
    }
}

} // namespace
