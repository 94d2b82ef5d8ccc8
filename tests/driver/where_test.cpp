// An error names its place on standard error: the file, the line and, inside a report line,
// the field, its columns and its text. Standard output keeps exactly the report it always had.
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"

using namespace testing_support;

namespace {

// Spelled out here, not taken from the program's constant, so a change of the banner has to be
// made in this test too.
constexpr std::string_view Banner = "SLATEFIX - report to comma-delimited file converter\r\n";

// Standard output gives the message without any place; the file, line and field are expected in a
// case's err alone.
std::string error_report(std::string_view message) {
    return "\r\n" + std::string(message) + " in module SLATEFIX at address XXXX:XXXX\r\n";
}

// The screen text for a refused template letter. It holds only for a control line short enough to
// stand behind "Line: "; the case with too many fields spells out its own text, where the long
// line moves to the next screen line.
std::string stop_report(std::string_view letter, std::string_view line) {
    return "Invalid field specifier:    " + std::string(letter) + "\r\nLine: " + std::string(line) +
           "\r\n\r\n\r\nSTOP in module SLATEFIX at address XXXX:XXXX\r\n";
}

std::string repeated(std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// One run of the program: the files written beforehand, the arguments, and the results that must
// match byte for byte.
struct WhereCase {
    // It also becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores, and it must be unique among the cases.
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    int status;
    std::string screen; // standard output after the banner, locations masked
    std::string err;    // standard error, exactly
    // An empty name says that the run must not have created OUT.CSV. A name with empty bytes says
    // that the file exists and holds nothing.
    std::pair<std::string, std::string> output; // the output file's name and bytes
};

std::vector<WhereCase> where_cases() {
    std::vector<WhereCase> cases;

    // A bad number on line 1234, between blank lines (each shown as an empty screen line).
    cases.push_back(WhereCase{
        "number_error_names_line_field_columns_and_text",
        {{"SALES.CTL", "* the whole report\r\n1234\r\naaaaaaaaaa nnnnnnnnn\r\n* end\r\n"},
         {"SALES.PRN", "Smith       2508.75\r\n" + repeated("\r\n", 1232) + "Jones        12.5%  \r\n"}},
        {"SALES.CTL", "SALES.PRN", "SALES.CSV"},
        13,
        repeated("\r\n", 1232) + error_report("Type mismatch"),
        "slatefix: SALES.PRN line 1234, field 2 (columns 12-20) '12.5%': Type mismatch\n",
        {"SALES.CSV", "\"Smith\", 2508.75 \r\n" + repeated("\r\n", 1232)}});

    // The template aaa MM puts the month in columns 5-6. Month 02 on the first line gives 31 and
    // its row is kept; month 14 on the second stops the run with error 9, so the third line is
    // never converted.
    cases.push_back(WhereCase{
        "date_error",
        {{"EX.CTL", "3\r\naaa MM\r\n* end\r\n"}, {"EX.PRN", "one 02\r\ntwo 14\r\nsix 03\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        9,
        error_report("Subscript out of range"),
        "slatefix: EX.PRN line 2, field 2 (columns 5-6) '14': Subscript out of range\n",
        {"OUT.CSV", "\"one\", 31 \r\n"}});

    // The M, D and Y letters stand side by side and form one field of 6 + 3 + 5 = 14 columns. The
    // month part 032768 is one more than 32767, the largest signed 16-bit number, and gives error
    // 6; leading zeros alone do no harm, as the first row shows.
    cases.push_back(WhereCase{
        "date_overflow_in_a_wide_field",
        {{"EX.CTL", "2\r\nMMMMMMDDDYYYYY\r\n* end\r\n"},
         {"EX.PRN", "000001/15/1992\r\n032768/15/1992\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        6,
        error_report("Overflow"),
        "slatefix: EX.PRN line 2, field 1 (columns 1-14) '032768/15/1992': Overflow\n",
        {"OUT.CSV", " 33618 \r\n"}});

    // The names as the header lines give them.
    cases.push_back(WhereCase{
        "header_names_as_written",
        {{"HDR.CTL", "INPUT FILE          In.prn\r\nOUTPUT FILE         Out.csv\r\n2\r\nnnnn\r\n* end\r\n"},
         {"In.prn", "12\r\n1.5%\r\n"}},
        {"HDR.CTL"},
        13,
        error_report("Type mismatch"),
        "slatefix: In.prn line 2, field 1 (columns 1-4) '1.5%': Type mismatch\n",
        {"Out.csv", " 12 \r\n"}});

    // 40000 bytes are more than the 32767 a line may have. The message names the line but no
    // field, as the line fails before it is split; the row before it stays in the output.
    cases.push_back(WhereCase{
        "report_line_too_long",
        {{"EX.CTL", "3\r\naaa\r\n* end\r\n"}, {"EX.PRN", "one\r\n" + std::string(40000, 'x') + "\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        5,
        error_report("Illegal function call"),
        "slatefix: EX.PRN line 2, longer than 32767 bytes: Illegal function call\n",
        {"OUT.CSV", "\"one\"\r\n"}});

    cases.push_back(WhereCase{
        "invalid_letter_names_the_control_line",
        {{"EX.CTL", "* two lines, then one\r\n2\r\naaa\r\naaa x\r\n* end\r\n"},
         {"EX.PRN", "one\r\ntwo\r\nthree\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        1,
        stop_report("x", "aaa x"),
        "slatefix: EX.CTL line 4: invalid field specifier 'x' at column 5\n",
        {"OUT.CSV", "\"one\"\r\n\"two\"\r\n"}});

    // The output file exists but is empty: it was opened before the template was refused, and no
    // row had been converted.
    cases.push_back(WhereCase{
        "invalid_letter_on_the_first_control_line",
        {{"EX.CTL", "x\r\n* end\r\n"}, {"EX.PRN", "one\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        1,
        stop_report("x", "x"),
        "slatefix: EX.CTL line 1: invalid field specifier 'x' at column 1\n",
        {"OUT.CSV", ""}});

    cases.push_back(WhereCase{
        "invalid_letter_after_the_header_lines",
        {{"HDR.CTL", "INPUT FILE          EX.PRN\r\nOUTPUT FILE         OUT.CSV\r\naaa ?\r\n* end\r\n"},
         {"EX.PRN", "one\r\n"}},
        {"HDR.CTL"},
        1,
        stop_report("?", "aaa ?"),
        "slatefix: HDR.CTL line 3: invalid field specifier '?' at column 5\n",
        {"OUT.CSV", ""}});

    // One "a" and 50 times " a" make 51 fields, one over the limit, in a line of 101 characters.
    std::string many = "a";
    for (int i = 1; i < 51; ++i) many += " a";
    cases.push_back(WhereCase{
        "too_many_fields",
        {{"EX.CTL", "* wide\r\n" + many + "\r\n* end\r\n"}, {"EX.PRN", "one\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        1,
        // The long line does not fit behind "Line: " on an 80-column screen.
        "Too many fields (at most 50)\r\nLine: \r\n" + many + "\r\n\r\n\r\nSTOP in module SLATEFIX at address XXXX:XXXX\r\n",
        "slatefix: EX.CTL line 2: too many fields (at most 50)\n",
        {"OUT.CSV", ""}});

    // The count may have an exponent, so 1E39 is read as a number and fails as too large with
    // error 6, not as a template with a wrong letter.
    cases.push_back(WhereCase{
        "count_too_large",
        {{"EX.CTL", "* count\r\n1E39\r\naaa\r\n* end\r\n"}, {"EX.PRN", "one\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        6,
        error_report("Overflow"),
        "slatefix: EX.CTL line 2: Overflow\n",
        {"OUT.CSV", ""}});

    cases.push_back(WhereCase{
        "control_line_too_long",
        {{"EX.CTL", std::string(40000, 'a') + "\r\n* end\r\n"}, {"EX.PRN", "one\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        5,
        error_report("Illegal function call"),
        "slatefix: EX.CTL line 1, longer than 32767 bytes: Illegal function call\n",
        {"", ""}});

    // A file whose lines end in LF only reads as one long line: the message says why.
    cases.push_back(WhereCase{
        "report_with_lf_line_ends_too_long",
        {{"EX.CTL", "3\r\naaa\r\n* end\r\n"}, {"EX.PRN", repeated(std::string(99, 'x') + "\n", 400)}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        5,
        error_report("Illegal function call"),
        "slatefix: EX.PRN: its lines end in LF alone (no CR in its first 512 bytes), so they read as one line; "
        "give it CR LF line ends first (sed 's/\\r*$/\\r/' old > new) or run with --csv\n"
        "slatefix: EX.PRN line 1, longer than 32767 bytes (its line ends are LF only): Illegal function call\n",
        {"OUT.CSV", ""}});

    // A long field is quoted in part: the message stays one short line.
    cases.push_back(WhereCase{
        "long_field_quoted_in_part",
        {{"EX.CTL", "2\r\n" + std::string(100, 'n') + "\r\n* end\r\n"},
         {"EX.PRN", "12\r\n1.5%" + std::string(96, '9') + "\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        13,
        error_report("Type mismatch"),
        "slatefix: EX.PRN line 2, field 1 (columns 1-100) '1.5%" + std::string(56, '9') + "...': Type mismatch\n",
        {"OUT.CSV", " 12 \r\n"}});

    // The user's bytes that a terminal would take as commands are shown escaped.
    cases.push_back(WhereCase{
        "control_bytes_of_a_field_escaped",
        {{"EX.CTL", "2\r\nnnnnnnnnnnnnnnnnnnn\r\n* end\r\n"},
         {"EX.PRN", "12\r\n1.5%\x1b]0;title\x07\x9b" "2J\x7f\r\n"}},
        {"EX.CTL", "EX.PRN", "OUT.CSV"},
        13,
        error_report("Type mismatch"),
        "slatefix: EX.PRN line 2, field 1 (columns 1-19) '1.5%\\x1b]0;title\\x07\\x9b2J\\x7f': Type mismatch\n",
        {"OUT.CSV", " 12 \r\n"}});

    // The escape byte makes the name itself invalid, error 64, so no input file needs to be there.
    // The message shows the byte as the four characters \x1b.
    cases.push_back(WhereCase{
        "control_bytes_of_a_header_name_escaped",
        {{"HDR.CTL", "INPUT FILE          IN\x1b[2J.PRN\r\nOUTPUT FILE         OUT.CSV\r\n1\r\naaa\r\n* end\r\n"}},
        {"HDR.CTL"},
        64,
        error_report("Bad file name"),
        "slatefix: IN\\x1b[2J.PRN: Bad file name\n",
        {"", ""}});

    // These bytes are allowed in a name, so the search goes ahead and ends with error 53; the
    // message escapes them all the same. The literal is split after \x9b because the 2 that
    // follows would be read as another hex digit.
    cases.push_back(WhereCase{
        "bytes_128_to_159_of_a_header_name_escaped",
        {{"HDR.CTL", "INPUT FILE          IN\x9b" "2J\x85.PRN\r\nOUTPUT FILE         OUT.CSV\r\n1\r\naaa\r\n* end\r\n"}},
        {"HDR.CTL"},
        53,
        error_report("File not found"),
        "slatefix: IN\\x9b2J\\x85.PRN: File not found\n",
        {"", ""}});

    return cases;
}

// Googletest finds this overload through the type's namespace and prints the name of a failing
// case instead of its raw bytes.
void PrintTo(const WhereCase& c, std::ostream* os) { *os << c.name; }

// The parameterized cases run as EndToEnd/ErrorsSayWhere; the plain tests below share the name but
// not this fixture.
class ErrorsSayWhere : public ::testing::TestWithParam<WhereCase> {};

TEST_P(ErrorsSayWhere, OnStandardErrorOnly) {
    const WhereCase& c = GetParam();
    TempDir dir;
    for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
    RunOptions o;
    o.args = c.args;
    o.cwd = dir.path;
    const RunResult r = run_program(slatefix_path(), o);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(mask_addresses(r.out), std::string(Banner) + c.screen);
    EXPECT_EQ(r.err, c.err);
    // The check looks for OUT.CSV by name, so a case without an expected output must use that name
    // for its output file.
    if (c.output.first.empty()) {
        EXPECT_FALSE(dir.exists("OUT.CSV"));
    } else {
        // The test stops here if the file is missing, as there is nothing to read and compare.
        ASSERT_TRUE(dir.exists(c.output.first));
        EXPECT_EQ(dir.read(c.output.first), c.output.second);
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, ErrorsSayWhere, ::testing::ValuesIn(where_cases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Endings that are no error of the user's files say nothing on standard error.
TEST(ErrorsSayWhere, NormalEndAndInputRunningOutWriteNothingThere) {
    TempDir dir;
    // The count asks for 5 lines and the input has 2. Running out ends the run with status 0 and
    // without the "Done creating" line, so the banner is all the screen shows.
    dir.write("EX.CTL", "5\r\naaa\r\n* end\r\n");
    dir.write("EX.PRN", "one\r\ntwo\r\n");
    RunOptions o;
    o.args = {"EX.CTL", "EX.PRN", "OUT.CSV"};
    o.cwd = dir.path;
    const RunResult ran_out = run_program(slatefix_path(), o);
    EXPECT_EQ(ran_out.status, 0);
    EXPECT_EQ(ran_out.err, "");
    EXPECT_EQ(ran_out.out, Banner);

    // Now the count matches the two lines, the control file is read to its end and the closing
    // message appears. The same options serve again, so the second run replaces OUT.CSV.
    dir.write("EX.CTL", "2\r\naaa\r\n* end\r\n");
    const RunResult whole = run_program(slatefix_path(), o);
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(whole.out, std::string(Banner) + "Done creating OUT.CSV\r\n");
}

// A failure of a file or stream of its own is put on that file or stream, not on the line
// the run had got to.
TEST(ErrorsSayWhere, TheFileOrStreamThatFailedIsNamed) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string stdout_file;
        int status;
        std::string err;
    };
    // The failures come from Linux devices: every write to /dev/full fails for lack of space, and
    // /proc/self/mem cannot be read at its start. PLAIN.CTL has no header lines, so the run asks
    // for names and finds standard input at its end. The two rows for /dev/full count as
    // converted, since it is their writing that fails.
    const std::vector<Case> cases = {
        {"standard output full", {"EX.CTL", "EX.PRN", "OUT.CSV"}, "/dev/full", 61,
         "slatefix: standard output: Disk full\n"},
        {"output file on a full device", {"EX.CTL", "EX.PRN", "/dev/full"}, "", 61,
         "slatefix: /dev/full: the file holds none of the rows of the run; the 2 rows, converted, are lost with "
         "the write that failed (the counts above take them in)\nslatefix: /dev/full: Disk full\n"},
        {"report unreadable", {"EX.CTL", "/proc/self/mem", "OUT.CSV"}, "", 57,
         "slatefix: /proc/self/mem line 1: Device I/O error\n"},
        {"standard input ends at a prompt", {"PLAIN.CTL"}, "", 62,
         "slatefix: 'PLAIN.CTL' names no input file (no INPUT FILE line) and standard input is not a terminal: "
         "the input and output file names are read from it\n"
         "slatefix: standard input: Input past end of file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // All three control and report files are written for each case; the arguments decide which
        // of them the run uses.
        dir.write("EX.CTL", "* two blocks\r\n2\r\naaa\r\n* end\r\n");
        dir.write("EX.PRN", "one\r\ntwo\r\n");
        dir.write("PLAIN.CTL", "2\r\naaa\r\n* end\r\n");
        RunOptions o;
        o.args = c.args;
        o.cwd = dir.path;
        o.stdout_file = c.stdout_file;
        const RunResult r = run_program(slatefix_path(), o);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(ErrorsSayWhere, ControlBytesOfTheCommandLineAreEscaped) {
    TempDir dir;
    RunOptions o;
    o.cwd = dir.path;
    // A bad option value is refused before any file is needed, so the folder is still empty; the
    // status is 2, not an error number of a conversion.
    o.args = {"--csv", "--dates=\x1b]0;x\x07"};
    RunResult r = run_program(slatefix_path(), o);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "slatefix: --dates takes serial or iso, not '\\x1b]0;x\\x07'\n"
                     "slatefix: try 'slatefix --help' for more information\n");

    dir.write("EX.CTL", "1\r\naaa\r\n* end\r\n");
    dir.write("EX.PRN", "one\r\n");
    // A fourth name is no error: the run converts with the first three, ends with 0 and gives one
    // warning, in which the bytes are escaped as well.
    o.args = {"EX.CTL", "EX.PRN", "OUT.CSV", "\x1b[2J\x9b"};
    r = run_program(slatefix_path(), o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "slatefix: more than three names: '\\x1b[2J\\x9b' and any after it are ignored\n");
}

} // namespace
