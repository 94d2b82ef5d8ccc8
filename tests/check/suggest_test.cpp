// Suggested templates on three reports of different layouts, and the fragment's preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_run.h"

using namespace check_test;

namespace {

// The control-file fragment at the top of a suggestion: its first four lines, CR LF ended.
const std::string Closing = "* a control file's last line is never read: end it with a line like this one\r\n";

// The manual page's recipe: sed '/^\* a control file.s last line/q', the lines up to the
// closing comment.
std::string fragment_of(const std::string& out) {
    const auto at = out.find(Closing);
    return at == std::string::npos ? out : out.substr(0, at + Closing.size());
}

} // namespace

TEST(CheckSuggest, AListingWithDollarAmountsAndDates) {
    testing_support::TempDir dir;
    dir.write("S.PRN", dos({"ACME HARDWARE - SALES", "", "Baker, Tom       104501   $1,250.00 03/02/92",
                            "Chen & Sons      104502     $312.40 03/02/92", "Delgado, Maria   104503   $8,005.75 03/05/92",
                            "Fischer GmbH     104505      -45.10 03/11/92", "", "TOTAL"}));
    const auto r = run_check(dir, {"--suggest", "--lines=2", "S.PRN", "3-6"});
    EXPECT_EQ(r.out,
              "* suggested by slatefix-check for S.PRN, lines 3-6\r\n"
              "* report lines 1-2 give an empty row each: the empty line below is a template without fields\r\n"
              "2\r\n\r\n"
              "4\r\n"
              "aaaaaaaaaaaaaa   nnnnnn   nnnnnnnnn MMMDDDYY\r\n" +
                  Closing +
                  "\n"
                  "block 2: (suggested) lines 5-6, count 4: report lines 3-6\n"
                  "  field 1  text    columns 1-14\n"
                  "  field 2  number  columns 18-23\n"
                  "  field 3  number  columns 27-35\n"
                  "  field 4  date    columns 37-44: month 37-39, day 40-42, year 43-44\n"
                  "tmpl | aaaaaaaaaaaaaa   nnnnnn   nnnnnnnnn MMMDDDYY\n"
                  "   3 | Baker, Tom       104501   $1,250.00 03/02/92\n"
                  "     | [1...........]   [2...]   [3......] [4.....]\n"
                  " row | \"Baker, Tom\", 104501 , 1250 , 33665 \\r\\n\n"
                  "   4 | Chen & Sons      104502     $312.40 03/02/92\n"
                  "     | [1...........]   [2...]   [3......] [4.....]\n"
                  " row | \"Chen & Sons\", 104502 , 312.4 , 33665 \\r\\n\n"
                  "     | ... 2 more lines, to line 6\n"
                  "S.PRN:3:37: warning: date field 4 (columns 37-44) takes the year '92' in '03/02/92' as 1992: years "
                  "below 100 are read as 19xx [two-digit-year]\n"
                  "S.PRN:4:37: warning: date field 4 (columns 37-44) takes the year '92' in '03/02/92' as 1992: years "
                  "below 100 are read as 19xx [two-digit-year]\n"
                  "S.PRN:5:37: warning: date field 4 (columns 37-44) takes the year '92' in '03/05/92' as 1992: years "
                  "below 100 are read as 19xx [two-digit-year]\n"
                  "S.PRN:6: note: 1 more line of block 2 like these [two-digit-year]\n"
                  "\n"
                  "(suggested) over S.PRN: 0 errors, 4 warnings\n");
    EXPECT_EQ(r.status, 1);
}

TEST(CheckSuggest, ADateTimeLayout) {
    testing_support::TempDir dir;
    dir.write("T.PRN", dos({"2024-03-01 08:15:00  ALPHA    17", "2024-03-01 09:30:12  BETA    205",
                            "2024-03-02 17:45:59  GAMMA     3"}));
    const auto r = run_check(dir, {"--suggest", "T.PRN"});
    EXPECT_EQ(fragment_of(r.out), "* suggested by slatefix-check for T.PRN, lines 1-3\r\n3\r\n"
                                  "YYYYYMMMDDDHHHUUUSS  aaaaa   nnn\r\n" + Closing);
    EXPECT_TRUE(has_line(r.out, " row |  45352.34375 ,\"ALPHA\", 17 \\r\\n")) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;

    // Day first where a first part is above 12; times alone; eight-digit dates.
    dir.write("U.PRN", dos({"25/12/99  18:30  19991225", "01/02/00  07:05  20000102"}));
    const auto u = run_check(dir, {"--suggest", "U.PRN"});
    EXPECT_EQ(fragment_of(u.out), "* suggested by slatefix-check for U.PRN, lines 1-2\r\n2\r\n"
                                  "DDDMMMYY  HHHUU  YYYYMMDD\r\n" + Closing);
}

