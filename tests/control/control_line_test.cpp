// The kinds of control line: comments, count lines and what their count is, templates.
#include "control/control_line.h"

#include <gtest/gtest.h>

#include "support/errors.h"

using namespace slatefix;

TEST(ControlLine, CommentsStartWithAStar) {
    EXPECT_TRUE(is_comment_line("*"));
    EXPECT_TRUE(is_comment_line("* forty detail lines"));
    EXPECT_FALSE(is_comment_line(""));
    EXPECT_FALSE(is_comment_line(" * not in column 1"));
}

TEST(ControlLine, CountLines) {
    struct Case {
        std::string line;
        bool is_count;
        float count;
    };
    const Case cases[] = {
        {"40", true, 40},        {"  2.5 lines", true, 2.5f}, {"-3", true, -3},
        {"aaaa nnnn", false, 1}, {"", false, 1},              {"0", false, 1},
        // A count too small for the 4-byte float is still a count line, of no lines.
        {"1E-50", true, 0},      {"16777217", true, 16777216},
    };
    for (const Case& c : cases) {
        const LineCount lc = line_count_of(c.line);
        EXPECT_EQ(lc.is_count, c.is_count) << c.line;
        EXPECT_EQ(lc.count, c.count) << c.line;
    }
}

TEST(ControlLine, ACountThatCannotBeReadEndsTheRun) {
    EXPECT_EQ(testing_support::error_of([] { line_count_of("12.5%"); }), 13);
    EXPECT_EQ(testing_support::error_of([] { line_count_of("2E308"); }), 6);
}
