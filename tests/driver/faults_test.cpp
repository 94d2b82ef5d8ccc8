// Faults met by the built program: a full disk, a closed standard output, a break at any
// moment, files that cannot be opened, and input that is bad in every way we could think of.
// Whatever happens, the output file keeps what was written before the fault and no more.
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Standard error after an error: nothing, or one line that names the place and the message.
void expect_where_line_or_nothing(const std::string& err, std::string_view message) {
    if (err.empty()) return;
    EXPECT_TRUE(starts_with(err, "slatefix: ")) << err;
    EXPECT_TRUE(ends_with(err, ": " + std::string(message) + "\n")) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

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

TEST(DiskFull, AtEveryBlockAndOddSizesKeepsAPrefixAndReportsError61) {
    TempDir dir;
    write_small_job(dir);
    const RunResult whole = run_in(dir, SmallJob);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string full = dir.read("OUT.CSV");
    ASSERT_GT(full.size(), 4000u);
    const std::string screen_before_end = whole.out.substr(0, whole.out.rfind("Done creating "));

    std::vector<rlim_t> limits;
    for (rlim_t n = 0; n < full.size(); n += 512) limits.push_back(n);
    for (rlim_t n : {rlim_t{1}, rlim_t{100}, rlim_t{511}, rlim_t{513}, rlim_t{1000}, rlim_t{2049},
                     rlim_t{full.size() - 1}})
        limits.push_back(n);

    for (const rlim_t limit : limits) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        // Old content longer than the whole output: none of it may survive behind the prefix.
        dir.write("OUT.CSV", std::string(full.size() + 700, 'Z'));
        RunOptions o;
        o.limits = {{RLIMIT_FSIZE, limit}};
        o.ignore_sigxfsz = true;
        const RunResult r = run_in(dir, SmallJob, o);
        EXPECT_EQ(r.status, 61) << r.err;
        EXPECT_FALSE(r.signaled);
        const std::string out = mask_addresses(r.out);
        const std::string report = error_report("Disk full");
        ASSERT_TRUE(ends_with(out, report)) << out;
        EXPECT_TRUE(starts_with(screen_before_end, out.substr(0, out.size() - report.size())))
            << "the screen shows what the whole run shows, up to the fault";
        expect_where_line_or_nothing(r.err, "Disk full");
        const std::string got = dir.read("OUT.CSV");
        EXPECT_LE(got.size(), limit);
        EXPECT_TRUE(starts_with(full, got)) << "not a prefix of the whole output: " << got.size()
                                            << " bytes";
    }

    for (const rlim_t limit : {rlim_t{full.size()}, rlim_t{full.size() + 1000}}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        RunOptions o;
        o.limits = {{RLIMIT_FSIZE, limit}};
        o.ignore_sigxfsz = true;
        const RunResult r = run_in(dir, SmallJob, o);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read("OUT.CSV"), full);
    }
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
    expect_where_line_or_nothing(r.err, "Device I/O error");
    const std::string got = dir.read("OUT.CSV");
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
    ASSERT_TRUE(dir_->exists(name));
    const std::string got = dir_->read(name);
    EXPECT_TRUE(starts_with(*full_, got)) << got.size() << " bytes";
    EXPECT_TRUE(ends_at_row(got)) << "the file ends inside a row: ..."
                                  << got.substr(got.size() > 60 ? got.size() - 60 : 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, BreakMidRun,
                         ::testing::Values(std::pair{SIGINT, 1u}, std::pair{SIGINT, 2u},
                                           std::pair{SIGINT, 3u}, std::pair{SIGTERM, 4u},
                                           std::pair{SIGTERM, 5u}, std::pair{SIGTERM, 6u},
                                           std::pair{SIGHUP, 7u}),
                         [](const auto& p) {
                             return std::string(p.param.first == SIGINT    ? "SIGINT"
                                                : p.param.first == SIGTERM ? "SIGTERM"
                                                                           : "SIGHUP") +
                                    "_seed" + std::to_string(p.param.second);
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

} // namespace