TEST(CheckSuggest, TextColumnsOnly) {
    testing_support::TempDir dir;
    dir.write("X.PRN", dos({"RED     LARGE   NORTH", "BLUE    SMALL   SOUTH", "GREEN   MEDIUM  EAST"}));
    const auto r = run_check(dir, {"--suggest", "X.PRN", "1-"});
    EXPECT_EQ(fragment_of(r.out), "* suggested by slatefix-check for X.PRN, lines 1-3\r\n3\r\n"
                                  "aaaaa   aaaaaa  aaaaa\r\n" + Closing);
    EXPECT_TRUE(has_line(r.out, " row | \"RED\",\"LARGE\",\"NORTH\"\\r\\n")) << r.out;
    EXPECT_EQ(r.status, 0);
}

// A suggestion pasted into a control file converts the lines as its preview shows.
TEST(CheckSuggest, TheFragmentIsAWorkingControlFile) {
    struct FragmentCase {
        std::string name;
        std::vector<std::string> options;
        std::string report;
        std::string tmpl; // the template line suggested
        std::string csv; // slatefix's output with the fragment
    };
    const FragmentCase cases[] = {
        {"a date and time", {}, dos({"2024-03-01 08:15:00  ALPHA    17", "2024-03-02 17:45:59  GAMMA     3"}),
         "YYYYYMMMDDDHHHUUUSS  aaaaa    nn", " 45352.34375 ,\"ALPHA\", 17 \r\n 45353.74026620371 ,\"GAMMA\", 3 \r\n"},
        // A date and a time one blank apart, the time on a line of its own too: two fields, as
        // one field would read the time alone as a date (and end a --csv run).
        {"a time without its date", {"--csv"}, dos({"A  01/15/93 14:30", "B           09:05", "C  02/01/93 10:00"}),
         "a  MMMDDDYY HHHUU", "\"A\",1993-01-15,14:30\r\n\"B\",,09:05\r\n\"C\",1993-02-01,10:00\r\n"},
        {"a time without its date, classic rows", {},
         dos({"A  01/15/93 14:30", "B           09:05", "C  02/01/93 10:00"}), "a  MMMDDDYY HHHUU",
         "\"A\", 33984 , .6041666666666666 \r\n\"B\", 0 , .3784722222222222 \r\n\"C\", 34001 , "
         ".4166666666666667 \r\n"},
        // A credit sign one blank after the amount, which --csv reads: one number field.
        {"a sign after the amount", {"--csv"}, dos({"Smith  1,234.56 CR", "Jones     12.00", "Green      5.00 -"}),
         "aaaaa  nnnnnnnnnnn", "\"Smith\",-1234.56\r\n\"Jones\",12\r\n\"Green\",-5\r\n"},
        // A date without its time is that day at midnight: one field still.
        {"a date without its time", {"--csv"}, dos({"A  01/15/93 14:30", "B  01/16/93", "C  02/01/93 10:00"}),
         "a  MMMDDDYYYHHHUU", "\"A\",1993-01-15 14:30\r\n\"B\",1993-01-16 00:00\r\n\"C\",1993-02-01 10:00\r\n"},
    };
    for (const FragmentCase& c : cases) {
        testing_support::TempDir dir;
        dir.write("T.PRN", c.report);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--suggest", "T.PRN"});
        const auto r = run_check(dir, args);
        const std::string fragment = fragment_of(r.out);
        EXPECT_EQ(fragment, "* suggested by slatefix-check for T.PRN, lines 1-" +
                                std::to_string(lines_of(c.report).size()) + "\r\n" +
                                std::to_string(lines_of(c.report).size()) + "\r\n" + c.tmpl + "\r\n" + Closing)
            << c.name;
        dir.write("T.CTL", fragment);
        testing_support::RunOptions o;
        o.args = c.options;
        o.args.insert(o.args.end(), {"T.CTL", "T.PRN", "T.CSV"});
        o.cwd = dir.path;
        const auto run = testing_support::run_program(testing_support::slatefix_path(), o);
        EXPECT_EQ(run.status, 0) << c.name << ":\n" << run.out << run.err;
        EXPECT_EQ(dir.read("T.CSV"), c.csv) << c.name;
        args = c.options;
        args.insert(args.end(), {"T.CTL", "T.PRN"});
        EXPECT_LE(run_check(dir, args).status, 1) << c.name; // warnings at most (two-digit years)
    }
}

