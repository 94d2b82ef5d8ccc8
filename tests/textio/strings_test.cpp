/*
 * Pins down the edge cases of the string functions: positions that count from 1, lengths cut to
 * what is there, and a ceiling of 32767 bytes on a joined string. Tables of cases or single
 * expectations cover the accepted calls. Calls with arguments out of range go through error_of,
 * which must give 5.
 */
#include "support/errors.h"
#include "textio/strings.h"

#include <gtest/gtest.h>

#include "textio/ending.h"

using namespace slatefix;

using testing_support::error_of;

// A start past the end gives an empty string, not an error, and a length too long is cut: start 5
// with length 10 in "abcdef" leaves "ef".
TEST(Strings, SubstrEdges) {
    struct Case { std::string_view s; int start, length; std::string_view want; };
    const Case cases[] = {
        {"abcdef", 3, 2, "cd"}, {"abcdef", 5, 10, "ef"}, {"abcdef", 7, 1, ""},
        {"abcdef", 9, 0, ""},   {"", 1, 1, ""},          {"abcdef", 1, 32767, "abcdef"},
        {"abcdef", 6, 1, "f"},
    };
    for (const auto& c : cases) EXPECT_EQ(substr(c.s, c.start, c.length), c.want) << c.s << " " << c.start;
    // Start 0 is refused even when no characters are asked for.
    EXPECT_EQ(error_of([] { substr("abc", 0, 0); }), 5);
    EXPECT_EQ(error_of([] { substr("abc", 1, -1); }), 5);
}

// The result is a position from 1, or 0 for no match. From start 3 in "abcabc" the "bc" at 2 is
// passed over and 5 comes back. An empty needle is found at start itself, but only while start
// lies inside the text: 4 in "abc" gives 0.
TEST(Strings, FindEdges) {
    struct Case { std::string_view hay, needle; int start, want; };
    const Case cases[] = {
        {"abc", "", 1, 1},     {"", "", 1, 0},       {"", "a", 1, 0},   {"abcabc", "bc", 1, 2},
        {"abcabc", "bc", 3, 5}, {"abc", "abcd", 1, 0}, {"ABC", "b", 1, 0}, {"abc", "", 4, 0},
        {"01234567890+-.", "-", 1, 13}, {"01234567890+-.", "x", 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(find(c.hay, c.needle, c.start), c.want) << c.hay << "/" << c.needle;
    EXPECT_EQ(error_of([] { find("abc", "a", 0); }), 5);
}

TEST(Strings, TrimsTouchSpacesOnly) {
    EXPECT_EQ(trim_left("  a b  "), "a b  ");
    EXPECT_EQ(trim_right("  a b  "), "  a b");
    // A tab stops the trim, and for is_blank it counts as content.
    EXPECT_EQ(trim_left("\ta "), "\ta ");
    EXPECT_EQ(trim_right(" a\t"), " a\t");
    EXPECT_EQ(trim_left("\t\t"), "\t\t");
    EXPECT_EQ(trim_left("    "), "");
    EXPECT_EQ(trim_right("    "), "");
    EXPECT_TRUE(is_blank(""));
    EXPECT_TRUE(is_blank("   "));
    EXPECT_FALSE(is_blank(" \t "));
}

TEST(Strings, ToUpperChangesAtoZOnly) {
    // '{' comes right after 'z' in ASCII, so it catches a range one too wide.
    EXPECT_EQ(to_upper("aZ9{"), "AZ9{");
    EXPECT_EQ(to_upper("\xe4\xb5z"), "\xe4\xb5Z");
}

TEST(Strings, RepeatCharAndCharFromCode) {
    EXPECT_EQ(repeat_char(0, " "), "");
    EXPECT_EQ(repeat_char(3, "xy"), "xxx");
    // The empty text is an error even with a count of 0, so the count does not excuse it.
    EXPECT_EQ(error_of([] { repeat_char(0, ""); }), 5);
    EXPECT_EQ(error_of([] { repeat_char(-1, "x"); }), 5);
    EXPECT_EQ(char_from_code(34), "\"");
    // Built by length, since a literal "\0" would compare as an empty string.
    EXPECT_EQ(char_from_code(0), std::string(1, '\0'));
    EXPECT_EQ(error_of([] { char_from_code(256); }), 5);
    EXPECT_EQ(error_of([] { char_from_code(-1); }), 5);
}

TEST(Strings, ReplaceAtKeepsLength) {
    std::string t = "abcde";
    // One place is left from position 5, so only "X" lands.
    replace_at(t, 5, 3, "XYZ");
    EXPECT_EQ(t, "abcdX");
    replace_at(t, 2, 1, " ");
    EXPECT_EQ(t, "a cdX");
    replace_at(t, 1, 0, "Q");
    EXPECT_EQ(t, "a cdX");
    replace_at(t, 1, 5, "");
    EXPECT_EQ(t, "a cdX");
    // Unlike substr, a start just past the end is an error here, and the text must come through
    // unchanged.
    EXPECT_EQ(error_of([&] { replace_at(t, 6, 1, "x"); }), 5);
    EXPECT_EQ(t, "a cdX");
    std::string empty;
    EXPECT_EQ(error_of([&] { replace_at(empty, 1, 1, "x"); }), 5);
    EXPECT_EQ(error_of([&] { replace_at(t, 1, -1, "x"); }), 5);
}

TEST(Strings, EqualityAndConcatLimit) {
    EXPECT_TRUE(str_equal("", ""));
    EXPECT_FALSE(str_equal("AB", "AB "));
    EXPECT_FALSE(str_equal("ab", "AB"));
    EXPECT_EQ(concat("ab", "cd"), "abcd");
    // 16383 + 16384 is 32767, the longest allowed; one byte more fails.
    EXPECT_EQ(concat(std::string(16383, 'a'), std::string(16384, 'b')).size(), 32767u);
    EXPECT_EQ(error_of([] { concat(std::string(16384, 'a'), std::string(16384, 'b')); }), 5);
}
