// Every way a run ends, seen from outside: the report on standard output, the exit status and
// the output file, which keeps every row written before the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/run_program.h"

using namespace testing_support;

namespace {

// The probe's rows, as it writes them.
std::string rows(int n) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += "row " + std::to_string(100000 + i) + "    abcdefghijklmn\r\n";
    return all;
}

// The probe run with its arguments; a file-size limit stands in for a full disk.
RunResult probe(std::vector<std::string> args, rlim_t file_size_limit = 0) {
    RunOptions o;
    o.args = std::move(args);
    if (file_size_limit != 0) {
        o.limits = {{RLIMIT_FSIZE, file_size_limit}};
        o.ignore_sigxfsz = true;
    }
    return run_program(probe_path("ending_probe"), o);
}

struct Ending {
    const char* kind;
    std::string out;
    int status;
};

} // namespace

TEST(Ending, EachKindReportsClosesAndExits) {
    const Ending cases[] = {
        {"end", "", 0},
        {"stop", "\r\n\r\nSTOP in module SLATEFIX at address XXXX:XXXX\r\n", 1},
        {"error53", "\r\nFile not found in module SLATEFIX at address XXXX:XXXX\r\n", 53},
        {"error200", "\r\nUnprintable error in module SLATEFIX at address XXXX:XXXX\r\n", 200},
        {"break", "*Break*", 130},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("out.csv", "old content that must go away");
        const RunResult r = probe({c.kind, dir.file("out.csv")});
        EXPECT_FALSE(r.signaled) << c.kind;
        EXPECT_EQ(r.status, c.status) << c.kind;
        EXPECT_EQ(mask_addresses(r.out), c.out) << c.kind;
        EXPECT_EQ(r.out.find("Hit any key"), std::string::npos) << c.kind;
        EXPECT_EQ(dir.read("out.csv"), rows(1)) << c.kind;
    }
}

TEST(Ending, ReportLocationIsStableForASite) {
    TempDir dir;
    const RunResult a = probe({"error53", dir.file("out.csv")});
    const RunResult b = probe({"error53", dir.file("out.csv")});
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, mask_addresses(a.out));
}

// Writes past the file-size limit come back short, then with EFBIG, as on a full disk. The
// file keeps the whole rows that reached it (a row is 30 bytes), not the start of the next.
// What standard error says of the whole rows a failed write lost with the buffer.
std::string rows_lost(const std::string& name, int kept, int lost) {
    return "slatefix: " + name + ": the file holds the first " + std::to_string(kept) + " rows of the run, whole; the " +
           std::to_string(lost) + " rows after them, converted, are lost with the write that failed (the counts "
           "above take them in)\n";
}

// 66 rows fit; two more end in the buffer the full disk refuses, and a third begins there.
TEST(Ending, DiskFullWhileWritingKeepsTheWholeRowsWritten) {
    TempDir dir;
    const RunResult r = probe({"end", dir.file("out.csv"), "100"}, 2000);
    EXPECT_FALSE(r.signaled);
    EXPECT_EQ(r.status, 61);
    EXPECT_EQ(mask_addresses(r.out), "\r\nDisk full in module SLATEFIX at address XXXX:XXXX\r\n");
    EXPECT_EQ(r.err, rows_lost(dir.file("out.csv"), 66, 3) + "slatefix: " + dir.file("out.csv") + ": Disk full\n");
    EXPECT_EQ(dir.read("out.csv"), rows(66));
}

TEST(Ending, DiskFullAtTheLastFlushIsReported) {
    // 60 rows are 1800 bytes: three full buffers fit, the rest meets the limit at the close.
    TempDir dir;
    const RunResult r = probe({"end", dir.file("out.csv"), "60"}, 1700);
    EXPECT_FALSE(r.signaled);
    EXPECT_EQ(r.status, 61);
    EXPECT_EQ(mask_addresses(r.out), "\r\nDisk full in module SLATEFIX at address XXXX:XXXX\r\n");
    EXPECT_EQ(r.err, rows_lost(dir.file("out.csv"), 56, 4) + "slatefix: " + dir.file("out.csv") + ": Disk full\n");
    EXPECT_EQ(dir.read("out.csv"), rows(56));
}

TEST(Ending, DiskFullAfterAnotherErrorIsReportedToo) {
    TempDir dir;
    const RunResult r = probe({"stop", dir.file("out.csv"), "60"}, 1700);
    EXPECT_EQ(r.status, 61);
    EXPECT_EQ(mask_addresses(r.out), "\r\n\r\nSTOP in module SLATEFIX at address XXXX:XXXX\r\n"
                                     "\r\nDisk full in module SLATEFIX at address XXXX:XXXX\r\n");
    EXPECT_EQ(dir.read("out.csv"), rows(56));
}

// A signal while a read waits (a pipe with a writer that sends nothing) ends the run through
// the break end, with the rows already written kept.
TEST(Ending, SignalDuringABlockedReadIsABreak) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int keep = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(keep, 0);
    const RunResult r = probe({"signal", dir.file("out.csv"), "3", fifo});
    close(keep);
    EXPECT_FALSE(r.signaled);
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_EQ(r.out, "*Break*");
    EXPECT_EQ(dir.read("out.csv"), rows(3));
}