// More columns than a template's 50 fields: the 50th takes the rest, and the fragment says so
// after its closing line, so that the recipe of the manual page (its lines up to the closing
// comment saved as a control file) still converts.
TEST(CheckSuggest, FieldsPastTheFiftiethAreOneTextAndSaidSo) {
    std::string line;
    for (int i = 0; i < 55; ++i) line += std::string(i > 0 ? "  " : "") + static_cast<char>('A' + i % 26);
    testing_support::TempDir dir;
    dir.write("T.PRN", dos({line, line}));
    const auto r = run_check(dir, {"--suggest", "T.PRN"});
    const std::string fragment = fragment_of(r.out);
    EXPECT_EQ(fragment.substr(0, fragment.find('\n') + 1), "* suggested by slatefix-check for T.PRN, lines 1-2\r\n");
    EXPECT_EQ(fragment.substr(fragment.size() - Closing.size()), Closing) << fragment;
    EXPECT_EQ(r.out.substr(fragment.size(), r.out.find('\n', fragment.size()) + 1 - fragment.size()),
              "* a template holds at most 50 fields: the 50th takes the columns of the ones after it, as one "
              "text\r\n");
    dir.write("T.CTL", fragment);
    testing_support::RunOptions o;
    o.args = {"T.CTL", "T.PRN", "T.CSV"};
    o.cwd = dir.path;
    const auto run = testing_support::run_program(testing_support::slatefix_path(), o);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::string row;
    for (int i = 0; i < 49; ++i) row += "\"" + std::string(1, static_cast<char>('A' + i % 26)) + "\",";
    row += "\"X  Y  Z  A  B  C\"\r\n";
    EXPECT_EQ(dir.read("T.CSV"), row + row);
    EXPECT_NE(run.out.find("Done creating"), std::string::npos) << run.out;
}

// With --csv the columns are UTF-8 characters and amounts carry their report marks: the
// suggestion is made for that dialect, its preview in it, and it converts as shown.
TEST(CheckSuggest, ForTheCsvDialect) {
    testing_support::TempDir dir;
    // Ten, five and six characters of text; in bytes eleven, five and eight.
    dir.write("U.PRN", "M\xc3\xbcller, J.      150.00-  06/15/05\n"
                       "Jones           (12.50)  01/03/00\r"
                       "\xc3\x86r\xc3\xb8 AS              5CR  12/31/99\r\n");
    const auto r = run_check(dir, {"--csv", "--suggest", "U.PRN"});
    EXPECT_EQ(fragment_of(r.out), "* suggested by slatefix-check for U.PRN, lines 1-3\r\n3\r\n"
                                  "aaaaaaaaaa      nnnnnnn  MMMDDDYY\r\n" + Closing);
    EXPECT_TRUE(has_line(r.out, " row | \"M\\xc3\\xbcller, J.\",-150,2005-06-15\\r\\n")) << r.out;
    EXPECT_TRUE(has_line(r.out, " row | \"Jones\",-12.5,2000-01-03\\r\\n")) << r.out;
    EXPECT_TRUE(has_line(r.out, " row | \"\\xc3\\x86r\\xc3\\xb8 AS\",-5,1999-12-31\\r\\n")) << r.out;
    EXPECT_EQ(r.status, 1) << r.out; // the two-digit years
    dir.write("U.CTL", fragment_of(r.out));
    testing_support::RunOptions o;
    o.args = {"--csv", "U.CTL", "U.PRN", "U.CSV"};
    o.cwd = dir.path;
    const auto run = testing_support::run_program(testing_support::slatefix_path(), o);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(dir.read("U.CSV"), "\"M\xc3\xbcller, J.\",-150,2005-06-15\r\n\"Jones\",-12.5,2000-01-03\r\n"
                                 "\"\xc3\x86r\xc3\xb8 AS\",-5,1999-12-31\r\n");
}

