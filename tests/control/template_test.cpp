/*
 * Checks how a template line becomes a table of fields, and how a line that cannot be one is
 * refused. Accepted lines are parsed in the test itself and their tables compared as the short
 * text that describe builds. parse_template returns a value only for a refusal, so a false result
 * means the line was accepted. Refusals are checked twice: as returned values, and through the
 * separate template_probe program, whose output and exit status are compared. The last test covers
 * the message about repeated date letters, which needs both the line and its parsed table.
 */
#include "control/template.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

using namespace slatefix;
using testing_support::mask_addresses;
using testing_support::probe_path;
using testing_support::run_program;

namespace {

// "A1,4 D5,2(D5/2)": kind, start column, width; the parts present as letter start/width.
std::string describe(const LineTemplate& t) {
    std::string s;
    for (int f = 0; f < t.field_count; ++f) {
        const FieldSpec& field = t.fields[static_cast<std::size_t>(f)];
        if (!s.empty()) s += ' ';
        // The kind's own value is the letter printed, so the expected texts depend on the values
        // of FieldKind.
        s += static_cast<char>(field.kind) + std::to_string(field.start_column) + "," + std::to_string(field.width);
        std::string parts;
        for (std::size_t k = 0; k < 6; ++k) {
            const PartSpan& p = field.part_spans[k];
            // Columns count from 1, so a start and width of 0 mark a part the field does not have.
            // A span with only one of them 0 would still be printed and fail the comparison.
            if (p.start == 0 && p.width == 0) continue;
            if (!parts.empty()) parts += ' ';
            // The letters stand in the order of part_spans: year, month, day, hour, minute,
            // second. A change to that order has to be made here too.
            parts += "YMDHUS"[k] + std::to_string(p.start) + "/" + std::to_string(p.width);
        }
        if (!parts.empty()) s += "(" + parts + ")";
    }
    return s;
}

std::string repeat(std::string_view unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

// Program output is compared after mask_addresses, hence the X's in place of an address.
const std::string Stop = "\r\n\r\nSTOP in module SLATEFIX at address XXXX:XXXX\r\n";

} // namespace

TEST(Template, LinesGiveTheirFieldTables) {
    struct Case { std::string line, want; };
    // A change of case splits text and number fields, so "aaaAAA" is two fields, but date letters
    // of either case stay together, as in "yMdHuS". In "YYMMYY" the field is 6 columns wide
    // although the year keeps only its first run, columns 1-2.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"a", "A1,1"},
        {"   aaa  ", "A4,3"},
        {"aaaan", "A1,4 N5,1"},
        {"aaaannnn", "A1,4 N5,4"},
        {"aaaAAA", "A1,3 A4,3"},
        {"nnNN", "N1,2 N3,2"},
        {"aaaaaaaaaa nnnnnnnnn MMMDDDYY", "A1,10 N12,9 D22,8(Y28/2 M22/3 D25/3)"},
        {"YYMMDD", "D1,6(Y1/2 M3/2 D5/2)"},
        {"mmddyy hhuu", "D1,6(Y5/2 M1/2 D3/2) D8,4(H8/2 U10/2)"},
        {"DDMMYYYYHHUUSS", "D1,14(Y5/4 M3/2 D1/2 H9/2 U11/2 S13/2)"},
        {"YYMMYY", "D1,6(Y1/2 M3/2)"},
        {"DDaaaa", "D1,2(D1/2) A3,4"},
        {"aaaaDD", "A1,4 D5,2(D5/2)"},
        // A letter in the last column after a different one is a field of its own.
        {"aaA", "A1,2 A3,1"},
        {"aa n", "A1,2 N4,1"},
        {"yMdHuS", "D1,6(Y1/1 M2/1 D3/1 H4/1 U5/1 S6/1)"},
        {"nnDD", "N1,2 D3,2(D3/2)"},
    };
    // One table serves all the cases, so a parse that left old fields behind would show up in the
    // next case.
    LineTemplate t;
    for (const auto& c : cases) {
        EXPECT_FALSE(parse_template(c.line, t)) << '"' << c.line << '"';
        EXPECT_EQ(describe(t), c.want) << '"' << c.line << '"';
    }
}

TEST(Template, FiftyFieldsFit) {
    LineTemplate t;
    // Each letter differs from the one before it, so 25 pairs make 50 fields of one column, the
    // last an n in column 50.
    EXPECT_FALSE(parse_template(repeat("an", 25), t));
    // This has to stop the test on failure, as the lines below read the last entry.
    ASSERT_EQ(t.field_count, MaxFields);
    EXPECT_EQ(t.fields[49].kind, FieldKind::number);
    EXPECT_EQ(t.fields[49].start_column, 50);
    EXPECT_EQ(t.fields[49].width, 1);
}

TEST(Template, NothingCarriesOverFromAnEarlierLine) {
    LineTemplate t;
    parse_template("DDMMYYYYHHUUSS aaaa nnnn", t);
    parse_template("a", t);
    // describe prints the parts of a field of any kind, so date spans left in the first entry
    // would appear after "A1,1".
    EXPECT_EQ(describe(t), "A1,1");
    parse_template("DDMMYYYYHHUUSS", t);
    // This line sets the hour alone, so spans left from the longer date would show beside H1/2.
    parse_template("hh", t);
    EXPECT_EQ(describe(t), "D1,2(H1/2)");
}

