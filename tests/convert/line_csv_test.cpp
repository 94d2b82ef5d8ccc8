// One line to its row and its echo in the csv dialect, without a run around it.
#include "convert/line.h"

#include <gtest/gtest.h>

#include <bit>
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

Converted convert(std::string_view tmpl_line, std::string_view line, bool echoed, DateForm dates = DateForm::iso) {
    LineTemplate tmpl;
    EXPECT_FALSE(parse_template(tmpl_line, tmpl)) << tmpl_line;
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    convert_line(line, tmpl, echoed, row, echo, place, Dialect{true, dates});
    EXPECT_EQ(place.field, 0) << "no field is being converted after the line";
    Converted c{std::string(row.view()), {}, echo.shown};
    for (int i = 0; i < echo.count; ++i) c.echo.emplace_back(echo.item(i));
    return c;
}

const std::string Sales = "aaaaaaaaaa nnnnnnnnn MMMDDDYY";

// The items of a row as the echo has them: each field, and a "," between fields.
std::vector<std::string> items_of(const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.emplace_back(",");
        out.push_back(fields[i]);
    }
    return out;
}

} // namespace

TEST(ConvertLineCsv, RowsTable) {
    struct Case {
        std::string tmpl, line;
        std::vector<std::string> fields; // the row is these joined by "," and CR LF
    };
    const Case cases[] = {
        // The worked example of the classic rows, in the csv dialect.
        {Sales, "Smith, J.  $2,508.75 06/15/92", {"\"Smith, J.\"", "2508.75", "1992-06-15"}},
        {Sales, "Jones            n/a", {"\"Jones\"", "", ""}},
        {Sales, "Brown, A.      -12.5 01/03/91", {"\"Brown, A.\"", "-12.5", "1991-01-03"}},
        {Sales, "Green       1 250    12/31/99", {"\"Green\"", "1", "1999-12-31"}},
        {Sales, "White        $ 40", {"\"White\"", "40", ""}},
        {Sales, "Black       ,,,      02/29/92", {"\"Black\"", "", "1992-02-29"}},
        // Every field, also where the line ends before it.
        {Sales, "x", {"\"x\"", "", ""}},
        {"   aaa nnn", "x", {"\"\"", ""}},
        // A row of one empty field is "", not an empty line, which readers take for no row.
        {"nnnnnn", "n/a", {"\"\""}},
        {"MMMDDDYY", "00/00/00", {"\"\""}},
        {"  aaa", "x", {"\"\""}},
        // Quotes doubled; commas and quotes stay inside the quotes.
        {"aaaaaaaaaa", "\"Eagle\", x", {"\"\"\"Eagle\"\", x\""}},
        {"aaaaa", "\"\"\"\"\"", {"\"\"\"\"\"\"\"\"\"\"\"\""}},
        {"aaaaaaaaaaaaaaaaaaaa", "\"Eagle\" Supply", {"\"\"\"Eagle\"\" Supply\""}},
        // Numbers in their shortest text, with the marks of report amounts.
        {"nnnnnnnnnn nnnnnnn nnnnnnn", "   150.00-     5CR (37.90)", {"-150", "-5", "-37.9"}},
        {"nnnnnnnnnn nnnnnnn", "     12.5%  0.07", {"12.5", "0.07"}},
        {"nnnnnnnnnnnnnnnnnnnnnnnnn", "7.000000000000001D-02", {"7.000000000000001"}},
        {"nnnnnnnnnnnnnnnnnnnnnnnnn", "1E16", {"1e+16"}},
        // Dates: ISO text, empty when blank or zeros.
        {"YYYYMMDDHHUU", "199206150730", {"1992-06-15 07:30"}},
        {"aaa MMMDDDYY", "abc 00/00/00", {"\"abc\"", ""}},
        // A tab is no blank: the line gives a row.
        {"aaa", "\t", {"\"\t\""}},
        // UTF-8 names take one column a character: the fields after them stay in place.
        {"aaaaaaaaaa nnnnnnnnn MMMDDDYY", "M\xC3\xBCller     $2,508.75 06/15/92",
         {"\"M\xC3\xBCller\"", "2508.75", "1992-06-15"}},
        {"aaaaa aaa", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC xyz",
         {"\"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\"", "\"xyz\""}},
        // A byte that is not UTF-8 is a column of its own, written as it is.
        {"aaaaa aaa", "Ren\xE9  abc", {"\"Ren\xE9\"", "\"abc\""}},
        // A date after a UTF-8 name: its parts are counted in characters too.
        {"aaaa MMMDDDYY", "\xC3\xA9t\xC3\xA9  06/15/92", {"\"\xC3\xA9t\xC3\xA9\"", "1992-06-15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        std::string row;
        for (std::size_t i = 0; i < c.fields.size(); ++i) row += (i > 0 ? "," : "") + c.fields[i];
        row += "\r\n";
        const Converted quiet = convert(c.tmpl, c.line, false);
        EXPECT_EQ(quiet.row, row);
        EXPECT_FALSE(quiet.shown);
        const Converted echoed = convert(c.tmpl, c.line, true);
        EXPECT_EQ(echoed.row, row) << "the echo changes nothing in the row";
        EXPECT_TRUE(echoed.shown);
        EXPECT_EQ(echoed.echo, items_of(c.fields)) << "the echo shows the items as written";
    }
}

TEST(ConvertLineCsv, SerialDates) {
    EXPECT_EQ(convert(Sales, "Smith, J.  $2,508.75 06/15/92", false, DateForm::serial).row,
              "\"Smith, J.\",2508.75,33770\r\n");
    EXPECT_EQ(convert("YYYYMMDDHH", "1992061518", false, DateForm::serial).row, "33770.75\r\n");
    EXPECT_EQ(convert(Sales, "Jones      5", false, DateForm::serial).row, "\"Jones\",5,\r\n");
}

TEST(ConvertLineCsv, NoRowForABlankLineOrATemplateWithoutFields) {
    for (bool echoed : {false, true}) {
        for (std::string_view line : {"", "    "}) {
            const Converted c = convert(Sales, line, echoed);
            EXPECT_EQ(c.row, "");
            EXPECT_FALSE(c.shown) << "nothing on the screen either";
        }
        const Converted c = convert("", "a page header", echoed);
        EXPECT_EQ(c.row, "");
        EXPECT_FALSE(c.shown);
    }
}

TEST(ConvertLineCsv, TheLongestRowFits) {
    // A line of quotes in one text field: every byte doubled.
    const std::string quotes(MaxStringLength, '"');
    const Converted c = convert(std::string(MaxStringLength, 'a'), quotes, true);
    EXPECT_EQ(c.row, "\"" + std::string(2 * MaxStringLength, '"') + "\"\r\n");
    ASSERT_EQ(c.echo.size(), 1u);
    EXPECT_EQ(c.echo[0].size(), 2 * MaxStringLength + 2);

    // Fifty one-column fields of the longest items, and the rest of the line in the last.
    std::string tmpl, line;
    for (int i = 0; i < MaxFields - 1; ++i) {
        tmpl += "n ";
        line += "1 ";
    }
    line[0] = '5';
    tmpl += std::string(MaxStringLength - tmpl.size(), 'a');
    line += std::string(MaxStringLength - line.size(), '"');
    const Converted wide = convert(tmpl, line, true);
    EXPECT_EQ(wide.row.size(), 2 + 2 * (MaxFields - 1) + 2 * (MaxStringLength - 2 * (MaxFields - 1)) + 2);
}

TEST(ConvertLineCsv, AnInvalidDateNamesItsFieldAndKeepsTheEchoBeforeIt) {
    LineTemplate tmpl;
    ASSERT_FALSE(parse_template(Sales, tmpl));
    static RowBuffer row;
    static EchoRow echo;
    FieldPlace place;
    const std::pair<const char*, const char*> cases[] = {
        {"Jones           12.5 02/30/92", "not a valid date (a day its month does not have)"},
        {"Jones           12.5 13/01/92", "not a valid date (a month not from 1 to 12)"},
        {"Jones           12.5 06/15/  ", "not a valid date (the year's columns hold no digit)"},
        {"Jones           12.5 06/  /92", "not a valid date (the day's columns hold no digit)"},
        {"Jones           12.5   /15/92", "not a valid date (the month's columns hold no digit)"},
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        ProgramEnd end;
        try {
            convert_line(line, tmpl, true, row, echo, place, Dialect{true, DateForm::iso});
            ADD_FAILURE() << "the run goes on";
        } catch (const ProgramEnd& e) {
            end = e;
        }
        EXPECT_EQ(end.kind, EndKind::error);
        EXPECT_EQ(end.error_number, number_of(Error::type_mismatch));
        EXPECT_EQ(end.reason, reason);
        EXPECT_EQ(place.field, 3);
        EXPECT_EQ(place.first_column, 22);
        EXPECT_EQ(place.last_column, 29);
        ASSERT_EQ(echo.count, 4);
        EXPECT_EQ(echo.item(0), "\"Jones\"");
        EXPECT_EQ(echo.item(2), "12.5");
        EXPECT_EQ(echo.item(3), ",");
    }
    // A number too large still ends the run with "Overflow", as in the classic rows.
    EXPECT_EQ(testing_support::error_of([&] {
                  convert_line("Jones        2E308  06/15/92", tmpl, false, row, echo, place, Dialect{true, DateForm::iso});
              }),
              number_of(Error::overflow));
    EXPECT_EQ(place.field, 2);
}

// A date and time field whose time columns hold no digit is written as midnight, which the
// line's losses tell with its first field and that field's text, on ASCII and UTF-8 lines
// alike; a time of some digits, or of zeros, is none.
TEST(ConvertLineCsv, ADateWithoutItsTimeIsALoss) {
    const struct {
        std::string tmpl, line;
        std::string row;
        bool lost;
        int field;
        std::string text;
        int fields;
    } cases[] = {
        {"aaaaa MMMDDDYYYHHHUU", "Smith 06/15/92      ", "\"Smith\",1992-06-15 00:00\r\n", true, 2, "06/15/92", 1},
        {"aaaaa MMMDDDYYYHHHUU", "M\xc3\xbclle 06/15/92", "\"M\xc3\xbclle\",1992-06-15 00:00\r\n", true, 2, "06/15/92", 1},
        {"YYYYMMDDHHUU YYYYMMDDHHUU", "19920615     19920616", "1992-06-15 00:00,1992-06-16 00:00\r\n", true, 1,
         "19920615", 2},
        {"aaaaa MMMDDDYYYHHHUU", "Smith 06/15/92 07:  ", "\"Smith\",1992-06-15 07:00\r\n", false, 0, "", 0},
        {"aaaaa MMMDDDYYYHHHUU", "Smith 06/15/92 00:00", "\"Smith\",1992-06-15 00:00\r\n", false, 0, "", 0},
        {"aaaaa MMMDDDYY HHHUU", "Smith 06/15/92", "\"Smith\",1992-06-15,\r\n", false, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LineTemplate tmpl;
        ASSERT_FALSE(parse_template(c.tmpl, tmpl));
        static RowBuffer row;
        static EchoRow echo;
        FieldPlace place;
        LineLosses losses;
        convert_line(c.line, tmpl, false, row, echo, place, Dialect{true, DateForm::iso}, &losses);
        EXPECT_EQ(row.view(), c.row);
        const auto k = static_cast<std::size_t>(std::countr_zero(unsigned{LineLosses::no_time}));
        EXPECT_EQ((losses.kinds & LineLosses::no_time) != 0, c.lost);
        if (!c.lost) continue;
        EXPECT_EQ(losses.field[k], c.field);
        EXPECT_EQ(losses.text[k], c.text);
        EXPECT_EQ(losses.fields[k], c.fields);
    }
}
