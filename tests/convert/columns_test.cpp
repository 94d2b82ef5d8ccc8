// Columns of UTF-8 text: which byte sequences count as one column, and the walk to a column.
#include "convert/columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace slatefix;

namespace {

// The lengths of the columns of a line, one after another.
std::vector<std::size_t> columns_of(std::string_view line) {
    std::vector<std::size_t> out;
    for (std::size_t at = 0; at < line.size(); at += out.back()) out.push_back(utf8_length(line, at));
    return out;
}

} // namespace

TEST(Columns, Utf8SequencesTable) {
    using V = std::vector<std::size_t>;
    struct Case {
        const char* what;
        std::string bytes;
        V columns;
    };
    const Case cases[] = {
        {"ASCII", "ab", {1, 1}},
        {"two bytes", "\xC3\xA9", {2}},
        {"three bytes", "\xE2\x82\xAC", {3}},
        {"four bytes", "\xF0\x9F\x98\x80", {4}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {4}},
        {"beyond the last code point", "\xF4\x90\x80\x80", {1, 1, 1, 1}},
        {"overlong two bytes", "\xC0\xAF", {1, 1}},
        {"overlong three bytes", "\xE0\x80\xAF", {1, 1, 1}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {1, 1, 1, 1}},
        {"a surrogate", "\xED\xA0\x80", {1, 1, 1}},
        {"the last before the surrogates", "\xED\x9F\xBF", {3}},
        {"a continuation byte alone", "\x80" "a", {1, 1}},
        {"cut short by the end", "a\xE2\x82", {1, 1, 1}},
        {"cut short by ASCII", "\xE2\x82" "a", {1, 1, 1}},
        {"Latin-1", "Ren\xE9 ", {1, 1, 1, 1, 1}},
        {"F5 and above are never a lead", "\xF5\x80\x80\x80", {1, 1, 1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(columns_of(c.bytes), c.columns) << c.what;
}

TEST(Columns, NonAsciiIsFoundAnywhere) {
    EXPECT_FALSE(has_non_ascii(""));
    EXPECT_FALSE(has_non_ascii(std::string(100, 'x')));
    for (std::size_t at = 0; at < 20; ++at) {
        std::string line(20, 'x');
        line[at] = '\x80';
        EXPECT_TRUE(has_non_ascii(line)) << at;
    }
}

TEST(Columns, CursorFindsColumnsForwardAndBack) {
    const std::string line = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC" "5"; // "été €5"
    ColumnCursor c(line);
    EXPECT_EQ(c.byte_of(0), 0u);
    EXPECT_EQ(c.byte_of(1), 2u);
    EXPECT_EQ(c.byte_of(4), 6u);
    EXPECT_EQ(c.byte_of(5), 9u);
    EXPECT_EQ(c.byte_of(2), 3u) << "back: walked again from the start";
    EXPECT_EQ(c.byte_of(6), line.size());
    EXPECT_EQ(c.byte_of(50), line.size()) << "past the end";
    ColumnCursor inner(line, 4, 6);
    EXPECT_EQ(inner.byte_of(5), 9u);
    EXPECT_EQ(inner.byte_of(4), 6u);
}

// What a line's characters do to the columns up to the last field's end (column 10 here):
// only a character with text after it moves anything. The first character of several bytes
// (utf8) is found wherever it stands, moving something or not.
TEST(Columns, CharactersThatMoveTheTextAfterThem) {
    struct Case {
        const char* what;
        std::string line;
        bool no_utf8;
        int multibyte, zero_width, utf8;
    };
    const Case cases[] = {
        {"Latin-1 alone", "Ren\xE9   12", true, 0, 0, 0},
        {"UTF-8 letters", "M\xC3\xBCller 12", false, 2, 0, 2},
        {"a CP437 bar whose bytes pair up", "\xDB\xDB\xB0\xB0 1250", true, 2, 0, 2},
        {"a CP437 bar of no pair", "\xDB\xDB\xDB\xDB 1250", true, 0, 0, 0},
        {"a combining mark", "Mu\xCC\x88ller 100", false, 3, 3, 3},
        {"a byte order mark inside the file", "\xEF\xBB\xBF" "Brown 300", false, 1, 1, 1},
        {"a zero-width space", "Smith\xE2\x80\x8B 12", false, 6, 6, 6},
        {"nothing after them", "Muller\xCC\x88   ", false, 0, 0, 7},
        {"only blanks and marks after them", "Smith \xC3\xA9\xCC\x88  ", false, 7, 0, 7},
        {"past the last field", "Smith     12 \xC3\xA9 x", false, 0, 0, 14},
        {"last on the line", "12345 Jos\xC3\xA9", false, 0, 0, 10},
        // A variation selector or the zero width joiner joins the character before it into one.
        {"an emoji form's selector", "W \xE2\x9A\xA0\xEF\xB8\x8F   12", false, 3, 0, 3},
        {"a text form's selector", "W \xE2\x98\xBA\xEF\xB8\x8E   12", false, 3, 0, 3},
        {"an emoji joined by U+200D", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x92\xBB 12", false, 1, 0, 1},
        {"a mark after a selector", "\xE2\x9A\xA0\xEF\xB8\x8F" "e\xCC\x81 12", false, 1, 4, 1},
        {"a zero-width non-joiner", "ab\xE2\x80\x8C" "cd 12", false, 3, 3, 3},
    };
    for (const auto& c : cases) {
        const LineCharacters found = characters_of(c.line, 10);
        EXPECT_EQ(found.no_utf8, c.no_utf8) << c.what;
        EXPECT_EQ(found.multibyte_column, c.multibyte) << c.what;
        EXPECT_EQ(found.zero_width_column, c.zero_width) << c.what;
        EXPECT_EQ(found.utf8_column, c.utf8) << c.what;
    }
}
