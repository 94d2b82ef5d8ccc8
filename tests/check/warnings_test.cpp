// One row per kind of warning: a control file and report that show it, with the line it must
// give, and a pair that must not give it, in the classic rows and with --csv. Every check runs
// the built program with --all.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "check/check_run.h"

using namespace check_test;

namespace {

// Drives the checker as a separate program over small pairs of control file and report, and judges
// it by its exit status and the text it prints. Table tests mostly go through run_all, which
// writes a pair as C.CTL and P.PRN into a new temporary folder; tests that need other names, links
// or several runs in one folder call run_check themselves. A few also start slatefix on such files
// and compare its status or message with what the checker foretold. Within a test that keeps one
// TempDir the order of writes matters, as a run sees what earlier steps left. Where the status is
// checked exactly, 0 means nothing found, 1 warnings and 2 an error.
struct Files {
    std::string control;
    std::string report; // empty: C.CTL names the report in its header lines
};

// A row carries two pairs of files because one alone proves little: a checker that warned of
// everything would pass on shows, and one that warned of nothing would pass on clean.
struct KindCase {
    // Used twice: as the label in failure messages, and between square brackets as the tag looked
    // for in the clean run's output.
    std::string kind;
    Files shows;
    // Written out in full, with place, severity, wording and tag, so a change of any message text
    // in the checker has to be made here too. In 'P.PRN:1:7' the 1 is the report's line and the 7
    // the column, both counted from 1; a finding about a whole line has no column.
    std::string line; // a line the output must hold
    // Free of this row's kind, not of every finding. The blank date that serves as the clean pair
    // of a bad-date row, for one, is a blank-date case. It may differ from shows in the control
    // file, in the report or in both.
    Files clean;      // the same without the trap
};

// Runs the checker once over one pair. The printed text is the return value, so the exit status
// comes back through the status parameter, which is overwritten on each call. The folder belongs
// to this call alone, so rows cannot see each other's files. The options are taken by value and
// extended here, which leaves the caller's list as it was.
std::string run_all(const Files& f, int& status, std::vector<std::string> options = {}) {
    testing_support::TempDir dir;
    dir.write("C.CTL", f.control);
    dir.write("P.PRN", f.report);
    // Options go before the file names: a caller that passes {"--csv"} gets the command line
    // '--csv --all C.CTL P.PRN'. The names are relative, and the expected lines begin with them
    // just as they are given here.
    options.insert(options.end(), {"--all", "C.CTL", "P.PRN"});
    const auto r = run_check(dir, options);
    status = r.status;
    // Both streams are searched as one text, so the checks do not depend on which of them a line
    // was written to. Standard error follows the whole of standard output, whatever the order in
    // which the lines were printed.
    return r.out + r.err;
}

// A control file of one block: the count, the template and a closing comment.
std::string block(const std::string& count, const std::string& tmpl) { return dos({count, tmpl, "* end"}); }

} // namespace