// Numbers that a number field would change: leading zeros are kept as text; amounts with a
// trailing sign stay numbers, and the fragment says which dialect reads their sign.
TEST(CheckSuggest, NumbersThatWouldChange) {
    testing_support::TempDir dir;
    dir.write("P.PRN", dos({"001000  Abbott, Jane   $2,385.30", "001001  Baxter, Carl  $1,204.55-",
                            "001002  Cruz, Maria      (37.90)"}));
    const auto r = run_check(dir, {"--suggest", "P.PRN"});
    EXPECT_EQ(fragment_of(r.out), "* suggested by slatefix-check for P.PRN, lines 1-3\r\n3\r\n"
                                  "aaaaaa  aaaaaaaaaaaa  nnnnnnnnnn\r\n" + Closing);
    EXPECT_TRUE(has_line(r.out, "* columns 1-6 hold numbers with leading zeros: taken as text, so that the zeros "
                                "are kept\r")) << r.out;
    EXPECT_TRUE(has_line(r.out, "* columns 23-32 hold amounts with a trailing sign, CR or parentheses: only "
                                "slatefix --csv reads their sign\r")) << r.out;
    EXPECT_TRUE(has_line(r.out, " row | \"001000\",\"Abbott, Jane\", 2385.3 \\r\\n")) << r.out;
    EXPECT_NE(r.out.find("[number-cut]"), std::string::npos) << "the preview shows the sign that is cut";

    // With --csv the same amounts are read whole: no remark about them.
    const auto csv = run_check(dir, {"--csv", "--suggest", "P.PRN"});
    EXPECT_EQ(csv.out.find("trailing sign"), std::string::npos) << csv.out;
    EXPECT_TRUE(has_line(csv.out, " row | \"001001\",\"Baxter, Carl\",-1204.55\\r\\n")) << csv.out;

    // Such a number one blank before a name is a field of its own, not a word of the name.
    dir.write("E.PRN", dos({"0001 Abbott, Jane  12.50", "0002 Baxter, Carl   7.25", "0003 Cruz, Maria    9.00"}));
    const auto e = run_check(dir, {"--suggest", "E.PRN"});
    EXPECT_EQ(fragment_of(e.out), "* suggested by slatefix-check for E.PRN, lines 1-3\r\n3\r\n"
                                  "aaaa aaaaaaaaaaaa  nnnnn\r\n" + Closing);
    EXPECT_TRUE(has_line(e.out, " row | \"0001\",\"Abbott, Jane\", 12.5 \\r\\n")) << e.out;

    // With a comma or "$" beside them, which the cleaning drops, the zeros are there all the same.
    dir.write("Z.PRN", dos({"A 02, x", "B 07, x", "C 15, x"}));
    const auto z = run_check(dir, {"--suggest", "Z.PRN"});
    EXPECT_EQ(fragment_of(z.out), "* suggested by slatefix-check for Z.PRN, lines 1-3\r\n3\r\na aaa a\r\n" + Closing);
    dir.write("D.PRN", dos({"A $012", "B $007", "C $101"}));
    const auto d = run_check(dir, {"--suggest", "D.PRN"});
    EXPECT_EQ(fragment_of(d.out), "* suggested by slatefix-check for D.PRN, lines 1-3\r\n3\r\na aaaa\r\n" + Closing);
}