TEST(Template, InvalidLetterOrTooManyFieldsStops) {
    struct Case { std::string line, out; };
    // The label "Line: " takes 6 characters, so 74 more make 80. This line has 75 and moves to the
    // next row, leaving the label alone on its own.
    const std::string long_line = repeat("a", 74) + "/";
    const std::string fifty_one = repeat("an", 25) + "a";
    const Case cases[] = {
        {"MM/DD/YY", "Invalid field specifier:    /\r\nLine: MM/DD/YY\r\n" + Stop},
        {"INPUT FILE          SALES.PRN",
         "Invalid field specifier:    I\r\nLine: INPUT FILE          SALES.PRN\r\n" + Stop},
        {"0", "Invalid field specifier:    0\r\nLine: 0\r\n" + Stop},
        {"aa *", "Invalid field specifier:    *\r\nLine: aa *\r\n" + Stop},
        // 74 characters still fit behind "Line: "; 75 go on a line of their own.
        {repeat("a", 73) + "/",
         "Invalid field specifier:    /\r\nLine: " + repeat("a", 73) + "/\r\n" + Stop},
        {long_line, "Invalid field specifier:    /\r\nLine: \r\n" + long_line + "\r\n" + Stop},
        {fifty_one, "Too many fields (at most 50)\r\nLine: " + fifty_one + "\r\n" + Stop},
    };
    for (const auto& c : cases) {
        testing_support::RunOptions o;
        o.args = {c.line};
        // A refusal ends the whole program, so each line goes to the probe as its single argument
        // and runs in a process of its own.
        const auto r = run_program(probe_path("template_probe"), o);
        EXPECT_EQ(mask_addresses(r.out), c.out) << c.line;
        EXPECT_EQ(r.status, 1) << c.line;
    }
}

TEST(Template, TabDigitOrStarAtAFieldStartStops) {
    struct Case { std::string_view line; char letter; int column; };
    // A tab does not separate fields as a blank does: "aa\tnn" is refused at column 3. Columns
    // count from 1 and include blanks, so the star of "nn *" is at 4.
    const Case cases[] = {{"aa\tnn", '\t', 3}, {"\t", '\t', 1}, {"9", '9', 1},
                          {"nn *", '*', 4},    {"aa.", '.', 3},   {"b", 'b', 1}};
    for (const auto& c : cases) {
        LineTemplate t;
        const auto refusal = parse_template(c.line, t);
        // The checks below look inside the refusal, so the test must stop here if there is none.
        ASSERT_TRUE(refusal) << c.line;
        EXPECT_EQ(refusal->problem, TemplateRefusal::Problem::invalid_letter) << c.line;
        EXPECT_EQ(refusal->letter, c.letter) << c.line;
        EXPECT_EQ(refusal->column, c.column) << c.line;
    }
    LineTemplate t;
    const auto too_many = parse_template(repeat("an", 25) + "a", t);
    ASSERT_TRUE(too_many);
    EXPECT_EQ(too_many->problem, TemplateRefusal::Problem::too_many_fields);
    // The 50 allowed fields fill columns 1 to 50, and the column reported is where the field too
    // many starts.
    EXPECT_EQ(too_many->column, 51);
}

TEST(Template, ValidLineEndsNormally) {
    testing_support::RunOptions o;
    o.args = {"aaaa nnnn MMDDYY"};
    const auto r = run_program(probe_path("template_probe"), o);
    // An accepted line prints nothing at all; the probe goes straight on to end_program.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

// Only the first run of a date part's letter in a field is read: the later runs are named
// (once, where the template is read), and a field without them gives nothing.
TEST(Template, SecondRunsOfAPartLetterAreNamed) {
    const struct {
        const char* line;
        // Counts from 0 as an index into the table, while the message counts from 1: field 1 here
        // is "date field 2" there.
        int field;
        std::string message;
        int column;
    } cases[] = {
        {"YYYYMMDDHHMMSS", 0,
         "date field 1 (columns 1-14): columns 11-12 are a second run of the month's letter M, which is not read: "
         "only the first run of a letter in a field is (minutes are U)",
         11},
        {"aaa YYMMDDyymmdd", 1,
         "date field 2 (columns 5-16): columns 11-12 are a second run of the year's letter Y, and columns 13-14 of "
         "the month's letter M, and columns 15-16 of the day's letter D, which are not read: only the first run of "
         "a letter in a field is",
         11},
        {"MDM", 0,
         "date field 1 (columns 1-3): column 3 is a second run of the month's letter M, which is not read: only the "
         "first run of a letter in a field is",
         3},
        {"YYYYMMDDHHUUSS", 0, "", 0},
        {"MMMDDDYY HHHUU", 1, "", 0},
        {"aaaa aaaa", 1, "", 0},
    };
    for (const auto& c : cases) {
        LineTemplate t;
        // Such a line is still accepted: a second run brings a message, not a refusal.
        ASSERT_FALSE(parse_template(c.line, t)) << c.line;
        EXPECT_EQ(unread_runs_message(c.line, t, c.field), c.message) << c.line;
        // The column is that of the first run not read, even when several are named, and 0 exactly
        // where the message is empty.
        EXPECT_EQ(first_unread_column(c.line, t.fields[static_cast<std::size_t>(c.field)]), c.column) << c.line;
    }
}