TEST(CheckWarnings, OneRowPerKind) {
    // Clearly over the limit of 32767 bytes in the line-too-long row. The clean pair of that row
    // has a line of exactly 32767 bytes, which fixes the limit as the last length allowed.
    const std::string big(40000, 'x');
    // Places and counts follow from the bytes of the row. 'Jones      45.00 CR' under 'aaaaa
    // nnnnnnnnn' has its amount in columns 12-16, inside field 2 (8-16), and CR in 18-19, outside.
    // In the row of 300 D's, 253 zeros and '123' make 256 digits, one more than the 255 read; 252
    // zeros and '123' make 255 and pass. In the first ctrl-z row 'one' with its line end takes
    // bytes 1-5 and 'two' 6-8, so the Ctrl-Z is byte 9, and 'junk' with its line end is the 6
    // bytes after it.
    const KindCase cases[] = {
        {"field-cut", {block("1", "nnnnnnn"), dos({"1,204.55"})},
         "P.PRN:1:7: warning: number field 1 (columns 1-7) ends inside '1,204.55' and takes only '1,204.5' [field-cut]",
         {block("1", "nnnnnnn"), dos({" 1204.5"})}},
        {"field-cut", {block("1", " nnnnnnn"), dos({"-1204.50"})},
         "P.PRN:1:2: warning: number field 1 (columns 2-8) starts inside '-1204.50' and takes only '1204.50' [field-cut]",
         {block("1", "nnnnnnnn"), dos({"-1204.50"})}},
        {"uncovered", {block("2", "aaaaa"), dos({"abcde  X", "fghij  Y"})},
         "P.PRN:1:8: warning: column 8 is not blank in most non-blank lines of the block (2 of 2), and no field takes it [uncovered]",
         {block("2", "aaaaa  a"), dos({"abcde  X", "fghij  Y"})}},
        // A template without fields passes over its lines: a title is not text left out.
        {"uncovered", {block("2", "aaaaa"), dos({"abcde  X", "fghij  Y"})},
         "P.PRN:1:8: warning: column 8 is not blank in most non-blank lines of the block (2 of 2), and no field takes it [uncovered]",
         {dos({"1", "", "2", "aaaaa  a", "* end"}), dos({"PAYROLL REGISTER", "abcde  X", "fghij  Y"})}},
        // Text no field takes, on one line of four: not in most lines, but lost all the same.
        {"outside-fields",
         {block("4", "aaaaa  nnnnnnnnn"), dos({"Smith     120.00", "Jones      45.00 CR", "Brown      14.00", "Green 15"})},
         "P.PRN:2:18: warning: columns 18-19 hold 'CR', which no field takes: it is not in the row [outside-fields]",
         {block("4", "aaaaa  nnnnnnnnn aa"), dos({"Smith     120.00", "Jones      45.00 CR", "Brown      14.00"})}},
        {"outside-fields", {block("1", "aaaaa   nn"), dos({"Smith X 12"})},
         "P.PRN:1:7: warning: column 7 holds 'X', which no field takes: it is not in the row [outside-fields]",
         // A template without fields passes over its lines.
         {dos({"1", "", "* end"}), dos({"Smith X 12"})}},
        {"outside-fields", {block("1", "aaaaa  n"), dos({"Smith X 1 Y"})},
         "P.PRN:1:7: warning: column 7 holds 'X' (and more text further right), which no field takes: it is not in "
         "the row [outside-fields]",
         {block("1", "aaaaa  n"), dos({"Smith  1"})}},
        {"adjacent-fields", {block("1", "nnnnNNNN"), dos({"12345678"})},
         "C.CTL:2:5: warning: fields 1 and 2 touch: 'nnnnNNNN' is two fields (columns 1-4 and 5-8); put a "
         "blank between them, or write the run in one letter and case [adjacent-fields]",
         {block("1", "nnnnnnnn"), dos({"12345678"})}},
        {"not-a-number", {block("1", "nnnnn"), dos({"n/a"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-5) reads 'n/a' as \"\": after the cleaning it does not "
         "begin with a digit, sign or point [not-a-number]",
         {block("1", "nnnnn"), dos({"12"})}},
        {"not-a-number", {block("1", "nnnnn"), dos({"  -"})},
         "P.PRN:1:3: warning: number field 1 (columns 1-5) reads '-' as 0: it holds no digit [not-a-number]",
         {block("1", "nnnnn"), dos({"  -1"})}},
        {"not-a-number", {block("1", "nnnnn"), dos({"-E5"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-5) reads '-E5' as 0: it holds no digit before its exponent "
         "[not-a-number]",
         {block("1", "nnnnn"), dos({"-1E5"})}},
        {"not-a-number", {block("1", "nnnnn"), dos({"+-5"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-5) reads '+-5' as 0: a second sign stands before its "
         "digits, which ends the number there [not-a-number]",
         {block("1", "nnnnn"), dos({"-5"})}},
        {"number-cut", {block("1", std::string(21, 'n')), dos({"123456789012345678901"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-21) reads '123456789012345678901' as 1.234567890123457D+20: "
         "it has more significant digits than the row keeps (16) or an 8-byte number holds (15 to 17), the rest "
         "rounded [number-cut]",
         {block("1", std::string(21, 'n')), dos({"123456789012345600000"})}},
        {"number-cut", {block("1", "nnnnnnn"), dos({"150.00-"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-7) reads '150.00-' as 150: the sign after the number "
         "is dropped [number-cut]",
         {block("1", "nnnnnnn"), dos({"-150.00"})}},
        {"number-cut", {block("1", "nnnnn"), dos({"  5CR"})},
         "P.PRN:1:3: warning: number field 1 (columns 1-5) reads '5CR' as 5: 'CR' after the number is dropped [number-cut]",
         {block("1", "nnnnn"), dos({"  5.5"})}},
        {"number-cut", {block("1", "nnnnnnn"), dos({" 12 345"})},
         "P.PRN:1:2: warning: number field 1 (columns 1-7) reads '12 345' as 12: the text after the blank is "
         "dropped [number-cut]",
         {block("1", "nnnnnnn"), dos({" 12,345"})}},
        {"number-cut", {block("1", "nnnnnnnn"), dos({"1.234,56"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-8) reads '1.234,56' as 1.23456: every comma is dropped, "
         "also one that is no thousands separator [number-cut]",
         {block("1", "nnnnnnnn"), dos({"1,234.56"})}},
        {"number-cut", {block("1", "nnnnnnn"), dos({"(37.90)"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-7) reads '(37.90)' as \"\": an amount in parentheses "
         "loses its value and its sign [number-cut]",
         {block("1", "nnnnnnn"), dos({"-37.90"})}},
        {"run-ends", {block("1", "nnnnn"), dos({"12.5%"})},
         "P.PRN:1:1: error: number field 1 (columns 1-5) '12.5%' ends the run with Type mismatch (error 13): a "
         "'%' after a number takes only a whole number from -32768 to 32767 [run-ends]",
         {block("1", "nnnnn"), dos({"12%"})}},
        {"d-exponent", {block("1", "nnnnn"), dos({" 0.07"})},
         "P.PRN:1:2: warning: number field 1 (columns 1-5) '0.07' is written as ' 7.000000000000001D-02 ': "
         "spreadsheet and database importers misread the D exponent [d-exponent]",
         {block("1", "nnnnn"), dos({" 0.5"})}},
        {"two-digit-year", {block("1", "MMMDDDYY"), dos({"06/15/92"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-8) takes the year '92' in '06/15/92' as 1992: years below "
         "100 are read as 19xx [two-digit-year]",
         {block("1", "MMMDDDYYYY"), dos({"06/15/1992"})}},
        {"bad-date", {block("1", "MMMDDDYYYY"), dos({"02/30/1992"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-10) '02/30/1992': month 2 has no day 30: it counts on "
         "into the next month [bad-date]",
         {block("1", "MMMDDDYYYY"), dos({"02/29/1992"})}},
        {"bad-date", {block("1", "MMMDDYY"), dos({"JUN1592"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-7) 'JUN1592': the month's columns hold 'JUN', letters without "
         "a digit, read as 0 [bad-date]",
         {block("1", "MMMDDYY"), dos({"06/1592"})}},
        {"bad-date", {block("1", "MMMDDDYYYY"), dos({"14/01/1992"})},
         "P.PRN:1:1: error: date field 1 (columns 1-10) '14/01/1992' has month 14: the run ends with Subscript "
         "out of range (error 9) [bad-date]",
         {block("1", "MMMDDDYYYY"), dos({"12/01/1992"})}},
        // A blank month or day is 0, taken as 1 as month 0 is (a blank date is blank-date).
        {"bad-date", {block("1", "MMMDDDYYYY"), dos({"  /15/1992"})},
         "P.PRN:1:3: warning: date field 1 (columns 1-10) '/15/1992': the month's columns hold no digit: month 0 is "
         "taken as 1 [bad-date]",
         {block("1", "MMMDDDYYYY"), dos({"          "})}},
        // Without a year month 0 is January; a date of zeros alone is a zero date, written 0.
        {"bad-date", {block("1", "MMMDDDYY"), dos({"00/15/00"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-8) '00/15/00': month 0 is taken as January [bad-date]",
         {block("1", "MMMDDDYY"), dos({"00/00/00"})}},
        {"bad-date", {block("1", "MMMDDDYYYY"), dos({"06/  /1992"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-10) '06/  /1992': the day's columns hold no digit: day 0 is "
         "taken as 1 [bad-date]",
         {block("1", "MMMDDDYYYY"), dos({"06/15/1992"})}},
        {"bad-date", {block("1", std::string(300, 'D')), dos({std::string(253, '0') + "123"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-300) '" + std::string(40, '0') + "...': the day's columns "
         "hold digits beyond the 255 columns from its first digit that its number is read from: it is read only in "
         "part, the digits after them dropped [bad-date]",
         {block("1", std::string(300, 'D')), dos({std::string(252, '0') + "123"})}},
        {"bad-date", {block("1", "MMMDDDYYYYYHHHUUUU"), dos({"06/15/1992 07:30PM"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-18) '06/15/1992 07:30PM': the minute's columns hold '30PM', and "
         "an AM or PM is not read: the hour is taken as it stands [bad-date]",
         {block("1", "MMMDDDYYYYYHHHUUUU"), dos({"06/15/1992 19:30"})}},
        // Both kinds in one field, as the run counts both: the AM or PM is not hidden by the 'O'.
        {"bad-date", {block("1", "MMMDDDYYYYYHHHUUUU"), dos({"1O/15/1992 07:30PM"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-18) '1O/15/1992 07:30PM': the minute's columns hold '30PM', and "
         "an AM or PM is not read: the hour is taken as it stands [bad-date]",
         {block("1", "MMMDDDYYYYYHHHUUUU"), dos({"10/15/1992 19:30"})}},
        // The T of an ISO date-time is no letter for a digit; an O in the minutes is.
        {"bad-date", {block("1", "YYYYYMMMDDDHHHUU"), dos({"1992-06-15T07:3O"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-16) '1992-06-15T07:3O': the minute's columns hold '3O', letters "
         "beside digits, which are passed over: read as 3 [bad-date]",
         {block("1", "YYYYYMMMDDDHHHUU"), dos({"1992-06-15T07:30"})}},
        {"bad-date", {block("1", "MMMDDDYYYY"), dos({"1O/15/1992"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-10) '1O/15/1992': the month's columns hold '1O/', letters beside "
         "digits, which are passed over: read as 1 [bad-date]",
         {block("1", "MMMDDDDYYYY"), dos({"06/15th1992"})}},
        {"blank-date", {block("1", "aaaaa MMMDDDYYYY aaa"), dos({"Smith            x"})},
         "P.PRN:1:7: warning: date field 2 (columns 7-16) is blank and is written as 0 [blank-date]",
         {block("1", "aaaaa MMMDDDYYYY aaa"), dos({"Smith"})}},
        {"quote-in-text", {block("1", "aaaaaaaaaaaaaa"), dos({"\"Eagle\" Supply"})},
         "P.PRN:1:1: warning: text field 1 (columns 1-14) holds a double quote, which the row has as it is, not "
         "doubled: '\"\"Eagle\" Supply\"' [quote-in-text]",
         {block("1", "aaaaaaaaaaaaaa"), dos({"Eagle Supply"})}},
        {"control-byte", {block("2", "aaaaaaaaaa nn"), dos({"\fSmith, J. 12", "Jones   12"})},
         "P.PRN:1:1: warning: text field 1 (columns 1-10) holds a form feed (\\x0c, a page break; tr -d '\\f' < old > "
         "new takes them out), which the row has as it is: '\\x0cSmith, J.' [control-byte]",
         {block("2", "aaaaaaaaaa nn"), dos({"Smith, J.  12", "Jones      12"})}},
        // A line of form feeds alone within the block's count, a page eject read as a row.
        {"control-byte", {block("3", "aaaaaaaaaa nn"), dos({"Smith, J. 12", "\f", "Jones     12"})},
         "P.PRN:2:1: warning: a line of form feeds alone (\\x0c, a page eject within the block's count) is read as a "
         "row and takes one of the block's lines: take the form feeds out (tr -d '\\f' < old > new: the line stays, "
         "blank, one of the block's lines, and gives an empty row) or, to leave the report as it is, let a block of "
         "its own with an empty template line take such a line (an empty row too) [control-byte]",
         {dos({"1", "aaaaaaaaaa nn", "1", "", "1", "aaaaaaaaaa nn", "* end"}), dos({"Smith, J. 12", "\f", "Jones     12"})}},
        // The printer's overstrike: bold (a letter twice) and underline (an underscore first);
        // the fix keeps the character printed last.
        {"control-byte", {block("1", "aaaaaaaaaa nn"), dos({"T\bTotal    12"})},
         "P.PRN:1:2: warning: text field 1 (columns 1-10) holds a backspace (\\x08, the printer's overstrike; "
         "LC_ALL=C sed ':a; s/[^\\x08]\\x08//; ta' old > new takes out each character with a backspace after it, "
         "again and again, and so keeps the character printed last in each column (an underline printed after the "
         "text keeps the underscores); for UTF-8 text run it in a UTF-8 locale (LC_ALL=C.UTF-8) instead), which "
         "the row has as it is: "
         "'T\\x08Total' [control-byte]",
         {block("1", "aaaaaaaaaa nn"), dos({"Total      12"})}},
        {"control-byte", {block("1", "aaaaaaaaaa nn"), dos({"_\bN_\bo    12"})},
         "P.PRN:1:2: warning: text field 1 (columns 1-10) holds a backspace (\\x08, the printer's overstrike; "
         "LC_ALL=C sed ':a; s/[^\\x08]\\x08//; ta' old > new takes out each character with a backspace after it, "
         "again and again, and so keeps the character printed last in each column (an underline printed after the "
         "text keeps the underscores); for UTF-8 text run it in a UTF-8 locale (LC_ALL=C.UTF-8) instead), which "
         "the row has as it is: "
         "'_\\x08N_\\x08o' [control-byte]",
         {block("1", "aaaaaaaaaa nn"), dos({"No         12"})}},
        {"control-byte", {block("1", "aaaaaaaaaa nn"), dos({"Jones\t    12"})},
         "P.PRN:1:6: warning: text field 1 (columns 1-10) holds a tab (\\t, one column however wide it shows; expand(1) turns tabs into blanks), which "
         "the row has as it is: 'Jones\\t' [control-byte]",
         // A tab outside every text field reaches no row.
         {block("1", "aaaaa    nn"), dos({"Jones\t   12"})}},
        {"multibyte", {block("1", "aaaaaaa nn"), dos({"M\xc3\xbcller 12"})},
         "P.PRN:1:2: warning: 'M\\xc3\\xbcller' holds UTF-8 letters of more than one byte: columns count bytes, "
         "not letters, so what follows stands further right than it looks [multibyte]",
         // The same name in a one-byte code page: columns are letters.
         {block("1", "aaaaaa nn"), dos({"M\xfcller 12"})}},
        {"line-ends", {block("3", "aaaaa"), "one\ntwo\nthree\n"},
         "P.PRN:1:4: warning: the line holds a line feed (LF): lines that end with LF alone are read as one long "
         "line, here to the end of the file; give the file CR LF line ends first, e.g. sed 's/\\r*$/\\r/' old > "
         "new [line-ends]",
         {block("3", "aaaaa"), dos({"one", "two", "three"})}},
        {"line-ends", {"1\naaaaa\n* end\n", dos({"one"})},
         "C.CTL:1:2: warning: lines of the control file end with LF alone, and are read as one long line, here to "
         "the end of the file; give the file CR LF line ends first, e.g. sed 's/\\r*$/\\r/' old > new [line-ends]",
         {block("1", "aaaaa"), dos({"one"})}},
        // A stray LF after the last line end is a line of no text, not a file of LF line ends.
        {"line-ends", {"1\naaaaa\n* end\n", dos({"one"})},
         "C.CTL:1:2: warning: lines of the control file end with LF alone, and are read as one long line, here to "
         "the end of the file; give the file CR LF line ends first, e.g. sed 's/\\r*$/\\r/' old > new [line-ends]",
         {block("1", "aaaaa") + "\n", dos({"one"})}},
        {"ctrl-z", {block("2", "aaaaa"), "one\r\ntwo\x1ajunk\r\n"},
         "P.PRN:2: warning: a Ctrl-Z (byte 9 of the file) ends the data in line 2, which it cuts: the 6 bytes "
         "after it are never read [ctrl-z]",
         {block("2", "aaaaa"), "one\r\ntwo\r\n\x1a"}},
        {"ctrl-z after a line end", {block("2", "aaaaa"), "one\r\ntwo\r\n\x1ajunk\r\n"},
         "P.PRN:2: warning: a Ctrl-Z (byte 11 of the file) ends the data after line 2: the 6 bytes after it are "
         "never read [ctrl-z]",
         {block("2", "aaaaa"), "one\r\ntwo\r\n\x1a"}},
        // Padding past a page of NULs before more data: looked at as far as slatefix looks.
        {"ctrl-z after padding", {block("2", "aaaaa"), "one\r\ntwo\r\n\x1a" + std::string(5000, '\0') + "junk\r\n"},
         "P.PRN:2: warning: a Ctrl-Z (byte 11 of the file) ends the data after line 2: the 5006 bytes after it are "
         "never read [ctrl-z]",
         {block("2", "aaaaa"), "one\r\ntwo\r\n\x1a" + std::string(5000, '\0') + "\r\n"}},
        {"line-too-long", {block("1", "aaaaa"), dos({big})},
         "P.PRN:1: error: the line is longer than 32767 bytes: the run ends with Illegal function call (error 5) "
         "[line-too-long]",
         {block("1", "aaaaa"), dos({std::string(32767, 'x')})}},
        {"closing-line", {dos({"aaaaa", "nnnnn"}), dos({"one"})},
         "C.CTL:2: warning: the control file's last line is never read, and this template line with it; end the "
         "file with one more line, such as a comment [closing-line]",
         {dos({"aaaaa", "* end"}), dos({"one"})}},
        {"closing-line", {dos({"aaaaa", "nnnnn"}), dos({"one"})},
         "C.CTL:2: warning: the control file's last line is never read, and this template line with it; end the "
         "file with one more line, such as a comment [closing-line]",
         {dos({"1", "aaaaa"}) + " \t\n", dos({"one"})}},
        {"closing-line", {dos({"2", "aaaaa"}), dos({"one", "two"})},
         "C.CTL:2: error: the control file ends with this block's template: after the block the run ends with "
         "Input past end of file (error 62); end the file with one more line, such as a comment [closing-line]",
         {dos({"2", "aaaaa", "* end"}), dos({"one", "two"})}},
        {"template", {block("1", "MM/DD/YY"), dos({"06/15/92"})},
         "C.CTL:2:3: error: '/' at column 3 is no field letter: slatefix stops with \"Invalid field specifier\"; a "
         "separator belongs to a neighbouring part, as in MMMDDDYY for 12/31/92 [template]",
         {block("1", "MMMDDDYY"), dos({"06/15/92"})}},
        {"template", {block("1", "aaaa\tnnnn"), dos({"x"})},
         "C.CTL:2:5: error: a tab at column 5: slatefix stops with \"Invalid field specifier\"; a template counts "
         "columns one by one, so use blanks [template]",
         {block("1", "aaaa nnnn"), dos({"x"})}},
        {"template", {block("1", "YYYYMMDDHHMMSS"), dos({"19920615073045"})},
         "C.CTL:2:11: warning: date field 1 (columns 1-14): columns 11-12 are a second run of the month's letter M, "
         "which is not read: only the first run of a letter in a field is (minutes are U) [template]",
         {block("1", "YYYYMMDDHHUUSS"), dos({"19920615073045"})}},
        {"report-length", {dos({"aaaaa", "nnnnn", "* end"}), dos({"one"})},
         "C.CTL:2: warning: the report has 1 line and runs out before block 2: the run ends there, and block 2 "
         "(control line 2) is never used [report-length]",
         {dos({"aaaaa", "nnnnn", "* end"}), dos({"one", "2"})}},
        {"report-length", {block("2", "aaaaa"), dos({"one", "two", "three", "four"})},
         "P.PRN:3: warning: lines 3-4 (2 lines) come after the control file's last block and are never "
         "converted [report-length]",
         {block("2", "aaaaa"), dos({"one", "two"})}},
    };
    // Two runs a row, the trap first. Expectations are used rather than assertions, so one wrong
    // row does not hide the results of the rows after it.
    for (const KindCase& c : cases) {
        int status = 0;
        const std::string out = run_all(c.shows, status);
        // The message prints the wanted line above the whole output, since most failures here are
        // a changed word or column that shows at once when the two are compared.
        EXPECT_TRUE(has_line(out, c.line)) << c.kind << ": wanted\n" << c.line << "\ngot\n" << out;
        // The table mixes warnings, which give 1, and errors, which give 2, so a row asks for no
        // more than a status other than 0.
        EXPECT_NE(status, 0) << c.kind;
        // This overwrites status, and the value is not looked at afterwards: the clean pair may
        // rightly raise another kind and end with a status other than 0.
        const std::string clean = run_all(c.clean, status);
        // The brackets matter. Some kinds are ordinary words in other messages: 'template' stands
        // in the text of the closing-line warning, but '[template]' only closes a finding of that
        // kind.
        EXPECT_EQ(clean.find("[" + c.kind + "]"), std::string::npos) << c.kind << ":\n" << clean;
    }
}

// The kinds whose rules --csv changes: a row per rule, the line it gives and a pair without it.
TEST(CheckWarnings, OneRowPerKindWithCsv) {
    // Many rows repeat an input of the classic table whose result differs here: 02/30/1992 is a
    // warning there and ends the run with error 13 here. Columns count UTF-8 characters, so the X
    // of 'Müller X' is in column 8, though it is the ninth byte. 255 zeros and a 7 pass the
    // 255-character limit by one and lose the 7. Literals such as "\xef\xbb\xbf" "Brown" are split
    // because a hex escape takes all hex digits after it, and B or c would become part of the
    // byte.
    const KindCase cases[] = {
        // An AM or PM in a part of its own reads as no digit, silently but for this.
        {"bad-date", {block("1", "MMMDDDYYYYYHHHUUUSS"), dos({"06/15/1992 07:30 PM"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-19) '06/15/1992 07:30 PM': the second's columns hold 'PM', and "
         "an AM or PM is not read: the hour is taken as it stands [bad-date]",
         {block("1", "MMMDDDYYYYYHHHUUUSS"), dos({"06/15/1992 19:30 00"})}},
        {"not-a-number", {block("1", "nnnnn"), dos({"n/a"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-5) reads 'n/a' as an empty field: it holds no number "
         "[not-a-number]",
         {block("1", "nnnnn"), dos({"$ 40"})}},
        {"not-a-number", {block("1", "nnnnn"), dos({"&H10"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-5) reads '&H10' as an empty field: it holds no number "
         "[not-a-number]",
         {block("1", "nnnnn"), dos({"16"})}},
        {"number-cut", {block("1", std::string(256, 'n')), dos({std::string(255, '0') + "7"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-256) reads '" + std::string(40, '0') +
             "...' as 0: '7' after the number is dropped [number-cut]",
         {block("1", std::string(256, 'n')), dos({std::string(254, '0') + "7"})}},
        {"number-cut", {block("1", "nnnnnnn"), dos({" 12 345"})},
         "P.PRN:1:2: warning: number field 1 (columns 1-7) reads '12 345' as 12: the text after the blank is "
         "dropped [number-cut]",
         {block("1", "nnnnnnn"), dos({" 12,345"})}},
        {"number-cut", {block("1", "nnnnn"), dos({"  5XY"})},
         "P.PRN:1:3: warning: number field 1 (columns 1-5) reads '5XY' as 5: 'XY' after the number is dropped "
         "[number-cut]",
         {block("1", "nnnnn"), dos({"  5DR"})}},
        {"number-cut", {block("1", "nnnnn"), dos({"  1D3"})},
         "P.PRN:1:3: warning: number field 1 (columns 1-5) reads '1D3' as 1: 'D3' after the number is dropped "
         "[number-cut]",
         {block("1", "nnnnn"), dos({"  1E3"})}},
        {"number-cut", {block("1", "nnnnn"), dos({" 1.5&"})},
         "P.PRN:1:2: warning: number field 1 (columns 1-5) reads '1.5&' as 1.5: '&' after the number is dropped "
         "[number-cut]",
         {block("1", "nnnnn"), dos({"12.5%"})}},
        {"number-cut", {block("1", "nnnnnnnn"), dos({"1.234,56"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-8) reads '1.234,56' as 1.23456: every comma is dropped, "
         "also one that is no thousands separator [number-cut]",
         {block("1", "nnnnnnnn"), dos({"1,234.56"})}},
        {"number-cut", {block("1", "nnnnn"), dos({"(5)CR"})},
         "P.PRN:1:1: warning: number field 1 (columns 1-5) reads '(5)CR' as -5: it holds more than one sign, which "
         "do not cancel: a '-', parentheses or 'CR' makes it negative [number-cut]",
         {block("1", "nnnnn"), dos({"  5CR"})}},
        {"run-ends", {block("1", "nnnnn"), dos({"1E400"})},
         "P.PRN:1:1: error: number field 1 (columns 1-5) '1E400' ends the run with Overflow (error 6): the number "
         "is too large [run-ends]",
         {block("1", "nnnnn"), dos({"1E300"})}},
        {"two-digit-year", {block("1", "MMMDDDYY"), dos({"06/15/05"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-8) takes the year '05' in '06/15/05' as 2005: two-digit "
         "years 00-68 are read as 20xx, 69-99 as 19xx [two-digit-year]",
         {block("1", "MMMDDDYYYY"), dos({"06/15/2005"})}},
        {"two-digit-year", {block("1", "MMMDD"), dos({"06/15"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-5) '06/15' has no year letters: it is written without a "
         "year, as '--06-15' [two-digit-year]",
         {block("1", "HHHUU"), dos({"06:15"})}},
        {"bad-date", {block("1", "MMMDDDYYYY"), dos({"02/30/1992"})},
         "P.PRN:1:1: error: date field 1 (columns 1-10) '02/30/1992' is not a valid date (month 02 has no day 30 "
         "in 1992): the run ends with Type mismatch (error 13) [bad-date]",
         {block("1", "MMMDDDYYYY"), dos({"02/29/1992"})}},
        {"bad-date", {block("1", "MMMDDDYY"), dos({"13/01/92"})},
         "P.PRN:1:1: error: date field 1 (columns 1-8) '13/01/92' is not a valid date (month 13 is not from 1 to "
         "12): the run ends with Type mismatch (error 13) [bad-date]",
         {block("1", "MMMDDDYY"), dos({"00/00/00"})}},
        {"bad-date", {block("1", "YYYYMMDDHHUU"), dos({"199206152400"})},
         "P.PRN:1:1: error: date field 1 (columns 1-12) '199206152400' is not a valid date (hour 24 is beyond "
         "23): the run ends with Type mismatch (error 13) [bad-date]",
         {block("1", "YYYYMMDDHHUU"), dos({"199206152359"})}},
        {"blank-time", {block("1", "aaaaa MMMDDDYYYHHHUU"), dos({"Smith 06/15/92      "})},
         "P.PRN:1:7: warning: date field 2 (columns 7-20) '06/15/92' has a date and no digit in its time columns: "
         "it is written as midnight, '1992-06-15 00:00', a time the report does not give; a time in a field of "
         "its own is empty where it is blank [blank-time]",
         {block("1", "aaaaa MMMDDDYYYHHHUU"), dos({"Smith 06/15/92 07:  "})}},
        {"blank-time", {block("1", "aaaaa MMMDDDYYYHHHUU"), dos({"Smith 06/15/92   :"})},
         "P.PRN:1:7: warning: date field 2 (columns 7-20) '06/15/92   :' has a date and no digit in its time "
         "columns: it is written as midnight, '1992-06-15 00:00', a time the report does not give; a time in a "
         "field of its own is empty where it is blank [blank-time]",
         {block("1", "aaaaa MMMDDDYY HHHUU"), dos({"Smith 06/15/92   :"})}},
        // Letters that give a form readers take for text: once a block, at its template.
        {"bad-date", {block("1", "MMMDDDYYYY"), dos({"1O/15/1992"})},
         "P.PRN:1:1: warning: date field 1 (columns 1-10) '1O/15/1992': the month's columns hold '1O/', letters beside "
         "digits, which are passed over: read as 1 [bad-date]",
         {block("1", "MMMDDDDYYYY"), dos({"06/1st/1992"})}},
        {"date-form", {block("2", "aaaaa YYYYMMM"), dos({"Smith 1992/06", "Jones 1993/01"})},
         "C.CTL:2:7: warning: date field 2 (columns 7-13) writes dates of the form '1992-06' (a year without its "
         "day), which readers take for text, not a date or time; give the template the missing letters' columns, "
         "or use --dates=serial [date-form]",
         {block("2", "aaaaa YYYYMMMDDD"), dos({"Smith 1992/06/15", "Jones 1993/01/02"})}},
        {"date-form", {block("1", "aaaaa MMMDDDYYYYHHH"), dos({"Smith 06/15/1992 07"})},
         "C.CTL:2:7: warning: date field 2 (columns 7-19) writes dates of the form '1992-06-15 07' (an hour without "
         "its minutes), which readers take for text, not a date or time; give the template the missing letters' "
         "columns, or use --dates=serial [date-form]",
         {block("1", "aaaaa MMMDDDYYYYHHHUU"), dos({"Smith 06/15/1992 07:30"})}},
        // Each block's rows have its template's fields: a block whose rows have another number
        // than the first rows is named at the line it begins on. Blank lines and a template
        // without fields make no rows.
        {"ragged-rows", {dos({"aaaaaaaaaa", "2", "aaaaa nnn", "* end"}), dos({"TITLE", "Smith 123", "Jones 456"})},
         "C.CTL:2: warning: the rows of block 2 have 2 fields, the first rows (block 1, control line 1) 1: readers "
         "that take one number of fields for the whole file stop at them or pad them; lines that should give no "
         "row, such as headers, take an empty template line, which writes none [ragged-rows]",
         {dos({"", "2", "aaaaa", "2", "aaaaa nnn", "* end"}), dos({"TITLE", "", "   ", "Smith 123", "Jones 456"})}},
        // A page eject in a block of a date and a number: no text field keeps it, the row is read all the same.
        {"control-byte", {block("3", "MMMDDDYY nnnnn"), dos({"01/02/92 12345", "   \f", "03/04/92 23456"})},
         "P.PRN:2:4: warning: a line of form feeds alone (\\x0c, a page eject within the block's count) is read as a "
         "row and takes one of the block's lines: take the form feeds out (tr -d '\\f' < old > new: the line stays, "
         "blank, one of the block's lines, and gives no row) or, to leave the report as it is, let a block of its own "
         "with an empty template line take such a line (no row either) [control-byte]",
         {block("3", "MMMDDDYY nnnnn"), dos({"01/02/92 12345", "", "03/04/92 23456"})}},
        {"control-byte", {block("1", "aaaaaa nn"), dos({"Ren\x1b   12"})},
         "P.PRN:1:4: warning: text field 1 (columns 1-6) holds an escape (\\x1b, a printer or terminal control), "
         "which the row has as it is: 'Ren\\x1b' [control-byte]",
         {block("1", "aaaaaa nn"), dos({"Ren    12"})}},
        {"multibyte", {block("1", "aaaaaa nn"), dos({"Ren\xe9   12"})},
         "P.PRN:1:4: warning: text field 1 (columns 1-6) holds 'Ren\\xe9', with a byte that is no UTF-8: it takes "
         "one column and is written as it is, and readers that take the file for UTF-8 refuse or misread it "
         "[multibyte]",
         {block("1", "aaaaaa nn"), dos({"Ren\xc3\xa9   12"})}},
        // A one-byte code page's bytes that pair up into a UTF-8 character: a CP437 bar's
        // '\xdb\xb0' takes one column, and the amount after it loses its first digit.
        {"code-page", {block("1", "aaaaa  aaaaaaaa  nnnn"), dos({"North  \xdb\xdb\xdb\xdb\xb0\xb0\xb0\xb0  1250"})},
         "P.PRN:1:11: warning: '\\xdb\\xdb\\xdb\\xdb\\xb0\\xb0\\xb0\\xb0' holds a byte pair that makes a UTF-8 "
         "character, in a line with bytes that are no UTF-8 (a one-byte code page's text, such as CP437 or CP850?): "
         "--csv counts such a pair one column, so the text after it stands one column left of the template's "
         "columns and a field there may lose a character [code-page]",
         {block("1", "aaaaa  aaaaaaaa  nnnn"), dos({"North  \xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb  1250"})}},
        // Lines that are no UTF-8 and a line whose code page letters happen to be UTF-8: once,
        // at the end, at the first line of UTF-8.
        {"code-page", {block("2", "aaaaaaaa     nnnn"), dos({"MU\xa5OZ        1250", "\xd6\xa5IGUEZ      1300"})},
         "P.PRN:2:1: warning: '\\xd6\\xa5IGUEZ' holds UTF-8 characters of more than one byte while 1 line is no "
         "UTF-8 (line 1), and a report is one or the other: if it is in a one-byte code page, those characters are "
         "pairs of its letters, which --csv counts one column each, moving the text after them left: convert it to "
         "UTF-8 first (iconv -f CP850 -t UTF-8 old > new, with the report's code page); if it is UTF-8, the lines "
         "that are no UTF-8 are the ones to mend [code-page]",
         {block("2", "aaaaaaaa     nnnn"), dos({"MU\xc3\x91OZ        1250", "\xc3\x8d\xc3\x91IGUEZ      1300"})}},
        // UTF-8 characters last on their lines make a report of both kinds too, as slatefix counts it.
        {"code-page", {block("3", "nnnnn aaaaaaaaaa"), dos({"12345 Jos\xc3\xa9", "23456 M\xfcller", "34567 Ren\xc3\xa9"})},
         "P.PRN:1:10: warning: 'Jos\\xc3\\xa9' holds UTF-8 characters of more than one byte (2 lines, the first here) "
         "while 1 line is no UTF-8 (line 2), and a report is one or the other: if it is in a one-byte code page, "
         "those characters are pairs of its letters, which --csv counts one column each, moving the text after them "
         "left: convert it to UTF-8 first (iconv -f CP850 -t UTF-8 old > new, with the report's code page); if it "
         "is UTF-8, the lines that are no UTF-8 are the ones to mend [code-page]",
         {block("3", "nnnnn aaaaaaaaaa"), dos({"12345 Jos\xc3\xa9", "23456 M\xc3\xbcller", "34567 Ren\xc3\xa9"})}},
        // Characters shown zero columns wide take a column each: once a report, as the wide ones.
        {"multibyte", {block("2", "aaaaaa nnn"), dos({"Mu\xcc\x88ller 100", "Smith  200"})},
         "P.PRN:1:3: warning: 'Mu\\xcc\\x88ller' holds characters shown zero columns wide (combining marks such as "
         "U+0308 after a letter, U+200B, U+200C, U+200E, U+200F, U+2060, U+FEFF): --csv counts one column for each, "
         "so where the listing is aligned as it shows, the text after them stands one column further right for each "
         "and a field there may lose a character (the first such line) [multibyte]",
         {block("2", "aaaaaa nnn"), dos({"M\xc3\xbcller 100", "Smith  200\xcc\x88"})}},
        {"multibyte", {block("2", "aaaaa nnn"), dos({"Smith 200", "\xef\xbb\xbf" "Brown 300"})},
         "P.PRN:2:1: warning: '\\xef\\xbb\\xbfBrown' holds characters shown zero columns wide (combining marks such "
         "as U+0308 after a letter, U+200B, U+200C, U+200E, U+200F, U+2060, U+FEFF): --csv counts one column for "
         "each, so where the listing is aligned as it shows, the text after them stands one column further right "
         "for each and a field there may lose a character (the first such line) [multibyte]",
         {block("2", "aaaaa nnn"), dos({"Smith 200", "Brown 300\xe2\x80\x8b"})}},
        // A zero-width non-joiner moves the text after it; a variation selector after a symbol
        // (its emoji or its text form) joins it into one character shown as one.
        {"multibyte", {block("2", "aaaaaaaaa nnn"), dos({"ab\xe2\x80\x8c" "cd     100", "Smith     200"})},
         "P.PRN:1:3: warning: 'ab\\xe2\\x80\\x8ccd' holds characters shown zero columns wide (combining marks such "
         "as U+0308 after a letter, U+200B, U+200C, U+200E, U+200F, U+2060, U+FEFF): --csv counts one column for "
         "each, so where the listing is aligned as it shows, the text after them stands one column further right "
         "for each and a field there may lose a character (the first such line) [multibyte]",
         {block("2", "aaaaaaaaa nnn"),
          dos({"Warn \xe2\x9a\xa0\xef\xb8\x8f   100", "Smile \xe2\x98\xba\xef\xb8\x8e  200"})}},
        // Columns are characters: the field's edge cuts "Müller" after its fifth letter.
        {"field-cut", {block("1", "aaaaa nn"), dos({"M\xc3\xbcller 12"})},
         "P.PRN:1:5: warning: text field 1 (columns 1-5) ends inside 'M\\xc3\\xbcller' and takes only "
         "'M\\xc3\\xbclle' [field-cut]",
         {block("1", "aaaaaa nn"), dos({"M\xc3\xbcller 12"})}},
        {"outside-fields", {block("3", "aaaaaa"), dos({"M\xc3\xbcller X", "Jones", "Brown"})},
         "P.PRN:1:8: warning: column 8 holds 'X', which no field takes: it is not in the row [outside-fields]",
         {block("3", "aaaaaa a"), dos({"M\xc3\xbcller X", "Jones", "Brown"})}},
        {"uncovered", {block("2", "aaaaaa"), dos({"M\xc3\xbcller X", "Jones  Y"})},
         "P.PRN:1:8: warning: column 8 is not blank in most non-blank lines of the block (2 of 2), and no field takes it "
         "[uncovered]",
         {block("2", "aaaaaa a"), dos({"M\xc3\xbcller X", "Jones  Y"})}},
    };
    // The same two runs and checks as for the classic table, with --csv in both. The option has to
    // be in the clean run as well: without it that run would follow the classic rules and say
    // nothing about the rule at hand.
    for (const KindCase& c : cases) {
        int status = 0;
        const std::string out = run_all(c.shows, status, {"--csv"});
        EXPECT_TRUE(has_line(out, c.line)) << c.kind << ": wanted\n" << c.line << "\ngot\n" << out;
        EXPECT_NE(status, 0) << c.kind;
        const std::string clean = run_all(c.clean, status, {"--csv"});
        // As in the classic table, only this row's tag must be missing; other findings in the
        // clean output are let through.
        EXPECT_EQ(clean.find("[" + c.kind + "]"), std::string::npos) << c.kind << ":\n" << clean;
    }
}

// Traps of --csv only: the classic rows write a date's blank time as a fraction of 0, and end
// their rows early, so that rows of a file differ in length as they always have.
// The classic rows count bytes, right for a one-byte code page: a line that holds a byte that
// is no UTF-8 is such text, also where some of its byte pairs happen to make a UTF-8
// character; a line of UTF-8 letters of more than one byte is warned of.
// A page eject is one warning for its line, as slatefix counts it: not one for each text field
// that takes a form feed, and also where no text field takes one.
TEST(CheckWarnings, PageEjectIsOneWarningForTheLine) {
    // The pairs differ in which field takes the form feed. Under 'aaaa aaaa' the feeds stand in
    // columns 3 and 6, one in each text field, so a count by field would give two warnings. In the
    // next two pairs they fall in a date or a number field. In the last the feed is in column 1,
    // and the only field begins in column 4, so no field takes it.
    const std::pair<std::string, std::string> cases[] = {
        {"aaaa aaaa", "  \f  \f"}, {"MMMDDDYY nnnnn", "\f"}, {"nnnnn MMMDDDYY", "\f \f"}, {"   nnnnn", "\f"}};
    // Each pair is run in both dialects, as the rule of one warning for the line does not depend
    // on how rows are written.
    for (const auto& [tmpl, eject] : cases)
        for (const bool csv : {false, true}) {
            int status = 0;
            std::vector<std::string> options;
            if (csv) options.push_back("--csv");
            // The count of 2 keeps the eject inside the block, followed by an ordinary line 'x'. A
            // line with form feeds alone is what the warning is about, so the second line must
            // hold none.
            const std::string out = run_all({block("2", tmpl), dos({eject, "x"})}, status, options);
            std::size_t n = 0;
            // Counts how often the phrase occurs. Each search starts one byte after the last
            // match, which moves the loop on; starting at the match itself would find it again
            // without end.
            for (std::size_t at = out.find("a page eject within"); at != std::string::npos;
                 at = out.find("a page eject within", at + 1))
                ++n;
            // Exactly one is asked for: 0 would mean that the eject went unnoticed, and 2 that it
            // was told once for each field.
            EXPECT_EQ(n, 1u) << tmpl << (csv ? " --csv\n" : "\n") << out;
            // 'holds a form feed' is the wording for a text field with a form feed among other
            // text. Seeing it here would mean that the same line was told a second time under that
            // rule.
            EXPECT_EQ(out.find("holds a form feed"), std::string::npos) << out;
        }
}

// Only the multibyte tag is judged, in both directions, by one comparison with the row's warned
// flag; the exit status is left alone because the lines may give other findings.
TEST(CheckWarnings, ClassicMultibyteOnlyForLinesOfUtf8) {
    // The first three lines mix valid and invalid sequences. In the bar the fourth \xdb and the
    // first \xb0 form a valid pair, but \xdb before \xdb does not. Among the corners \xcd\xbb and
    // \xc4\xbf are valid pairs, while \xc9 before \xcd is not. In the name \xd6\xa5 is a pair and
    // the earlier \xa5 stands alone. One invalid byte is enough to keep the line from being warned
    // of. The last two lines are UTF-8 from end to end.
    const struct {
        const char* what;
        std::string line;
        bool warned;
    } cases[] = {
        {"a CP437 bar", "North  \xdb\xdb\xdb\xdb\xb0\xb0\xb0\xb0  1250", false},
        {"CP437 frame corners", "\xc9\xcd\xcd\xbb \xc4\xbf     1250", false},
        {"a CP850 name", "MU\xa5OZ \xd6\xa5        1250", false},
        {"UTF-8 letters", "M\xc3\xbcller           1250", true},
        {"a UTF-8 bar", "North  \xe2\x96\x88\xe2\x96\x91    1250", true},
    };
    for (const auto& c : cases) {
        int status = 0;
        const std::string out = run_all({block("1", "aaaaa  aaaaaaaa  nnnn"), dos({c.line})}, status);
        EXPECT_EQ(out.find("[multibyte]") != std::string::npos, c.warned) << c.what << ":\n" << out;
    }
}

// Runs the same files in both dialects and wants the tag with --csv and not without it. The sister
// test KindsTheCsvDialectHasNot does the reverse.
TEST(CheckWarnings, KindsOfTheCsvDialectOnly) {
    // Each pair is one that shows its kind in the --csv table above, so the wording is checked
    // there and only the presence of the tag here.
    const struct {
        std::string kind;
        Files files;
    } traps[] = {
        {"blank-time", {block("1", "aaaaa MMMDDDYYYHHHUU"), dos({"Smith 06/15/92      "})}},
        {"ragged-rows", {dos({"aaaaaaaaaa", "2", "aaaaa nnn", "* end"}), dos({"TITLE", "Smith 123", "Jones 456"})}},
        {"date-form", {block("1", "aaaaa YYYYMMM"), dos({"Smith 1992/06"})}},
        {"code-page", {block("1", "aaaaa  aaaaaaaa  nnnn"), dos({"North  \xdb\xdb\xdb\xdb\xb0\xb0\xb0\xb0  1250"})}},
    };
    for (const auto& t : traps) {
        int status = 0;
        // The --csv run comes first and proves that the files hold the trap. Without it the
        // classic check below would also pass for files that hold nothing to find.
        const std::string csv = run_all(t.files, status, {"--csv"});
        EXPECT_NE(csv.find("[" + t.kind + "]"), std::string::npos) << t.kind << ":\n" << csv;
        // The same files with the option left out, so a difference in the result can come from
        // nothing but the dialect.
        const std::string classic = run_all(t.files, status);
        EXPECT_EQ(classic.find("[" + t.kind + "]"), std::string::npos) << t.kind << ":\n" << classic;
    }
}

// date-form tells what --csv writes: a form readers take for text only where the writing
// ends at a year, month or hour, and a part missing between two the field has (written as 01
// or 00) by name. Each template's warnings, exactly, over a line that makes a valid date.
TEST(CheckWarnings, DateFormsAsTheCsvWritesThem) {
    // The tails shared by the two sorts of warning. Both begin with the parenthesis that a row
    // leaves open: "(an hour without its minutes" + Text gives the complete line. Text is for a
    // form that readers take for text, and it also offers --dates=serial.
    const std::string Text = "), which readers take for text, not a date or time; give the template the missing "
                             "letters' columns, or use --dates=serial [date-form]";
    // For a part that is missing between two others and is filled with 00 or 01. The form as such
    // is a date or time, so this tail speaks of a value the report does not give and does not
    // mention --dates=serial.
    const std::string Fill = "), which the report does not give; give the template the missing letters' columns "
                             "[date-form]";
    const struct {
        const char* tmpl;
        const char* line;
        std::vector<std::string> warnings;
    } cases[] = {
        {"YYYYMMDDHHSS", "199206150730",
         {"C.CTL:2:1: warning: date field 1 (columns 1-12) has no minute letters between its year and second: every "
          "date is taken with the minute as 00 (as '1992-06-15 07:00:45'" + Fill}},
        {"YYYYMMSS", "19920615",
         {"C.CTL:2:1: warning: date field 1 (columns 1-8) has no day, hour or minute letters between its year and "
          "second: every date is taken with the day as 01 and the hour and minute as 00 (as '1992-06-01 00:00:45'" +
          Fill}},
        {"HHHSS", "07 15",
         {"C.CTL:2:1: warning: date field 1 (columns 1-5) has no minute letters between its hour and second: every "
          "date is taken with the minute as 00 (as '07:00:45'" + Fill}},
        {"YYYYYDD", "1992 15",
         {"C.CTL:2:1: warning: date field 1 (columns 1-7) has no month letters between its year and day: every date "
          "is taken with the month as 01 (as '1992-01-15'" + Fill}},
        {"YYYYYHHH", "1992 07",
         {"C.CTL:2:1: warning: date field 1 (columns 1-8) writes dates of the form '1992-01-01 07' (an hour without "
          "its minutes" + Text,
          "C.CTL:2:1: warning: date field 1 (columns 1-8) has no month or day letters between its year and hour: "
          "every date is taken with the month and day as 01 (as '1992-01-01 07'" + Fill}},
        {"YYYYMM", "199206",
         {"C.CTL:2:1: warning: date field 1 (columns 1-6) writes dates of the form '1992-06' (a year without its day" +
          Text}},
        {"YYYYMMDDHHUUSS", "19920615073045", {}},
        {"HHHUU", "07 30", {}},
        {"MMMDD", "06 15", {}},
    };
    for (const auto& c : cases) {
        int status = 0;
        // One block with one line. The line makes a valid date under its template, so that the
        // block does write a date and no error stops the run before it.
        const std::string out = run_all({block("1", c.tmpl), dos({c.line})}, status, {"--csv"});
        std::vector<std::string> got;
        // Cuts the output at each line feed and keeps the lines that end with the tag. end is set
        // in the loop's condition and used both for the length of the line and for the next start;
        // text after the last line feed is not looked at.
        for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
            if (const std::string l = out.substr(at, end - at); l.ends_with("[date-form]")) got.push_back(l);
        // Compares the whole lists, so a warning too many, one too few or two in another order
        // fails as well as a wrong word does.
        EXPECT_EQ(got, c.warnings) << c.tmpl << "\n" << out;
    }
}

// A block the report never reaches writes no dates: no date-form for it, in the preview and
// with --all alike.
TEST(CheckWarnings, NoDateFormForABlockWithoutLines) {
    testing_support::TempDir dir;
    // Block 1 asks for 1000 lines and the report has one, so the report runs out long before block
    // 2. The template YYYYMMM of that block would give a date-form if a line reached it: the test
    // above wants one for the like template YYYYMM.
    dir.write("C.CTL", dos({"* t", "1000", "aaa", "1", "YYYYMMM", "* end"}));
    dir.write("P.PRN", dos({"abc"}));
    // Once without --all and once with it. The first element names its type in full because the
    // list's type is deduced from it; the second can then be plain braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--csv", "C.CTL", "P.PRN"}, {"--csv", "--all", "C.CTL", "P.PRN"}}) {
        const auto r = run_check(dir, args);
        EXPECT_EQ(r.out.find("[date-form]"), std::string::npos) << r.out;
        // Proves that the checker did see the report end before block 2. Without this line the
        // missing date-form could also come from a run that failed early.
        EXPECT_NE(r.out.find("[report-length]"), std::string::npos) << r.out;
    }
}

// Traps of the classic rows that --csv does not have: each fixture shows its kind without
// --csv, and not with it.
TEST(CheckWarnings, KindsTheCsvDialectHasNot) {
    // Unlike KindCase this has no wanted line: the wording of the classic findings is checked in
    // the first table, and here the tag is enough.
    struct Trap {
        std::string kind;
        Files files;
    };
    // A kind appears more than once where several of its rules fall away with --csv: number-cut is
    // tried with a sign after the number, with CR and DB and with parentheses. The multibyte row
    // shows why columns matter: 'Müller' is 7 bytes, which moves the 12 to columns 9-10 and past
    // the field at 8-9, but as 6 characters it leaves the 12 in the field.
    const Trap traps[] = {
        {"quote-in-text", {block("1", "aaaaaaaaaaaaaa"), dos({"\"Eagle\" Supply"})}},
        {"d-exponent", {block("1", "nnnnn"), dos({" 0.07"})}},
        {"d-exponent", {block("1", "nnnnnnnnnnnnnnnnnn"), dos({"10000000000000000"})}},
        {"blank-date", {block("1", "aaaaa MMMDDDYYYY aaa"), dos({"Smith            x"})}},
        {"line-ends", {block("3", "aaaaa"), "one\ntwo\nthree\n"}},
        {"line-ends", {"1\naaaaa\n* end\n", dos({"one"})}},
        {"multibyte", {block("1", "aaaaaa nn"), dos({"M\xc3\xbcller 12"})}},
        {"number-cut", {block("1", "nnnnnnn"), dos({"150.00-"})}},
        {"number-cut", {block("1", "nnnnn"), dos({"  5CR"})}},
        {"number-cut", {block("1", "nnnnnnnnnnnn"), dos({"1,234.56 CR"})}},
        {"number-cut", {block("1", "nnnnn"), dos({"  5DB"})}},
        {"number-cut", {block("1", "nnnnnnn"), dos({"(37.90)"})}},
        {"run-ends", {block("1", "nnnnn"), dos({"12.5%"})}},
        {"run-ends", {block("1", "nnnnn"), dos({" 1.5&"})}},
        {"bad-date", {block("1", "MMMDDDYYYY"), dos({"06/15/1492"})}}, // years as written with --csv
        {"two-digit-year", {block("1", "MMMDDDYYYY"), dos({"06/15/0092"})}},
    };
    for (const Trap& t : traps) {
        int status = 0;
        const std::string classic = run_all(t.files, status);
        // Guards the table itself: if a pair stopped being a trap in the classic rows, the check
        // for --csv below would pass without testing anything.
        EXPECT_NE(classic.find("[" + t.kind + "]"), std::string::npos) << t.kind << ": not a trap at all:\n" << classic;
        const std::string csv = run_all(t.files, status, {"--csv"});
        // Only the tag of this row has to be missing. The --csv run may report the same text under
        // another kind.
        EXPECT_EQ(csv.find("[" + t.kind + "]"), std::string::npos) << t.kind << " with --csv:\n" << csv;
    }
}

// With --csv, CR LF, CR alone and LF alone each end a line of either file, as slatefix --csv
// reads them: the lines named in the warnings are those lines.
TEST(CheckWarnings, CsvLineNumbersWithEveryLineEnd) {
    const Files f{"* LF alone\n4\r\naaaaa nnnnn\r* a control line of its own\nnnnnn/\n* end\n",
                  "one       1\ntwo       2\rthree   n/a\r\nfour  12 34\n12345\n"};
    int status = 0;
    const std::string out = run_all(f, status, {"--csv"});
    // 'three' takes columns 1-5 and three blanks follow, so n/a begins in column 9, inside field 2
    // (7-11). The finding names the column where the text begins, not the field's first.
    EXPECT_TRUE(has_line(out, "P.PRN:3:9: warning: number field 2 (columns 7-11) reads 'n/a' as an empty field: it "
                              "holds no number [not-a-number]"))
        << out;
    EXPECT_TRUE(has_line(out, "P.PRN:4:7: warning: number field 2 (columns 7-11) reads '12 34' as 12: the text after "
                              "the blank is dropped [number-cut]"))
        << out;
    EXPECT_TRUE(has_line(out, "C.CTL:5:6: error: '/' at column 6 is no field letter: slatefix stops with \"Invalid "
                              "field specifier\" [template]"))
        << out;
    // In this dialect each of the three endings is a proper line end, so mixing them must not
    // bring up the classic warning about lines run together.
    EXPECT_EQ(out.find("[line-ends]"), std::string::npos) << out;
    // The bad template is an error, which outweighs the two warnings of the report and gives 2
    // rather than 1.
    EXPECT_EQ(status, 2);
}

// Steps through four control files in one folder, each written over the one before, so the order
// of writes and runs has to be kept. In the header lines of this file the label is padded to 20
// columns, with the file name from column 21: ten blanks after INPUT FILE, nine after OUTPUT FILE.
TEST(CheckWarnings, HeaderLines) {
    testing_support::TempDir dir;
    dir.write("P.PRN", dos({"one"}));
    dir.write("C.CTL", dos({"INPUT FILE          P.PRN", "aaaaa", "* end"}));
    auto r = run_check(dir, {"C.CTL"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has_line(r.out, "C.CTL:2: error: line 2 is no OUTPUT FILE line: slatefix shows \"OUTPUT FILE "
                                "missing\" and stops [header]"))
        << r.out;
    // The complete pair of header lines. The status must be 0, so the rest is chosen to raise
    // nothing: one text field, one line that fits it, and a closing comment.
    dir.write("C.CTL", dos({"INPUT FILE          P.PRN", "OUTPUT FILE         P.CSV", "aaaaa", "* end"}));
    r = run_check(dir, {"C.CTL"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("[header]"), std::string::npos);
    EXPECT_FALSE(dir.exists("P.CSV")) << "the check writes no file";
    // With the report on the command line, the header lines are passed over all the same.
    r = run_check(dir, {"C.CTL", "P.PRN"});
    EXPECT_EQ(r.status, 0) << r.out;
    // The broken header again, now with the report on the command line. The error stays the same:
    // naming the report there does not lift the rule that an OUTPUT FILE line follows an INPUT
    // FILE line.
    dir.write("C.CTL", dos({"INPUT FILE          P.PRN", "aaaaa", "* end"}));
    r = run_check(dir, {"C.CTL", "P.PRN"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has_line(r.out, "C.CTL:2: error: line 2 is no OUTPUT FILE line: slatefix shows \"OUTPUT FILE "
                                "missing\" and stops [header]"))
        << r.out;
    // Header lines anywhere else are templates.
    dir.write("C.CTL", dos({"aaaaa", "OUTPUT FILE         P.CSV", "* end"}));
    r = run_check(dir, {"C.CTL", "P.PRN"});
    EXPECT_EQ(r.status, 2);
    // The file begins with a template, so the OUTPUT FILE line after it is read as one too and
    // fails at its first letter. The message adds the hint about header lines, which the other bad
    // templates in this file do not get.
    EXPECT_TRUE(has_line(r.out, "C.CTL:2:1: error: 'O' at column 1 is no field letter: slatefix stops with "
                                "\"Invalid field specifier\"; an OUTPUT FILE line is a header line only right "
                                "after the INPUT FILE line [template]"))
        << r.out;
}

// Joins the given number of copies of part; zero or less gives an empty string. It builds a path
// that is too long as a whole although none of its parts is.
static std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// The output file an OUTPUT FILE line names, as slatefix would refuse it before converting
// anything; the check creates nothing.
TEST(CheckWarnings, OutputFileOfTheHeaderLines) {
    testing_support::TempDir dir;
    dir.write("P.PRN", dos({"one"}));
    // An assertion, as rows further down rely on the folder: one names SUB itself as the output
    // file, and the last check names a file in it.
    ASSERT_EQ(::mkdir(dir.file("SUB").c_str(), 0755), 0);
    // The end shared by the expected lines of this test, kept apart from the error texts so that
    // each of those ends with its number in parentheses, which the code below reads out.
    const std::string tail = " before it converts anything, unless slatefix's command line gives the output file [header]";
    // Each error text must end with '(error N)', as N is compared with the exit status of
    // slatefix. The limits are passed closely: 256 x's are one more than a part may have, and 2100
    // times './' with O.CSV make 4205 bytes against 4095 while no part is long. './p.prn' counts
    // as the report P.PRN in spite of the prefix and the small letters. 'NODIR/X/' shows which
    // error comes first: the missing folder goes before the slash at the end.
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {"P.PRN", "the OUTPUT FILE line names the report: slatefix ends with File already open (error 55)"},
        {"./p.prn", "the OUTPUT FILE line names the report: slatefix ends with File already open (error 55)"},
        {"C.CTL", "the OUTPUT FILE line names the control file: slatefix ends with File already open (error 55)"},
        {"", "the OUTPUT FILE line names no file: slatefix ends with Bad file name or number (error 52)"},
        {"NODIR/O.CSV", "the OUTPUT FILE line names a file in a folder that does not exist: slatefix ends with Path "
                        "not found (error 76)"},
        {"SUB", "the OUTPUT FILE line names a folder: slatefix ends with Path/File access error (error 75)"},
        {"O<.CSV", "the OUTPUT FILE line's name holds a character slatefix refuses in a name (+ , : ; < = > [ ] | \" "
                   "* ? or a control character) or goes above / with ..: slatefix ends with Bad file name (error 64)"},
        {"LPT1:O.CSV", "the OUTPUT FILE line's name begins with an old device name and a colon (such as LPT1:): "
                       "slatefix ends with Device unavailable (error 68)"},
        {std::string(256, 'x'), "the OUTPUT FILE line's name is too long for the system (a part between "
                                          "slashes longer than 255 bytes, or the whole longer than 4095): slatefix ends "
                                          "with Bad file name (error 64)"},
        {repeat("./", 2100) + "O.CSV", "the OUTPUT FILE line's name is too long for the system (a part "
                                                  "between slashes longer than 255 bytes, or the whole longer than "
                                                  "4095): slatefix ends with Bad file name (error 64)"},
        {"NEWDIR/", "the OUTPUT FILE line's name ends with a slash, which makes it a folder's name: no file can be made "
                    "under it: slatefix ends with Path/File access error (error 75)"},
        {"NODIR/X/", "the OUTPUT FILE line names a file in a folder that does not exist: slatefix ends with Path not "
                     "found (error 76)"},
        {"P.PRN/O.CSV", "the OUTPUT FILE line names a file below one that is no folder: slatefix ends with Path not "
                        "found (error 76)"},
    };
    for (const auto& c : cases) {
        // Puts the output name of the row into each failure message, since the expectations below
        // look the same for all rows.
        SCOPED_TRACE(c.name);
        dir.write("C.CTL", dos({"INPUT FILE          P.PRN", "OUTPUT FILE         " + std::string(c.name), "aaaaa",
                                "* end"}));
        // The error must be the same whether the report comes from the INPUT FILE line or from the
        // command line, because neither form gives an output file, and so the OUTPUT FILE line
        // counts in both.
        for (const std::vector<std::string>& names : {std::vector<std::string>{"C.CTL"}, {"C.CTL", "P.PRN"}}) {
            const auto r = run_check(dir, names);
            EXPECT_EQ(r.status, 2) << r.out;
            EXPECT_TRUE(has_line(r.out, "C.CTL:2: error: " + c.error + tail)) << r.out;
        }
        // slatefix ends with that very error.
        testing_support::RunOptions o;
        // Only the control file is passed. An output file on the command line would take the place
        // of the OUTPUT FILE line, and the error foretold would not come up.
        o.args = {"C.CTL"};
        // The names in the header lines are relative, so slatefix has to start in the folder where
        // the files were written.
        o.cwd = dir.path;
        const auto run = testing_support::run_program(testing_support::slatefix_path(), o);
        // Finds the last '(error ' in the text, so that any earlier use of the phrase would not
        // matter.
        const auto at = c.error.rfind("(error ");
        // Cuts the digits out and compares them with the exit status. '(error ' is 7 characters
        // long, so the digits begin at at + 7; taking 8 from the length that is left also drops
        // the closing parenthesis. For '(error 55)', 10 characters from at, that leaves 2: '55'.
        EXPECT_EQ(std::to_string(run.status), c.error.substr(at + 7, c.error.size() - at - 8)) << run.err;
    }
    // Links: to a file in a folder that does not exist, directly or through another link, and
    // a loop.
    ASSERT_EQ(::symlink("NODIR/X.CSV", dir.file("DANGLING.CSV").c_str()), 0);
    // A symbolic link can be made whether or not its target exists, so links into a missing folder
    // and onto themselves are allowed here. These are assertions because the loop below would test
    // something else without them.
    ASSERT_EQ(::symlink("DANGLING.CSV", dir.file("CHAIN.CSV").c_str()), 0);
    ASSERT_EQ(::symlink("LOOP", dir.file("LOOP").c_str()), 0);
    // CHAIN.CSV must give the same text as DANGLING.CSV, so links have to be followed to their
    // end. The loop has no end to follow to and gets words of its own, but the same Path not
    // found, error 76.
    for (const auto& [name, error] : {std::pair<std::string, std::string>{"DANGLING.CSV", "the OUTPUT FILE line names a file in a folder that does not exist"},
                                      {"CHAIN.CSV", "the OUTPUT FILE line names a file in a folder that does not exist"},
                                      {"LOOP", "the OUTPUT FILE line names a loop of links"}}) {
        SCOPED_TRACE(name);
        dir.write("C.CTL", dos({"INPUT FILE          P.PRN", "OUTPUT FILE         " + name, "aaaaa", "* end"}));
        const auto r = run_check(dir, {"C.CTL"});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(has_line(r.out, "C.CTL:2: error: " + error + ": slatefix ends with Path not found (error 76)" + tail))
            << r.out;
    }
    // The counterpart to the refused names: the folder exists and the file does not, which is an
    // ordinary new output file and gives no finding.
    dir.write("C.CTL", dos({"INPUT FILE          P.PRN", "OUTPUT FILE         SUB/O.CSV", "aaaaa", "* end"}));
    EXPECT_EQ(run_check(dir, {"C.CTL"}).status, 0);
    // Judging that a file could be made must not make it.
    EXPECT_FALSE(dir.exists("SUB/O.CSV"));
}

// Both header lines name R.PRN and the report is named after the control file: slatefix
// overwrites R.PRN, which it does not read, and says so; the check warns of it the same.
TEST(CheckWarnings, OutputFileThatIsTheInputFileLinesFile) {
    // The same folder goes through three states, and the result depends on whether R.PRN exists,
    // so the steps cannot change places. The report X.PRN fits its block exactly, two lines of
    // three letters, which leaves the header warning as the one thing that can change the status.
    testing_support::TempDir dir;
    dir.write("C.CTL", dos({"INPUT FILE          R.PRN", "OUTPUT FILE         R.PRN", "2", "aaa", "* end"}));
    dir.write("X.PRN", dos({"xxx", "yyy"}));
    const std::string warning = "C.CTL:2: warning: the OUTPUT FILE line names the file the INPUT FILE line names, "
                                "which slatefix does not read when the command line names the report (as here): "
                                "slatefix overwrites it with this report's rows, unless its command line gives the "
                                "output file [header]";
    auto r = run_check(dir, {"--all", "C.CTL", "X.PRN"});
    EXPECT_EQ(r.status, 0) << r.out; // no R.PRN yet: nothing is overwritten
    // From here on there is a file to lose, and nothing else has changed since the run above, so
    // the warning below can only come from its existence.
    dir.write("R.PRN", dos({"one", "two"}));
    r = run_check(dir, {"--all", "C.CTL", "X.PRN"});
    // 1 and not 2: slatefix does convert the report here, so this is a warning and no error that
    // ends the run.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has_line(r.out, warning)) << r.out;
    // R.PRN still exists, but the output goes to O.CSV. The status falls back to 0, so it is the
    // shared name that is warned of, not an INPUT FILE line left unused.
    dir.write("C.CTL", dos({"INPUT FILE          R.PRN", "OUTPUT FILE         O.CSV", "2", "aaa", "* end"}));
    EXPECT_EQ(run_check(dir, {"--all", "C.CTL", "X.PRN"}).status, 0);
}

// An OUTPUT FILE line naming standard output or error: slatefix refuses it into a file and
// mixes the rows into a pipe. Warned of by any of the system's names for them.
TEST(CheckWarnings, OutputFileThatIsAStandardStream) {
    testing_support::TempDir dir;
    dir.write("R.PRN", dos({"one"}));
    // Three ways to name a standard stream: by name, by descriptor number under /dev/fd and
    // through /proc. Descriptor 1 is standard output, 2 is standard error.
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/2"}) {
        SCOPED_TRACE(name);
        dir.write("C.CTL", dos({"INPUT FILE          R.PRN", std::string("OUTPUT FILE         ") + name, "1", "aaa", "* end"}));
        const auto r = run_check(dir, {"--all", "C.CTL"});
        // A warning and no error, as the outcome depends on where the stream goes when slatefix is
        // run: refused for a file, mixed with other lines for a pipe.
        EXPECT_EQ(r.status, 1) << r.out;
        // The second character tells the names apart: it is 'p' in /proc/self/fd/2, the one that
        // stands for standard error, and 'd' in the two under /dev. A new name in the list, such
        // as another under /dev for standard error, would need another test here.
        EXPECT_TRUE(has_line(r.out, std::string("C.CTL:2: warning: the OUTPUT FILE line names standard ") +
                                        (name[1] == 'p' ? "error" : "output") +
                                        ": slatefix ends with File already open (error 55) where it goes to a file, "
                                        "and writes the rows among its other lines where it is a pipe; name a file "
                                        "of its own [header]"))
            << r.out;
    }
}

// The current folder removed while standing in it: the relative OUTPUT FILE name is worded as
// slatefix words it, with the same error.
TEST(CheckWarnings, OutputFileFromAGoneCurrentFolder) {
    testing_support::TempDir dir;
    dir.write("P.PRN", dos({"one"}));
    // The report has an absolute name because nothing relative can be found from a removed folder.
    // That leaves REL.CSV as the one name that fails.
    dir.write("C.CTL", dos({"INPUT FILE          " + dir.file("P.PRN"), "OUTPUT FILE         REL.CSV", "1", "aaaaa",
                            "* end"}));
    // A shell does this because the folder has to vanish under a process that stands in it. It
    // enters a new folder G, removes it by way of its parent and then starts the program from
    // there. The && stops the chain if a step fails, so the program cannot run from a folder that
    // still exists.
    const std::string gone = "cd '" + dir.path + "' && mkdir G && cd G && rmdir ../G && ";
    testing_support::RunOptions o;
    // The program and the control file are both given by path, the control file in the test's own
    // folder, so that it is still found. The wanted line below therefore begins with that path and
    // not with C.CTL.
    o.args = {"-c", gone + "'" + check_path() + "' '" + dir.file("C.CTL") + "'"};
    const auto r = testing_support::run_program("/bin/sh", o);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(has_line(r.out, dir.file("C.CTL") + ":2: error: the OUTPUT FILE line names REL.CSV, and the current "
                                "folder, which the name is taken from, is gone: slatefix ends with Device unavailable "
                                "(error 68) before it converts anything, unless slatefix's command line gives the "
                                "output file [header]"))
        << r.out;
    // The same steps, with slatefix in place of the checker. Each run makes and removes G anew, so
    // the first leaves nothing in the way of the second.
    o.args = {"-c", gone + "'" + testing_support::slatefix_path() + "' '" + dir.file("C.CTL") + "'"};
    const auto run = testing_support::run_program("/bin/sh", o);
    // The shell ends with the status of its last command, here slatefix, and 68 is the error
    // number that the checker has just foretold.
    EXPECT_EQ(run.status, 68);
    EXPECT_EQ(run.err, "slatefix: REL.CSV, the current folder, which the name is taken from, is gone: Device unavailable\n");
}

// Three error lines and three warning lines of a kind are quoted in each block, the rest
// counted in one note that says how many of them are errors; the summary has a row for each.
TEST(CheckWarnings, ThreeLinesQuotedPerKindAndBlock) {
    // The counts of quoted findings are held apart from the lines that must appear, since the
    // limit of three is about how many are printed and the summary about how many there are.
    struct QuoteCase {
        std::string name;
        Files files;
        int status;
        std::string kind;
        // Findings of the row's kind that are printed on lines of their own, over all blocks. A
        // warning and an error each have their own limit of three, so one block can give up to
        // six.
        int warnings, errors; // lines quoted
        std::vector<std::string> lines; // lines the output must hold
    };
    const QuoteCase cases[] = {
        {"warnings in two blocks",
         {dos({"5", "nnnnn", "2", "nnnnn", "* end"}), dos({"n/a", "x", "y", "z", "w", "n/a", "q"})},
         1,
         "not-a-number",
         5, // three in block 1, both of block 2
         0,
         {"P.PRN:4: note: 2 more lines of block 1 like these, from line 4 to line 5 [not-a-number]",
          "  not-a-number    warning        7 lines in 2 blocks"}},
        // Month 13 rolls over, month 14 ends the run: the error is quoted after three warnings.
        {"an error after three warnings",
         {block("10", "MMMDDDYYYY"), dos({"13/01/1993", "13/02/1993", "13/03/1993", "14/01/1993", "01/01/1993"})},
         2,
         "bad-date",
         3,
         1,
         {"P.PRN:4:1: error: date field 1 (columns 1-10) '14/01/1993' has month 14: the run ends with Subscript out "
          "of range (error 9) [bad-date]",
          "  bad-date        error          1 line  in 1 block", "  bad-date        warning        3 lines in 1 block",
          "C.CTL over P.PRN: 1 error, 3 warnings"}},
        {"errors among the lines counted",
         {block("10", "MMMDDDYYYY"), dos({"13/01/1993", "14/02/1993", "13/03/1993", "14/01/1993", "01/01/1993",
                                          "13/01/1993", "13/01/1993", "14/01/1993", "14/01/1993", "15/01/1993"})},
         2,
         "bad-date",
         3,
         3,
         {"P.PRN:7: note: 3 more lines of block 1 like these, from line 7 to line 10, 2 of them errors [bad-date]",
          "  bad-date        error          5 lines in 1 block", "  bad-date        warning        4 lines in 1 block"}},
        {"only errors counted",
         {block("5", "MMMDDDYYYY"), dos({"14/01/1993", "14/01/1993", "14/01/1993", "14/01/1993"})},
         2,
         "bad-date",
         0,
         3,
         {"P.PRN:4: note: 1 more line of block 1 like these, an error [bad-date]",
          "  bad-date        error          4 lines in 1 block"}},
        // A line of two date fields, one rolling over and one ending the run, is an error line.
        {"a warning and an error on one line",
         {block("5", "MMMDDDYYYY MMMDDDYYYY"),
          dos({"13/01/1993 01/01/1993", "13/01/1993 01/01/1993", "13/01/1993 01/01/1993", "13/01/1993 14/01/1993"})},
         2,
         "bad-date",
         3,
         1,
         {"P.PRN:4:12: error: date field 2 (columns 12-21) '14/01/1993' has month 14: the run ends with Subscript "
          "out of range (error 9) [bad-date]",
          "  bad-date        error          1 line  in 1 block", "  bad-date        warning        3 lines in 1 block"}},
    };
    for (const QuoteCase& c : cases) {
        int status = 0;
        const std::string out = run_all(c.files, status);
        EXPECT_EQ(status, c.status) << c.name << ":\n" << out;
        int warnings = 0, errors = 0;
        // Goes through the output line by line and counts the findings that carry this row's tag,
        // so other kinds raised by the same files do not disturb the numbers.
        for (const std::string& l : lines_of(out)) {
            if (l.find("[" + c.kind + "]") == std::string::npos) continue;
            // The colons on both sides pick out findings alone. A note has the tag too but says ':
            // note: ', and so adds to neither count.
            if (l.find(": warning: ") != std::string::npos) ++warnings;
            if (l.find(": error: ") != std::string::npos) ++errors;
        }
        EXPECT_EQ(warnings, c.warnings) << c.name << ":\n" << out;
        EXPECT_EQ(errors, c.errors) << c.name << ":\n" << out;
        for (const std::string& l : c.lines) EXPECT_TRUE(has_line(out, l)) << c.name << ": wanted\n" << l << "\ngot\n" << out;
    }
}

TEST(CheckWarnings, IgnoredKindsAreNeitherShownNorCounted) {
    testing_support::TempDir dir;
    dir.write("C.CTL", block("2", "nnnnn MMMDDDYY"));
    dir.write("P.PRN", dos({"n/a   06/15/92", "12    06/15/92"}));
    // The run without --ignore shows that there is something to leave out; the two runs after it
    // would mean nothing otherwise.
    auto r = run_check(dir, {"C.CTL", "P.PRN"});
    EXPECT_EQ(r.status, 1);
    // Both kinds in one option, with a comma between them. Status 0 means that an ignored warning
    // does not count towards the status either.
    r = run_check(dir, {"--ignore=not-a-number,two-digit-year", "C.CTL", "P.PRN"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
    EXPECT_TRUE(has_line(r.out, "C.CTL over P.PRN: nothing found")) << r.out;
    // The same two kinds given as two options, once after an equals sign and once as the next
    // argument. The second must add to the first: if it replaced it, the years would be warned of
    // again.
    r = run_check(dir, {"--ignore=two-digit-year", "--ignore", "not-a-number", "C.CTL", "P.PRN"});
    EXPECT_EQ(r.status, 0) << r.out;
}

// Every line whose text in columns no field takes is not in its row is counted, as slatefix
// counts them in its note at the end of the run.
TEST(CheckWarnings, OutsideFieldsCountedAsTheRunCountsThem) {
    // The two dialects need different numbers to stop the run: '12.5%' ends it in the classic
    // rows, and 1E400 overflows with --csv.
    struct Dialect {
        std::vector<std::string> options;
        std::string run_ends; // a number that ends the run
    };
    for (const Dialect& d : {Dialect{{}, "12.5%"}, Dialect{{"--csv"}, "1E400"}}) {
        const std::string lines = dos({"TITLE   page 1", "", "Smith  12    CR", "Jones  13", "Brown  14     x",
                                       "Green  15      y", "White  16"});
        const Files f{dos({"2", "", "6", "aaaaa  nnnnn", "* end"}), lines + dos({"Black  " + d.run_ends + " z"})};
        int status = 0;
        const std::string out = run_all(f, status, d.options);
        // Lines 3, 5 and 6; not the title (a template without fields), nor line 8, where the run ends.
        EXPECT_TRUE(has_line(out, "  outside-fields  warning        3 lines in 1 block")) << out;
        // The run says its notes only when it ends well: without the line that ends it.
        testing_support::TempDir dir;
        dir.write("C.CTL", f.control);
        // Written without the line that ends the run. The block asks for six lines and finds five,
        // and the count of 3 stays, as the line taken away was not part of it.
        dir.write("P.PRN", lines);
        testing_support::RunOptions o;
        o.args = d.options;
        // Here slatefix gets all three names, control file, report and output file, since the
        // control file has no header lines.
        o.args.insert(o.args.end(), {"C.CTL", "P.PRN", "P.CSV"});
        o.cwd = dir.path;
        const auto run = testing_support::run_program(testing_support::slatefix_path(), o);
        // The same 3 as in the checker's summary: the two programs have to agree on which lines
        // count.
        EXPECT_NE(run.err.find("3 lines hold text in columns that no field takes"), std::string::npos) << run.err;
    }
}

// --ignore leaves out warnings only: a line where the run stops is told, and counted.
TEST(CheckWarnings, IgnoredKindsKeepTheirErrors) {
    // Holds the finding that must stay and the closing total, to show that --ignore changes both
    // what is printed and what is counted.
    struct IgnoreCase {
        std::string kind;
        Files files;
        std::string error; // the line that stays
        std::string total;
    };
    const IgnoreCase cases[] = {
        {"bad-date",
         {block("10", "MMMDDDYYYY"), dos({"13/01/1993", "13/02/1993", "14/01/1993", "01/01/1993"})},
         "P.PRN:3:1: error: date field 1 (columns 1-10) '14/01/1993' has month 14: the run ends with Subscript out of "
         "range (error 9) [bad-date]",
         "C.CTL over P.PRN: 1 error, 0 warnings"},
        {"closing-line",
         {dos({"2", "aaaaa"}), dos({"one", "two"})},
         "C.CTL:2: error: the control file ends with this block's template: after the block the run ends with Input "
         "past end of file (error 62); end the file with one more line, such as a comment [closing-line]",
         "C.CTL over P.PRN: 1 error, 0 warnings"},
    };
    for (const IgnoreCase& c : cases) {
        testing_support::TempDir dir;
        dir.write("C.CTL", c.files.control);
        dir.write("P.PRN", c.files.report);
        const auto r = run_check(dir, {"--ignore=" + c.kind, "C.CTL", "P.PRN"});
        // 2, as without the option. A script that ignores a kind is still told when slatefix would
        // stop.
        EXPECT_EQ(r.status, 2) << c.kind << ":\n" << r.out;
        // With the colons, so that the total '0 warnings' in the last line does not count as a
        // warning.
        EXPECT_EQ(r.out.find(": warning: "), std::string::npos) << c.kind << ":\n" << r.out;
        EXPECT_TRUE(has_line(r.out, c.error)) << c.kind << ":\n" << r.out;
        EXPECT_TRUE(has_line(r.out, c.total)) << c.kind << ":\n" << r.out;
    }
}

// The summary's counts: one line or block in the singular; lines of the files as wholes (past
// the last block) counted in no block.
TEST(CheckWarnings, SummaryCountsInTheRightNumber) {
    // Three control files and two reports in one folder, combined in different ways by the rows
    // below. No status is checked, just the wording of the summary.
    testing_support::TempDir dir;
    dir.write("ONE.CTL", dos({"1", "aaaa", "* end"}));
    dir.write("NONE.CTL", dos({"* no block", "* end"}));
    dir.write("TWO.CTL", dos({"1", "aaaa", "1", "nnnn", "* end"}));
    dir.write("ONE.PRN", dos({"ab"}));
    dir.write("THREE.PRN", dos({"ab", "n/a", "cd"}));
    // Under TWO.CTL 'ab' goes to block 1 and 'n/a' to the number field of block 2, while 'cd' is
    // left over. So one finding has a block and the other has none, and the second ends after '1
    // line'. Where a block follows, 'line' has two blanks after it, which puts 'in' under the same
    // word of a row with 'lines'. NONE.CTL has comments alone, so all three report lines lie past
    // its last block.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> lines; // lines the output must hold
    } cases[] = {
        {"one line in one block", {"--all", "ONE.CTL", "ONE.PRN"}, {"summary: 1 report line in 1 block"}},
        {"lines in no block",
         {"--all", "NONE.CTL", "THREE.PRN"},
         {"summary: 3 report lines in 0 blocks", "  report-length   warning        1 line"}},
        {"lines in blocks and past them",
         {"--all", "TWO.CTL", "THREE.PRN"},
         {"summary: 3 report lines in 2 blocks", "  not-a-number    warning        1 line  in 1 block",
          "  report-length   warning        1 line"}},
    };
    for (const auto& c : cases) {
        const auto r = run_check(dir, c.args);
        // Each row lists the lines it cares about; others in the output are not objected to.
        for (const std::string& line : c.lines) EXPECT_TRUE(has_line(r.out, line)) << c.name << ": " << line << "\n" << r.out;
    }
}
