// The pieces of the checking tool on their own: bytes shown and read back, field markers,
// the items of a row found again (in both dialects), a line's columns, the kinds by name, the
// columns in use for a suggestion.
#include <gtest/gtest.h>

#include <string>

#include "check/kinds.h"
#include "check/line_columns.h"
#include "check/preview.h"
#include "check/rows.h"
#include "check/suggest.h"
#include "check/visible.h"

using namespace slatefix;
using namespace slatefix::check;

// Puts all 256 byte values through shown and back through unshown, so the escaped form must be
// printable ASCII and lose nothing.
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
    // Each byte value occurs once in the text, so the widths added one by one must equal the
    // length of the whole escaped string.
    EXPECT_EQ(width, s.size());
    // The limit counts the data kept, not the three dots or the quotes around it.
    EXPECT_EQ(quoted("abcdef", 3), "'abc...'");
}

TEST(CheckParts, FieldMarkers) {
    struct Case {
        std::string tmpl, marks;
    };
    // A marker is as wide as its field: ten columns hold a bracket, the digit, seven dots and a
    // bracket. Two columns have no room for the closing bracket, and one column shows the digit
    // alone. In "nnnNNN" the change of case starts a second field.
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
    // From the tenth field on, the number has two digits and cannot fit one column, so a bar
    // stands in for it. The template's trailing blank leaves no mark.
    EXPECT_EQ(markers_of(t), "1 2 3 4 5 6 7 8 9 | | |");
}

TEST(CheckParts, RowItemsFoundAgain) {
    LineTemplate t;
    ASSERT_FALSE(parse_template("aaaaaaaaaa nnnnnnnnn MMMDDDYY", t));
    // The buffers are reused from case to case, so each conversion has to start its row afresh; a
    // leftover would show up as a wrong count or item.
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    struct Case {
        std::string line;
        std::vector<std::string> items;
    };
    // Dates come out as day counts: 06/15/92 is 107 days after 02/29/92, and 33770 - 33663 = 107.
    // The Jones line ends inside the second field, so its row stops after two items.
    const Case cases[] = {
        {"Smith, J.  $2,508.75 06/15/92", {"\"Smith, J.\"", " 2508.75 ", " 33770 "}},
        {"Jones            n/a", {"\"Jones\"", "\"\""}},
        {"Black       ,,,      02/29/92", {"\"Black\"", " 0 ", " 33663 "}},
        {"Brown, A.      -12.5 01/03/91", {"\"Brown, A.\"", "-12.5 ", " 33241 "}},
        {"", {}},
    };
    for (const Case& c : cases) {
        convert_for_check(c.line, t, Dialect{}, row, echo, place);
        const RowItems items = row_items(t, row, echo, Dialect{});
        EXPECT_TRUE(items.known) << c.line;
        // This has to be an ASSERT: the loop below indexes the expected items by the written
        // count, and a mismatch could run past their end.
        ASSERT_EQ(items.written, static_cast<int>(c.items.size())) << c.line;
        for (int i = 0; i < items.written; ++i)
            EXPECT_EQ(items.item(row.view(), i), c.items[static_cast<std::size_t>(i)]) << c.line;
    }
}

TEST(CheckParts, CsvRowItemsFoundAgain) {
    LineTemplate t;
    ASSERT_FALSE(parse_template("aaaaaaaaaa nnnnnnnnn MMMDDDYY", t));
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    const Dialect csv{true, DateForm::iso};
    struct Case {
        std::string line;
        std::vector<std::string> items; // every field, or none for a line without a row
    };
    // Unlike the rows above, a short line still gets all three fields, the absent ones empty, and
    // a number field of commas is empty instead of 0. Quotes inside text are doubled, and a
    // trailing minus or parentheses make a number negative. In the Müller line the ü takes one
    // column, which puts the date at offset 21, where the template has it; counted in bytes it
    // would be at 22.
    const Case cases[] = {
        {"Smith, J.  $2,508.75 06/15/92", {"\"Smith, J.\"", "2508.75", "1992-06-15"}},
        {"\"Eagle\", \"   150.00- 06/15/05", {"\"\"\"Eagle\"\", \"\"\"", "-150", "2005-06-15"}},
        {"Jones            n/a", {"\"Jones\"", "", ""}},
        {"Brown", {"\"Brown\"", "", ""}},
        {"M\xc3\xbcller        (12.5) 00/00/00", {"\"M\xc3\xbcller\"", "-12.5", ""}},
        {",,,,       ,,,, ,,,,", {"\",,,,\"", "", ""}},
        {"", {}},
        {"    ", {}},
    };
    for (const Case& c : cases) {
        convert_for_check(c.line, t, csv, row, echo, place);
        const RowItems items = row_items(t, row, echo, csv);
        EXPECT_TRUE(items.known) << c.line;
        ASSERT_EQ(items.written, static_cast<int>(c.items.size())) << c.line;
        for (int i = 0; i < items.written; ++i)
            EXPECT_EQ(items.item(row.view(), i), c.items[static_cast<std::size_t>(i)]) << c.line;
    }
    // A template without fields: no row for any line.
    LineTemplate none;
    ASSERT_FALSE(parse_template("", none));
    convert_for_check("ACME", none, csv, row, echo, place);
    EXPECT_EQ(row.size, 0u);
    EXPECT_EQ(row_items(none, row, echo, csv).written, 0);
}

