// Memory running out at any allocation of a run: the run ends with error 7 (or, once every
// allocation it needs has been made, as it would anyway), and the ending steps themselves
// neither allocate without a bound nor throw: no "terminate called", the rows kept whole,
// one short message line.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

using namespace testing_support;

namespace {

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

TEST(LowMemory, EveryAllocationThatFailsEndsTheRunWithError7) {
    TempDir dir;
    // The widest template and report lines there are: a 32767-column field and long lines.
    dir.write("M.CTL", "2\r\n" + std::string(32767, 'a') + "\r\n* end\r\n");
    dir.write("M.PRN", std::string(32000, 'x') + " tail\r\n" + std::string(32767, '9') + "\r\n");
    RunOptions o;
    o.cwd = dir.path;
    o.args = {"0", "M.CTL", "M.PRN", "M.CSV"};
    const RunResult whole = run_program(probe_path("low_memory_probe"), o);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string full = dir.read("M.CSV");
    const auto at = whole.err.rfind("allocations: ");
    ASSERT_NE(at, std::string::npos) << whole.err;
    const long count = std::stol(whole.err.substr(at + 13));
    ASSERT_GT(count, 0);

    for (long n = 1; n <= count + 1; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count) + " fails");
        dir.write("M.CSV", "old\r\n");
        o.args = {std::to_string(n), "M.CTL", "M.PRN", "M.CSV"};
        const RunResult r = run_program(probe_path("low_memory_probe"), o);
        EXPECT_FALSE(r.signaled) << r.err;
        const std::string got = dir.read("M.CSV");
        if (n > count) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(got, full);
            continue;
        }
        EXPECT_EQ(r.status, 7) << r.err;
        EXPECT_TRUE(ends_with(mask_addresses(r.out), "\r\nOut of memory in module SLATEFIX at address XXXX:XXXX\r\n"))
            << r.out.substr(r.out.size() > 100 ? r.out.size() - 100 : 0);
        EXPECT_LE(r.err.size(), 200u) << r.err;
        EXPECT_TRUE(r.err.empty() || ends_with(r.err, ": Out of memory\n")) << r.err;
        EXPECT_TRUE(got == "old\r\n" || full.substr(0, got.size()) == got) << got.size() << " bytes";
        EXPECT_TRUE(got.empty() || ends_with(got, "\r\n"));
    }
}

} // namespace
