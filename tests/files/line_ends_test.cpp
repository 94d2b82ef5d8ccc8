// The first buffer of an input file tells line ends of LF alone, for the driver's warning.
#include "files/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ending.h"
#include "support/run_program.h"

using namespace slatefix;
using testing_support::TempDir;

namespace {

// Checks that lf_only is settled by the first buffer alone: it is true when that buffer has an LF
// and no CR before a Ctrl-Z. Opening the file fills nothing; the at_end and read_line loop does,
// and reading on to the end must not change the answer.
TEST(LineEnds, LfAloneIsToldByTheFirstBuffer) {
    struct Case {
        const char* name;
        std::string bytes;
        bool lf_only;
    };
    // FileBufferSize x's push the LF into the second buffer, so the result is false; a CR that
    // comes that late leaves true standing.
    const std::vector<Case> cases = {
        {"lf", "one\ntwo\n", true},
        {"one lf at the end", "one\n", true},
        {"cr lf", "one\r\ntwo\r\n", false},
        {"cr", "one\rtwo\r", false},
        {"a cr later in the buffer", "one\ntwo\r\n", false},
        {"no line end", "one", false},
        {"empty", "", false},
        {"the first lf after the first buffer", std::string(FileBufferSize, 'x') + "\n", false},
        {"a cr after the first buffer", "one\n" + std::string(FileBufferSize, 'x') + "\r\n", true},
        {"an lf after a ctrl-z is no data", "one\x1a\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("f", c.bytes);
        FileTable files;
        open_input(files, dir.file("f"), 1);
        const FileChannel* ch = channel_of(files, 1);
        ASSERT_NE(ch, nullptr);
        EXPECT_FALSE(ch->first_filled);
        std::string line;
        while (!at_end(files, 1)) read_line(files, 1, line);
        // Holds for the empty file too, where asking at_end must already have tried the first
        // fill.
        EXPECT_TRUE(ch->first_filled);
        EXPECT_EQ(ch->lf_only, c.lf_only);
        close_all(files);
    }
}

} // namespace