// The columns of a line as each dialect counts them.
TEST(CheckParts, LineColumns) {
    // The line has 14 bytes but 11 characters: ü saves one byte and € two. Offsets are 0-based and
    // the end of a range is exclusive. The lone \xe9 is followed by a plain t, so it is no UTF-8
    // character and keeps a column of its own.
    LineColumns cols;
    const std::string line = "M\xc3\xbcller \xe9t\xe2\x82\xac!";
    cols.set(line, false);
    EXPECT_TRUE(cols.one_byte());
    EXPECT_EQ(cols.count(), line.size());
    EXPECT_EQ(cols.bytes(1, 3), "\xc3\xbc");
    cols.set(line, true);
    EXPECT_FALSE(cols.one_byte());
    // M ü l l e r ' ' \xe9 t € !
    EXPECT_EQ(cols.count(), 11u);
    EXPECT_EQ(cols.bytes(1, 2), "\xc3\xbc");
    EXPECT_EQ(cols.bytes(0, 6), "M\xc3\xbcller");
    EXPECT_EQ(cols.bytes(7, 8), "\xe9");
    EXPECT_EQ(cols.bytes(9, 10), "\xe2\x82\xac");
    // An end past the last column is clipped, and a start past it gives an empty piece.
    EXPECT_EQ(cols.bytes(10, 40), "!");
    EXPECT_EQ(cols.bytes(20, 40), "");
    EXPECT_EQ(cols.image[6], ' ');
    EXPECT_EQ(cols.column_of_byte(0), 0u);
    EXPECT_EQ(cols.column_of_byte(2), 1u); // the second byte of the ü
    EXPECT_EQ(cols.column_of_byte(3), 2u);
    EXPECT_EQ(cols.column_of_byte(12), 9u);
    EXPECT_EQ(cols.column_of_byte(line.size() - 1), 10u);
    // Columns 7 to 9 of the image stand for five bytes of the line: 1 + 1 + 3.
    EXPECT_EQ(cols.line_bytes(cols.image.substr(7, 3)), "\xe9t\xe2\x82\xac");
    // An ASCII line counts its bytes in either dialect.
    cols.set("plain", true);
    EXPECT_TRUE(cols.one_byte());
    EXPECT_EQ(cols.bytes(1, 3), "la");
}

TEST(CheckParts, KindsByName) {
    // Walks the values from 0 to KindCount - 1, so the kinds must stay contiguous. Two kinds
    // sharing a name would fail here, since one name can lead back to only one of them.
    for (int k = 0; k < KindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        EXPECT_EQ(kind_named(name_of(kind)), kind);
    }
    EXPECT_FALSE(kind_named("no-such-kind"));
}

TEST(CheckParts, ColumnsInUse) {
    std::vector<bool> used(12, false);
    for (int i : {1, 2, 3, 6, 7, 11}) used[static_cast<std::size_t>(i)] = true;
    // Each run of used columns becomes a half-open range: 1, 2, 3 give from 1 to 4. The run at 11
    // reaches the end of the vector and must still be closed, at 12.
    const auto c = columns_in_use(used);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].from, 1);
    EXPECT_EQ(c[0].to, 4);
    EXPECT_EQ(c[1].from, 6);
    EXPECT_EQ(c[2].to, 12);
}
