// One line to its row and its echo, without a run around it: the bytes the file and the
// screen get, and the field an error names.
#include "convert/line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/errors.h"

using namespace slatefix;

namespace {

struct Converted {
    std::string row;
    std::vector<std::string> echo; // the items, when shown
    bool shown = false;
};

Converted convert(std::string_view tmpl_line, std::string_view line, bool echoed) {
    LineTemplate tmpl;
    EXPECT_FALSE(parse_template(tmpl_line, tmpl)) << tmpl_line;
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    convert_line(line, tmpl, echoed, row, echo, place);
    EXPECT_EQ(place.field, 0) << "no field is being converted after the line";
    Converted c{std::string(row.view()), {}, echo.shown};
    for (int i = 0; i < echo.count; ++i) c.echo.emplace_back(echo.item(i));
    return c;
}

const std::string Sales = "aaaaaaaaaa nnnnnnnnn MMMDDDYY";

} // namespace

TEST(ConvertLine, RowsAndEchoItems) {
    struct Case {
        std::string tmpl, line;
        std::string row;
        std::vector<std::string> echo; // the echo items of the line when it is echoed
    };
    const Case cases[] = {
        {Sales, "Smith, J.  $2,508.75 06/15/92", "\"Smith, J.\", 2508.75 , 33770 \r\n",
         {"\"Smith, J.\"", ",", "2508.75", ",", " 33770 "}},
        // Early end: nothing follows from field 3's column.
        {Sales, "Jones            n/a", "\"Jones\",\"\"\r\n", {"\"Jones\"", ",", "\"\""}},
        {Sales, "Green       1 250    12/31/99", "\"Green\", 1 , 36525 \r\n",
         {"\"Green\"", ",", "1 ", ",", " 36525 "}},
        {Sales, "White        $ 40", "\"White\",\"\"\r\n", {"\"White\"", ",", "\"\""}},
        {Sales, "Black       ,,,      02/29/92", "\"Black\", 0 , 33663 \r\n",
         {"\"Black\"", ",", "", ",", " 33663 "}},
        // The first field is always written, a blank field before a later text too.
        {"   aaa nnn", "x", "\"\"\r\n", {"\"\""}},
        {"aaa nnn aaa", "        z", "\"\",\"\",\"z\"\r\n", {"\"\"", ",", "\"\"", ",", "\"z\""}},
        // Quotes and commas inside a text field stay as they are.
        {"aaaaaaaaaa", "\"Eagle\", x", "\"\"Eagle\", x\"\r\n", {"\"\"Eagle\", x\""}},
        // A field of 300 columns, wider than any buffer on the way; a number is read from
        // its first 255 characters.
        {std::string(300, 'n'), std::string(299, '9') + "1", " 1D+255 \r\n",
         {std::string(299, '9') + "1"}},
        // No fields at all: an empty row for every non-blank line.
        {"", "anything", "\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        const Converted quiet = convert(c.tmpl, c.line, false);
        EXPECT_EQ(quiet.row, c.row);
        EXPECT_FALSE(quiet.shown);
        const Converted echoed = convert(c.tmpl, c.line, true);
        EXPECT_EQ(echoed.row, c.row) << "the echo changes nothing in the row";
        EXPECT_TRUE(echoed.shown);
        EXPECT_EQ(echoed.echo, c.echo);
    }
}

TEST(ConvertLine, BlankLineGivesAnEmptyRowAndAnEmptyScreenLine) {
    for (std::string_view line : {"", "    "}) {
        for (bool echoed : {false, true}) {
            const Converted c = convert(Sales, line, echoed);
            EXPECT_EQ(c.row, "\r\n");
            EXPECT_TRUE(c.shown) << "a blank line always gives a screen line";
            EXPECT_TRUE(c.echo.empty());
        }
    }
}

TEST(ConvertLine, AnErrorNamesItsFieldAndKeepsTheEchoBeforeIt) {
    LineTemplate tmpl;
    ASSERT_FALSE(parse_template(Sales, tmpl));
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    const std::string line = "Jones        12.5%  06/15/92";
    EXPECT_EQ(testing_support::error_of([&] { convert_line(line, tmpl, true, row, echo, place); }),
              number_of(Error::type_mismatch));
    EXPECT_EQ(place.field, 2);
    EXPECT_EQ(place.first_column, 12);
    EXPECT_EQ(place.last_column, 20);
    EXPECT_EQ(place.text, "12.5%");
    ASSERT_EQ(echo.count, 2);
    EXPECT_EQ(echo.item(0), "\"Jones\"");
    EXPECT_EQ(echo.item(1), ",");

    EXPECT_EQ(testing_support::error_of([&] { convert_line("x          1         14/01/92", tmpl, false, row, echo, place); }),
              number_of(Error::subscript_out_of_range));
    EXPECT_EQ(place.field, 3);
}