// Codes that read as numbers a number field would change: a letter among digits read as an
// exponent (44E1 as 440, 12E3 as 12000; without --csv 12D3 too), and IDs of 16 digits or more, which a number may round.
// Each is text, and a comment after the closing line says why.
TEST(CheckSuggest, CodesANumberWouldChangeAreText) {
    const struct {
        const char* name;
        std::string report;
        std::string tmpl;
        std::string remark;
        std::string row; // of the first line
        bool classic_only = false; // --csv reads no D exponent: such a code is no number there
    } cases[] = {
        {"part codes with a letter", dos({"P  4410  BOLT", "P  4411  NUT", "P  44E1  SCREW", "P  12E3  WASHER"}),
         "a  aaaa  aaaaaa",
         "* columns 4-7 hold codes such as '44E1', digits with a letter among them: taken as text, as a number "
         "field reads the letter as an exponent\r\n",
         " row | \"P\",\"4410\",\"BOLT\"\\r\\n"},
        {"IDs of 16 digits", dos({"1234567890123457  A   5", "9007199254740993  B  12"}), "aaaaaaaaaaaaaaaa  a  nn",
         "* columns 1-16 hold numbers of 16 digits or more (IDs): taken as text, as a number field may round "
         "them\r\n",
         " row | \"1234567890123457\",\"A\", 5 \\r\\n"},
        {"part codes with a D", dos({"P  4410  BOLT", "P  12D3  WASHER"}), "a  aaaa  aaaaaa",
         "* columns 4-7 hold codes such as '12D3', digits with a letter among them: taken as text, as a number "
         "field reads the letter as an exponent\r\n",
         " row | \"P\",\"4410\",\"BOLT\"\\r\\n", true},
        // Sizes such as 36D, which the classic reading takes as 36 with an exponent of no digit,
        // and 50# as 50 with a type mark; --csv reads no number in them: text there too.
        {"sizes with a letter after the digits", dos({"Boot  10E  2", "Boot  9D   1", "Bra   36D  4"}), "aaaa  aaa  n",
         "* columns 7-9 hold codes such as '10E', digits with a letter after them: taken as text, as a number "
         "field reads the letter as an exponent and drops it ('10E' is 10)\r\n",
         " row | \"Boot\",\"10E\", 2 \\r\\n", true},
        {"codes with a mark after the digits", dos({"Bag  50#  3", "Box  12#  1"}), "aaa  aaa  n",
         "* columns 6-8 hold codes such as '50#', digits with a mark after them: taken as text, as a number field "
         "reads the mark as a number's type and drops it ('50#' is 50)\r\n",
         " row | \"Bag\",\"50#\", 3 \\r\\n", true},
        // Numbers in exponent form, one with a point among them: numbers, not codes.
        {"numbers in exponent form", dos({"1.5E3  A", "2.0E3  B", "3E1    C"}), "nnnnn  a", "",
         " row |  1500 ,\"A\"\\r\\n"},
        // Fifteen digits a number holds: still a number.
        {"numbers of 15 digits", dos({"123456789012345  A", "900719925474099  B"}), "nnnnnnnnnnnnnnn  a", "",
         " row |  123456789012345 ,\"A\"\\r\\n"},
    };
    for (const auto& c : cases) {
        for (const char* dialect : {"", "--csv"}) {
            if (c.classic_only && *dialect != 0) continue;
            testing_support::TempDir dir;
            dir.write("T.PRN", c.report);
            std::vector<std::string> args = {"--suggest", "T.PRN"};
            if (*dialect != 0) args.insert(args.begin(), dialect);
            const auto r = run_check(dir, args);
            const std::string fragment = fragment_of(r.out);
            const std::string n = std::to_string(lines_of(c.report).size());
            EXPECT_EQ(fragment, "* suggested by slatefix-check for T.PRN, lines 1-" + n + "\r\n" + n + "\r\n" + c.tmpl +
                                    "\r\n" + Closing)
                << c.name << dialect;
            EXPECT_EQ(r.out.substr(fragment.size(), c.remark.size()), c.remark) << c.name << dialect;
            if (c.remark.empty()) {
                EXPECT_EQ(r.out.substr(fragment.size(), 1), "\n") << c.name << dialect;
            }
            if (*dialect == 0) {
                EXPECT_TRUE(has_line(r.out, c.row)) << c.name << "\n" << r.out;
            }
            EXPECT_EQ(r.status, 0) << c.name << dialect << "\n" << r.out;
        }
    }
}

