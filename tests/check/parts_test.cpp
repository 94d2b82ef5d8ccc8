// The pieces of the checking tool on their own: bytes shown and read back, field markers,
// the items of a row found again, the kinds by name, the columns in use for a suggestion.
#include <gtest/gtest.h>

#include <string>

#include "check/kinds.h"
#include "check/preview.h"
#include "check/rows.h"
#include "check/suggest.h"
#include "check/visible.h"

using namespace slatefix;
using namespace slatefix::check;

TEST(CheckParts, BytesShownAndReadBack) {
    EXPECT_EQ(shown("plain text"), "plain text");
    EXPECT_EQ(shown("a\tb\\c\x1a\xe9\r\n"), "a\\tb\\\\c\\x1a\\xe9\\r\\n");
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    const std::string s = shown(every);
    for (const char c : s) EXPECT_TRUE(c >= 32 && c <= 126) << static_cast<int>(c);
    EXPECT_EQ(unshown(s), every);
    std::size_t width = 0;
    for (int c = 0; c < 256; ++c) width += static_cast<std::size_t>(shown_width(static_cast<unsigned char>(c)));
    EXPECT_EQ(width, s.size());
    EXPECT_EQ(quoted("abcdef", 3), "'abc...'");
}

TEST(CheckParts, FieldMarkers) {
    struct Case {
        std::string tmpl, marks;
    };
    const Case cases[] = {
        {"aaaaaaaaaa nnnnnnnnn MMMDDDYY", "[1.......] [2......] [3.....]"},
        {"a n", "1 2"},
        {"aa nn", "[1 [2"},
        {"nnnNNN", "[1][2]"},
        {"  aaa", "  [1]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        LineTemplate t;
        ASSERT_FALSE(parse_template(c.tmpl, t)) << c.tmpl;
        EXPECT_EQ(markers_of(t), c.marks) << c.tmpl;
    }
    std::string many;
    for (int i = 0; i < 12; ++i) many += "n ";
    LineTemplate t;
    ASSERT_FALSE(parse_template(many, t));
    EXPECT_EQ(markers_of(t), "1 2 3 4 5 6 7 8 9 | | |");
}

TEST(CheckParts, RowItemsFoundAgain) {
    LineTemplate t;
    ASSERT_FALSE(parse_template("aaaaaaaaaa nnnnnnnnn MMMDDDYY", t));
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    struct Case {
        std::string line;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"Smith, J.  $2,508.75 06/15/92", {"\"Smith, J.\"", " 2508.75 ", " 33770 "}},
        {"Jones            n/a", {"\"Jones\"", "\"\""}},
        {"Black       ,,,      02/29/92", {"\"Black\"", " 0 ", " 33663 "}},
        {"Brown, A.      -12.5 01/03/91", {"\"Brown, A.\"", "-12.5 ", " 33241 "}},
        {"", {}},
    };
    for (const Case& c : cases) {
        convert_for_check(c.line, t, Dialect{}, row, echo, place);
        const RowItems items = row_items(t, row, echo);
        EXPECT_TRUE(items.known) << c.line;
        ASSERT_EQ(items.written, static_cast<int>(c.items.size())) << c.line;
        for (int i = 0; i < items.written; ++i)
            EXPECT_EQ(items.item(row.view(), i), c.items[static_cast<std::size_t>(i)]) << c.line;
    }
}

TEST(CheckParts, KindsByName) {
    for (int k = 0; k < KindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        EXPECT_EQ(kind_named(name_of(kind)), kind);
    }
    EXPECT_FALSE(kind_named("no-such-kind"));
}

TEST(CheckParts, ColumnsInUse) {
    std::vector<bool> used(12, false);
    for (int i : {1, 2, 3, 6, 7, 11}) used[static_cast<std::size_t>(i)] = true;
    const auto c = columns_in_use(used);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].from, 1);
    EXPECT_EQ(c[0].to, 4);
    EXPECT_EQ(c[1].from, 6);
    EXPECT_EQ(c[2].to, 12);
}
