/*
 * Pins the edge results of find, the trims, to_upper and str_equal, mostly as direct comparisons,
 * with error_of used where a call must raise an error.
 */
#include "support/errors.h"
#include "base/strings.h"

#include <gtest/gtest.h>

#include "base/ending.h"

using namespace slatefix;

using testing_support::error_of;

TEST(Strings, FindEdges) {
    struct Case { std::string_view hay, needle; int start, want; };
    const Case cases[] = {
        {"abc", "", 1, 1},     {"", "", 1, 0},       {"", "a", 1, 0},   {"abcabc", "bc", 1, 2},
        {"abcabc", "bc", 3, 5}, {"abc", "abcd", 1, 0}, {"ABC", "b", 1, 0}, {"abc", "", 4, 0},
        {"01234567890+-.", "-", 1, 13}, {"01234567890+-.", "x", 1, 0},
    };
    // Results are 1-based and counted from the start of the text, not from the search start: "bc"
    // in "abcabc" from 3 is found at index 4, so 5 is returned.
    for (const auto& c : cases) EXPECT_EQ(find(c.hay, c.needle, c.start), c.want) << c.hay << "/" << c.needle;
    EXPECT_EQ(error_of([] { find("abc", "a", 0); }), 5);
}

TEST(Strings, TrimsTouchSpacesOnly) {
    EXPECT_EQ(trim_left("  a b  "), "a b  ");
    EXPECT_EQ(trim_right("  a b  "), "  a b");
    EXPECT_EQ(trim_left("\ta "), "\ta ");
    EXPECT_EQ(trim_right(" a\t"), " a\t");
    EXPECT_EQ(trim_left("\t\t"), "\t\t");
    EXPECT_EQ(trim_left("    "), "");
    EXPECT_EQ(trim_right("    "), "");
}

TEST(Strings, ToUpperChangesAtoZOnly) {
    EXPECT_EQ(to_upper("aZ9{"), "AZ9{");
    // Bytes above 127 must pass through unchanged, whatever the locale; only the final z changes.
    EXPECT_EQ(to_upper("\xe4\xb5z"), "\xe4\xb5Z");
}

TEST(Strings, Equality) {
    EXPECT_TRUE(str_equal("", ""));
    EXPECT_FALSE(str_equal("AB", "AB "));
    EXPECT_FALSE(str_equal("ab", "AB"));
}