// What the report holds as a file is told as the check of the fragment saved as a control file
// tells it, with its status: a Ctrl-Z before the end of the data, a byte order mark, a CR alone.
TEST(CheckSuggest, TellsWhatTheReportHoldsAsAFile) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string report;
        std::string finding; // the last finding, before the total
        int status;
    } cases[] = {
        {"a Ctrl-Z", {}, "A100  12.50\r\nA101   3.00\r\n\x1a" "A102   4.00\r\n",
         "T.PRN:2: warning: a Ctrl-Z (byte 27 of the file) ends the data after line 2: the 13 bytes after it are "
         "never read [ctrl-z]",
         1},
        {"a byte order mark", {}, "\xEF\xBB\xBF" "A100  12.50\r\nA101   3.00\r\n",
         "T.PRN:1:1: warning: the file begins with a UTF-8 byte order mark (bytes EF BB BF), read as three characters "
         "of its first line, which move its columns; save it without the mark (sed '1s/^\\xEF\\xBB\\xBF//' old > "
         "new) or run with --csv, which passes over it [byte-order-mark]",
         1},
        {"a byte order mark with --csv", {"--csv"}, "\xEF\xBB\xBF" "A100  12.50\r\nA101   3.00\r\n", "", 0},
        {"a CR alone", {}, "A100  12.50\r\nA101   3.00\r____\r\nA102   4.00\r\n",
         "T.PRN:2: warning: the line ends in a CR without an LF: a printer's overprint (what follows the CR is printed "
         "over the line), which is read as a line of its own, so every line after it counts one more against the "
         "blocks' counts; to keep what is printed first, sed 's/\\r.*\\r$/\\r/; s/\\r.*[^\\r]$//' old > new "
         "[cr-alone]",
         1},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        dir.write("T.PRN", c.report);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--suggest", "T.PRN"});
        const auto r = run_check(dir, args);
        const std::vector<std::string> lines = lines_of(r.out);
        ASSERT_GE(lines.size(), 3u) << c.name;
        if (!c.finding.empty()) {
            EXPECT_EQ(lines[lines.size() - 3], c.finding) << c.name << "\n" << r.out;
        }
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out;
        // The same fragment checked as a control file finds the same, with the same status.
        dir.write("T.CTL", fragment_of(r.out));
        args = c.options;
        args.insert(args.end(), {"--all", "T.CTL", "T.PRN"});
        const auto check = run_check(dir, args);
        EXPECT_EQ(check.status, r.status) << c.name << "\n" << check.out;
        if (!c.finding.empty()) {
            EXPECT_TRUE(has_line(check.out, c.finding)) << c.name << "\n" << check.out;
        }
    }
    // A Ctrl-Z after the range cuts none of its lines.
    testing_support::TempDir dir;
    dir.write("T.PRN", "A100  12.50\r\nA101   3.00\r\nA102   4.00\r\n\x1a" "A103   1.00\r\n");
    EXPECT_EQ(run_check(dir, {"--suggest", "T.PRN", "1-2"}).status, 0);
}

// A range after the first line: the lines before it are passed over by a block of their own,
// so that the fragment converts the lines it was made for.
TEST(CheckSuggest, ARangeAfterTheFirstLineWorksAsItIs) {
    testing_support::TempDir dir;
    dir.write("R.PRN", dos({"TITLE 06/30/93", "", "A    12", "B     7"}));
    const auto r = run_check(dir, {"--suggest", "R.PRN", "3-4"});
    const std::string fragment = "* suggested by slatefix-check for R.PRN, lines 3-4\r\n"
                                 "* report lines 1-2 give an empty row each: the empty line below is a template without fields\r\n"
                                 "2\r\n\r\n2\r\na    nn\r\n" + Closing;
    ASSERT_EQ(r.out.substr(0, fragment.size()), fragment);
    // The preview numbers the block as the fragment saved as a control file has it.
    EXPECT_TRUE(has_line(r.out, "block 2: (suggested) lines 5-6, count 2: report lines 3-4")) << r.out;
    dir.write("R.CTL", fragment);
    testing_support::RunOptions o;
    o.args = {"R.CTL", "R.PRN", "R.CSV"};
    o.cwd = dir.path;
    EXPECT_EQ(testing_support::run_program(testing_support::slatefix_path(), o).status, 0);
    EXPECT_EQ(dir.read("R.CSV"), "\r\n\r\n\"A\", 12 \r\n\"B\", 7 \r\n");
    // One line passed over is one line.
    EXPECT_TRUE(has_line(run_check(dir, {"--suggest", "R.PRN", "2-4"}).out,
                         "* report line 1 gives an empty row: the empty line below is a template without fields\r"));
}

