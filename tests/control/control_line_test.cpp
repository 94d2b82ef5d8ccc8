// The kinds of control line: comments, count lines and what their count is, templates.
#include "control/control_line.h"

#include <gtest/gtest.h>

#include "support/errors.h"

using namespace slatefix;

TEST(ControlLine, CommentsStartWithAStar) {
    // Only the first character decides, so a star alone is enough, while an empty line or a star
    // after a blank is no comment.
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
    // The number is read from the front of the line, past blanks and with words after it allowed.
    // Text, an empty line and a plain 0 are no count line, and their count is then 1, not 0.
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

TEST(ControlLine, CountsHeldAsANeighbour) {
    struct Case {
        std::string line;
        std::string said; // "" for none
    };
    const std::string nearest = ", the nearest a block's count holds: the block took ";
    // Floats just below 3 lie about 0.00000024 apart, so 2.99999999 rounds up to 3 and is told of.
    // 2.9999 stays below 3, and -0.99999999 gives no message although it rounds to -1.
    const Case cases[] = {
        {"2.99999999", "the count 2.99999999 is held as 3" + nearest + "3 lines"},
        {" 0.99999999 lines", "the count 0.99999999 is held as 1" + nearest + "1 line"},
        {"16777217", "the count 16777217 is held as 16777216" + nearest + "16777216 lines"},
        {"2.5", ""}, {"2.9999", ""}, {"0.5", ""}, {"-0.99999999", ""}, {"16777216", ""}, {"40", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(count_held_message(c.line, line_count_of(c.line)), c.said) << c.line;
}

TEST(ControlLine, ACountThatCannotBeReadEndsTheRun) {
    EXPECT_EQ(testing_support::error_of([] { line_count_of("12.5%"); }), 13);
    // 2E308 is beyond the largest double, about 1.8E308.
    EXPECT_EQ(testing_support::error_of([] { line_count_of("2E308"); }), 6);
}