// With --csv a template without fields writes no row: the fragment's comment says so, and the
// fragment converted gives the rows of the range only.
TEST(CheckSuggest, ARangeAfterTheFirstLineWithCsvWritesNoRowsBeforeIt) {
    testing_support::TempDir dir;
    dir.write("R.PRN", dos({"TITLE 06/30/93", "", "A    12", "B     7"}));
    const struct {
        const char* range;
        std::string comment;
    } cases[] = {
        {"3-4", "* report lines 1-2 are passed over, with no row: the empty line below is a template without fields\r"},
        {"2-4", "* report line 1 is passed over, with no row: the empty line below is a template without fields\r"},
    };
    for (const auto& c : cases) {
        const auto r = run_check(dir, {"--csv", "--suggest", "R.PRN", c.range});
        EXPECT_EQ(lines_of(r.out).at(1), c.comment) << c.range << "\n" << r.out;
    }
    const auto r = run_check(dir, {"--csv", "--suggest", "R.PRN", "3-4"});
    const std::string fragment = "* suggested by slatefix-check for R.PRN, lines 3-4\r\n"
                                 "* report lines 1-2 are passed over, with no row: the empty line below is a template "
                                 "without fields\r\n"
                                 "2\r\n\r\n2\r\na    nn\r\n" + Closing;
    ASSERT_EQ(r.out.substr(0, fragment.size()), fragment);
    EXPECT_TRUE(has_line(r.out, "block 2: (suggested) lines 5-6, count 2: report lines 3-4")) << r.out;
    dir.write("R.CTL", fragment);
    testing_support::RunOptions o;
    o.args = {"--csv", "R.CTL", "R.PRN", "R.CSV"};
    o.cwd = dir.path;
    EXPECT_EQ(testing_support::run_program(testing_support::slatefix_path(), o).status, 0);
    EXPECT_EQ(dir.read("R.CSV").find("TITLE"), std::string::npos);
    EXPECT_EQ(dir.read("R.CSV").rfind("\"A\",12", 0), 0u) << dir.read("R.CSV");
}

TEST(CheckSuggest, WhatCannotBeSuggested) {
    testing_support::TempDir dir;
    dir.write("B.PRN", dos({"", "   ", "x"}));
    auto r = run_check(dir, {"--suggest", "B.PRN", "1-2"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "slatefix-check: report lines 1-2 are blank: there is nothing to suggest\n");
    r = run_check(dir, {"--suggest", "B.PRN", "7-9"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "slatefix-check: 'B.PRN' has 3 lines: there is no line 7\n");
    r = run_check(dir, {"--suggest", "/dev/null"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "slatefix-check: --suggest reads the report three times: give it a file, not '/dev/null'\n");
    // The limits named: TO not below FROM, and 15 digits at most.
    for (const std::string range : {"3-1", "1-9999999999999999", "0-2"}) {
        r = run_check(dir, {"--suggest", "B.PRN", range});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "slatefix-check: the range of lines is FROM-TO, FROM- or FROM (line numbers from 1 of at most "
                         "15 digits, TO not below FROM), not '" + range + "'\n"
                         "slatefix-check: try 'slatefix-check --help' for more information\n");
    }
    // LF line ends: one line without --csv, the lines themselves with it.
    dir.write("L.PRN", "Baker  12\nChen    7\n");
    r = run_check(dir, {"--suggest", "L.PRN"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "slatefix-check: 'L.PRN': its lines end in LF alone (no CR in its first 512 bytes), so "
                     "without --csv they read as one line; run slatefix-check --csv --suggest for slatefix --csv, "
                     "or give it CR LF line ends first (sed 's/\\r*$/\\r/' old > new)\n");
    r = run_check(dir, {"--csv", "--suggest", "L.PRN"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fragment_of(r.out), "* suggested by slatefix-check for L.PRN, lines 1-2\r\n2\r\naaaaa  nn\r\n" + Closing);
}

// Columns side by side that read otherwise together than apart, in the dialect asked for: a
// sign one blank after an amount (one number field where --csv reads it, a comment where the
// classic rows do not), a minus one blank before it, a time with AM or PM (text: a time field
// reads the hours as they stand), "$" and blanks before the digits (no number in the classic
// rows), and thousands grouped with a blank (two numbers, said).
TEST(CheckSuggest, ColumnsSideBySide) {
    const std::string crs = dos({"Smith    1,234.56 CR", "Jones       12.00", "Brown      150.00 DR"});
    const std::string minus = dos({"Baker   - 1,250.00", "Jones      12.50", "Smith   -  300.00"});
    const std::string ampm = dos({"Smith   07:30 PM   12.00", "Jones   11:15 AM    5.00"});
    const std::string dollar = dos({"Baker   $1,250.00", "Jones   $   12.50", "Smith   $  300.00"});
    const std::string grouped = dos({"Baker   1 250.00", "Jones   2 500.50", "Smith     300.00"});
    const std::string minus_remark =
        "* column 9 holds a minus one blank before the amounts of columns 11-18, which no number field reads as "
        "their sign: those amounts are written positive and the signs as text; move the minus beside the digits "
        "first (sed -E 's/-( +)([0-9])/\\1-\\2/' old > new)\r\n";
    const std::string ampm_remark = "* columns 9-16 hold times with AM or PM (columns 15-16): taken as text, as a "
                                    "time field reads the hours as they stand (07:30 PM as 07:30)\r\n";
    const struct {
        const char* name;
        bool csv;
        std::string report;
        std::string tmpl;
        std::string remarks; // after the closing comment
        std::string row; // of the first line
    } cases[] = {
        {"a sign after the amount, --csv", true, crs, "aaaaa    nnnnnnnnnnn", "", " row | \"Smith\",-1234.56\\r\\n"},
        {"a sign after the amount", false, crs, "aaaaa    nnnnnnnn aa",
         "* columns 19-20 hold CR or a minus one blank after the amounts of columns 10-17: the classic rows read no "
         "sign there, so those amounts are written positive and the signs as text; slatefix --csv reads them, with "
         "one number field over columns 10-20\r\n",
         " row | \"Smith\", 1234.56 ,\"CR\"\\r\\n"},
        {"a minus before the amount", false, minus, "aaaaa   a nnnnnnnn", minus_remark,
         " row | \"Baker\",\"-\", 1250 \\r\\n"},
        {"a minus before the amount, --csv", true, minus, "aaaaa   a nnnnnnnn", minus_remark,
         " row | \"Baker\",\"-\",1250\\r\\n"},
        {"a time with PM", false, ampm, "aaaaa   aaaaaaaa   nnnnn", ampm_remark,
         " row | \"Smith\",\"07:30 PM\", 12 \\r\\n"},
        {"a time with PM, --csv", true, ampm, "aaaaa   aaaaaaaa   nnnnn", ampm_remark,
         " row | \"Smith\",\"07:30 PM\",12\\r\\n"},
        {"a blank after the dollar", false, dollar, "aaaaa   aaaaaaaaa",
         "* columns 9-17 hold amounts with a blank after the \"$\" such as '$   12.50', which a number field reads "
         "as \"\" (the blank ends the number): taken as text; to read them as numbers, blank out the \"$\" first "
         "(sed 's/\\$\\( *[0-9]\\)/ \\1/' old > new)\r\n",
         " row | \"Baker\",\"$1,250.00\"\\r\\n"},
        {"a blank after the dollar, --csv", true, dollar, "aaaaa   nnnnnnnnn", "", " row | \"Jones\",12.5\\r\\n"},
        {"thousands grouped with a blank", false, grouped, "aaaaa   n nnnnnn",
         "* column 9 and columns 11-16 may hold one amount with its thousands grouped by a blank (1 250.00), here "
         "two number fields; to read them as one, join the digits first, the blanks put before the amount and its "
         "sign (sed -E ':a; s/([-$]*)([0-9]+) ([0-9]{3}( [0-9]{3})*\\.)/ \\1\\2\\3/; ta' old > new) and make them one field\r\n",
         " row | \"Baker\", 1 , 250 \\r\\n"},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        dir.write("T.PRN", c.report);
        std::vector<std::string> args = {"--suggest", "T.PRN"};
        if (c.csv) args.insert(args.begin(), "--csv");
        const auto r = run_check(dir, args);
        const std::string fragment = fragment_of(r.out);
        const std::string n = std::to_string(lines_of(c.report).size());
        EXPECT_EQ(fragment, "* suggested by slatefix-check for T.PRN, lines 1-" + n + "\r\n" + n + "\r\n" + c.tmpl +
                                "\r\n" + Closing)
            << c.name;
        EXPECT_EQ(r.out.substr(fragment.size(), c.remarks.size() + 1), c.remarks + "\n") << c.name;
        EXPECT_TRUE(has_line(r.out, c.row)) << c.name << "\n" << r.out;
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
    }
}
