// The traps slatefix tells of on standard error, found by the check before anything is
// converted: NUL bytes dropped from a line, a byte order mark, a first line that is nearly a
// header line, count lines read otherwise than written, LF line ends in a file of both kinds,
// and the report running out at the start of a block. Whole outputs compared, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_run.h"

using namespace check_test;

namespace {

// A literal with its NUL bytes.
template <std::size_t N> std::string bytes(const char (&s)[N]) { return std::string(s, N - 1); }

struct TrapCase {
    const char* name;
    std::string control; // C.CTL
    std::string report;  // P.PRN
    std::vector<std::string> options;
    int status;
    std::string out; // standard output, exactly
};

void PrintTo(const TrapCase& c, std::ostream* os) { *os << c.name; }

std::string nul_line(const std::string& where, int nuls, int column) {
    return where + ": warning: the line held " +
           (nuls == 1 ? std::string("a NUL byte at column ") + std::to_string(column)
                      : std::to_string(nuls) + " NUL bytes (the first at column " + std::to_string(column) + ")") +
           ", which slatefix drops, moving the text after " + (nuls == 1 ? "it" : "them") +
           " left; to keep the columns, turn NULs into blanks first (tr '\\000' ' ' < old > new) [nul-byte]\n";
}

std::string bom_line(const std::string& file) {
    return file + ":1:1: warning: the file begins with a UTF-8 byte order mark (bytes EF BB BF), read as three "
                  "characters of its first line, which move its columns; save it without the mark (sed "
                  "'1s/^\\xEF\\xBB\\xBF//' old > new) or run with --csv, which passes over it [byte-order-mark]\n";
}

std::string near_header(const std::string& columns) {
    return "line 1 holds INPUT FILE but is no header line, and is read as a control line: a header line holds the "
           "key and blanks alone in columns 1 to 20 and the name from column 21 on (here columns 1 to 20 hold '" +
           columns + "')";
}

std::string lf_line(const std::string& where, const std::string& how_far) {
    return where + ": warning: the line holds a line feed (LF): lines that end with LF alone are read as one long "
                   "line, here " + how_far + "; give the file CR LF line ends first, e.g. sed 's/\\r*$/\\r/' old > "
                   "new [line-ends]\n";
}

std::string split_line(const std::string& where, int field, const std::string& columns, const std::string& part,
                       const std::string& cols, const std::string& text, const std::string& value, char sep) {
    return where + ": warning: date field " + std::to_string(field) + " (columns " + columns + ") reads the " + part +
           " in columns " + cols + ", '" + text + "', as " + value + ": its digits stand on both sides of '" +
           std::string(1, sep) +
           "' and are read as one number; place the template's part letters over the digits (or the report's "
           "dates do not stand in the same columns on every line) [date-part-split]\n";
}

std::string cr_alone_line(const std::string& where, int lines) {
    return where + ": warning: " +
           (lines == 1 ? std::string("the line ends") : std::to_string(lines) + " lines end") +
           " in a CR without an LF" + (lines == 1 ? "" : ", the first here") +
           ": a printer's overprint (what follows the CR is printed over the line), which is read as a line of its "
           "own, so every line after it counts one more against the blocks' counts; to keep what is printed first, "
           "sed 's/\\r.*\\r$/\\r/; s/\\r.*[^\\r]$//' old > new [cr-alone]\n";
}

// The end of an --all output: the summary rows given, and the total.
std::string summary(int lines, int blocks, const std::string& rows, const std::string& total) {
    return "\nsummary: " + std::to_string(lines) + (lines == 1 ? " report line in " : " report lines in ") +
           std::to_string(blocks) + (blocks == 1 ? " block\n" : " blocks\n") + rows + "\nC.CTL over P.PRN: " + total +
           "\n";
}

const std::vector<std::string> All = {"--all"};

std::vector<TrapCase> trap_cases() {
    std::vector<TrapCase> c;
    // The row shows the text moved left, so the preview alone does not tell.
    c.push_back({"nuls_moving_a_field_left", "1\r\naaaaaa nn\r\n* end\r\n", bytes("ab\0\0\0\0 12\r\n"), {}, 1,
                 "C.CTL over P.PRN\n"
                 "\n"
                 "block 1: C.CTL lines 1-2, count 1: report line 1\n"
                 "  field 1  text    columns 1-6\n"
                 "  field 2  number  columns 8-9\n"
                 "tmpl | aaaaaa nn\n"
                 "   1 | ab 12\n"
                 "     | [1...] [2\n"
                 " row | \"ab 12\"\\r\\n\n" +
                     nul_line("P.PRN:1:3", 4, 3) + "\nC.CTL over P.PRN: 0 errors, 1 warning\n"});
    // A run of NULs past the reading's 512-byte buffer: the column is still that of the first.
    c.push_back({"nuls_across_a_buffer", "3\r\naaa nn\r\n* end\r\n",
                 std::string(508, ' ') + "\r\nabc" + std::string(600, '\0') + " 12\r\n" + bytes("q\0\0  \r\n"), All, 1,
                 nul_line("P.PRN:2:4", 600, 4) +
                     summary(3, 1, "  nul-byte        warning        1 line  in 1 block\n", "0 errors, 1 warning")});
    // NULs before blanks and a line end, in a comment, in the last line, in lines of a block
    // without fields move nothing that is used: only line 4 of the report.
    c.push_back({"nuls_that_move_nothing_used", bytes("* a comm\0ent\r\n1\r\n\r\n3\r\naaaaa\r\n* e\0nd\r\n"),
                 bytes("HEAD\0ING\r\none\0   \r\ntwo\r\nsix\0x\r\n"), All, 1,
                 nul_line("P.PRN:4:4", 1, 4) +
                     summary(4, 2, "  nul-byte        warning        1 line  in 1 block\n", "0 errors, 1 warning")});
    c.push_back({"nul_in_a_template", bytes("1\r\naa\0a nnn\r\n* end\r\n"), "abc 12\r\n", All, 1,
                 nul_line("C.CTL:2:3", 1, 3) +
                     summary(1, 1, "  nul-byte        warning        1 line\n", "0 errors, 1 warning")});
    // With --csv the column is a character's.
    c.push_back({"csv_nul_after_a_letter_of_two_bytes", "1\r\naaaaaa nn\r\n* end\r\n", bytes("M\xc3\xbcl\0ler 12\r\n"),
                 {"--all", "--csv"}, 1,
                 nul_line("P.PRN:1:4", 1, 4) +
                     summary(1, 1, "  nul-byte        warning        1 line  in 1 block\n", "0 errors, 1 warning")});

    // A byte order mark: three characters of the first line, in the classic rows only.
    c.push_back({"byte_order_mark_before_a_count", "\xEF\xBB\xBF" "1\r\naaa\r\n* end\r\n", "abc\r\n", All, 2,
                 "C.CTL:1:1: error: '\\xef' at column 1 is no field letter: slatefix stops with \"Invalid field "
                 "specifier\"; it is the first byte of the UTF-8 byte order mark the file begins with [template]\n" +
                     bom_line("C.CTL") +
                     "C.CTL:2: warning: the report has 1 line and runs out before block 2: the run ends there, and "
                     "block 2 (control line 2) is never used [report-length]\n" +
                     summary(1, 2,
                             "  template        error          1 line  in 1 block\n"
                             "  byte-order-mark warning        1 line\n"
                             "  report-length   warning        1 line\n",
                             "1 error, 2 warnings")});
    // Not also a letter of several bytes.
    c.push_back({"byte_order_mark_of_a_report", "1\r\naaaaaa\r\n* end\r\n", "\xEF\xBB\xBF" "abc\r\n", All, 1,
                 bom_line("P.PRN") + summary(1, 1, "  byte-order-mark warning        1 line\n", "0 errors, 1 warning")});
    c.push_back({"csv_passes_over_a_byte_order_mark", "\xEF\xBB\xBF" "1\r\naaaaaa\r\n* end\r\n", "\xEF\xBB\xBF" "abc\r\n",
                 {"--all", "--csv"}, 0, summary(1, 1, "", "nothing found")});

    // A report in UTF-16: an error in both dialects, and no advice on its NULs, which are its
    // characters' halves.
    c.push_back({"report_in_utf16", "1\r\naaaaaa\r\n* end\r\n", bytes("\xff\xfe" "a\0b\0\r\0\n\0"), All, 2,
                 "P.PRN:1:1: error: the file is UTF-16 text (it begins with the FF FE byte order mark), which is read "
                 "as bytes, a NUL beside each character, and gives no rows that mean anything; convert it to UTF-8 "
                 "first (iconv -f UTF-16 -t UTF-8 old > new) [utf-16]\n" +
                     summary(2, 1, "  utf-16          error          1 line\n", "1 error, 0 warnings")});
    c.push_back({"report_of_nul_bytes_only", "1E9\r\naaaaaaaaaa\r\n* end\r\n", std::string(5000, '\0'), All, 1,
                 "P.PRN:1: warning: the file holds nothing but NUL bytes (5000), read as one empty line (a file made "
                 "to its size and never written?) [nul-byte]\n" +
                     summary(1, 1, "  nul-byte        warning        1 line\n", "0 errors, 1 warning")});
    // A one-digit hour and month written from the left under parts of two digits: each part
    // takes the next part's first digit ('1:0' is hour 10). Right-aligned dates say nothing.
    const std::string split_ctl = "2\r\nHHHUU  MMMDDDYYYY\r\n* end\r\n";
    c.push_back({"date_part_split", split_ctl, "1:05   1/02/1992\r\n12:00  12/01/1992\r\n", All, 1,
                 "P.PRN:1:8: warning: date field 2 (columns 8-17) '1/02/1992': the year 992 is taken as 2892 "
                 "[bad-date]\n" +
                     split_line("P.PRN:1:1", 1, "1-5", "hour", "1-3", "1:0", "10", ':') +
                     split_line("P.PRN:1:8", 2, "8-17", "month", "8-10", "1/0", "10", '/') +
                     summary(2, 1,
                             "  bad-date        warning        1 line  in 1 block\n"
                             "  date-part-split warning        1 line  in 1 block\n",
                             "0 errors, 2 warnings")});
    c.push_back({"csv_date_part_split", split_ctl, "1:05   1/02/1992\r\n12:00  12/01/1992\r\n", {"--all", "--csv"}, 1,
                 split_line("P.PRN:1:1", 1, "1-5", "hour", "1-3", "1:0", "10", ':') +
                     split_line("P.PRN:1:8", 2, "8-17", "month", "8-10", "1/0", "10", '/') +
                     summary(2, 1, "  date-part-split warning        1 line  in 1 block\n", "0 errors, 1 warning")});
    // Numbers too near 0 for an 8-byte number, as slatefix says them: --csv's shortest text
    // keeps 1e-320, the classic rows' 16 digits do not.
    const std::string tiny_ctl = "2\r\nnnnnnnnnnn\r\n* end\r\n";
    const std::string tiny = ": it is nearer 0 than an 8-byte number holds (about 2.2E-308), written as 0 or with other "
                             "digits [number-cut]\n";
    c.push_back({"numbers_too_near_zero", tiny_ctl, "1E-400\r\n1E-320\r\n", All, 1,
                 "P.PRN:1:1: warning: number field 1 (columns 1-10) reads '1E-400' as 0" + tiny +
                     "P.PRN:2:1: warning: number field 1 (columns 1-10) reads '1E-320' as 9.99988867182683D-321" + tiny +
                     "P.PRN:2:1: warning: number field 1 (columns 1-10) '1E-320' is written as ' 9.99988867182683D-321 "
                     "': spreadsheet and database importers misread the D exponent [d-exponent]\n" +
                     summary(2, 1,
                             "  number-cut      warning        2 lines in 1 block\n"
                             "  d-exponent      warning        1 line  in 1 block\n",
                             "0 errors, 3 warnings")});
    // The smallest normal number is no number too near 0, though its row's 16 digits are below it.
    c.push_back({"the_smallest_normal_number", "1\r\nnnnnnnnnnnnnnnnnnnnnnnnn\r\n* end\r\n", "2.2250738585072014E-308\r\n",
                 {"--all", "--ignore=d-exponent"}, 1,
                 "P.PRN:1:1: warning: number field 1 (columns 1-24) reads '2.2250738585072014E-308' as "
                 "2.225073858507201D-308: it has more significant digits than the row keeps (16) or an 8-byte number "
                 "holds (15 to 17), the rest rounded [number-cut]\n" +
                     summary(1, 1, "  number-cut      warning        1 line  in 1 block\n", "0 errors, 1 warning")});
    // Every way a number's value differs from its text, in one warning, as slatefix counts
    // each: a comma that is no thousands separator and a tab between digits; digits past the
    // 16th and the text after them.
    c.push_back({"a_number_of_two_troubles", "2\r\nnnnnnnnnnnnnnnnnnnnn\r\n* end\r\n", "1,2\t3\r\n12345678901234567 x\r\n", All, 1,
                 "P.PRN:1:1: warning: number field 1 (columns 1-20) reads '1,2\\t3' as 123: every comma is dropped, "
                 "also one that is no thousands separator; the tab between its digits is passed over, joining them (a "
                 "blank would end the number) [number-cut]\n"
                 "P.PRN:2:1: warning: number field 1 (columns 1-20) reads '12345678901234567 x' as 1.234567890123457D+16: "
                 "the text after the blank is dropped; it has more significant digits than the row keeps (16) or an "
                 "8-byte number holds (15 to 17), the rest rounded [number-cut]\n"
                 "P.PRN:2:1: warning: number field 1 (columns 1-20) '12345678901234567 x' is written as ' "
                 "1.234567890123457D+16 ': spreadsheet and database importers misread the D exponent [d-exponent]\n" +
                     summary(2, 1,
                             "  number-cut      warning        2 lines in 1 block\n"
                             "  d-exponent      warning        1 line  in 1 block\n",
                             "0 errors, 3 warnings")});
    c.push_back({"csv_numbers_too_near_zero", tiny_ctl, "1E-400\r\n1E-320\r\n", {"--all", "--csv"}, 1,
                 "P.PRN:1:1: warning: number field 1 (columns 1-10) reads '1E-400' as 0" + tiny +
                     summary(2, 1, "  number-cut      warning        1 line  in 1 block\n", "0 errors, 1 warning")});
    // A tab between a number's digits, which the classic reading passes over.
    c.push_back({"tab_between_digits", "2\r\naaa nnnnnnnnn\r\n* end\r\n", "one 1\t250\r\ntwo 1250\r\n", All, 1,
                 "P.PRN:1:5: warning: number field 2 (columns 5-13) reads '1\\t250' as 1250: the tab between its digits "
                 "is passed over, joining them (a blank would end the number) [number-cut]\n" +
                     summary(2, 1, "  number-cut      warning        1 line  in 1 block\n", "0 errors, 1 warning")});
    // A letter D or E after the digits is an exponent letter: with no digit after it, it is
    // dropped; with text after it, the letter goes with the text that is named.
    c.push_back({"exponent_letter_without_digits", "3\r\naaa nnnnnnnnn\r\n* end\r\n",
                 "one 36D\r\ntwo 34.00DB\r\nsix 50#\r\n", All, 1,
                 "P.PRN:1:5: warning: number field 2 (columns 5-13) reads '36D' as 36: the D after the digits is read as "
                 "an exponent letter with no digit after it, and dropped [number-cut]\n"
                 "P.PRN:2:5: warning: number field 2 (columns 5-13) reads '34.00DB' as 34: 'DB' after the number is "
                 "dropped (the D is read as an exponent letter) [number-cut]\n" +
                     summary(3, 1, "  number-cut      warning        2 lines in 1 block\n", "0 errors, 2 warnings")});
    // With --csv a character shown two columns wide counts one: a listing aligned as it shows
    // has what follows it one column further left. Said once, at the first such line.
    c.push_back({"csv_characters_shown_two_columns_wide", "3\r\naaaaaaaa  nn\r\n* end\r\n",
                 "Smith     12\r\n\xe6\x9d\xb1\xe4\xba\xac\xe5\x95\x86\xe4\xba\x8b  34\r\n\xe6\x9d\xb1\xe4\xba\xac      56\r\n",
                 {"--all", "--csv"}, 1,
                 "P.PRN:3:9: warning: columns 9-10 hold '56', which no field takes: it is not in the row "
                 "[outside-fields]\n"
                 "P.PRN:2:1: warning: '\\xe6\\x9d\\xb1\\xe4\\xba\\xac\\xe5\\x95\\x86\\xe4\\xba\\x8b' holds characters "
                 "shown two columns wide (CJK): --csv counts one column for each character, so where the listing is "
                 "aligned as it shows, what follows them stands one column further left for each (the first such "
                 "line; fields after them may cut their values) [multibyte]\n" +
                     summary(3, 1,
                             "  outside-fields  warning        1 line  in 1 block\n"
                             "  multibyte       warning        1 line\n",
                             "0 errors, 2 warnings")});
    // Nothing after the wide characters: nothing stands in the wrong place (digits right after
    // them, in the same word, do: the traps test above has them after blanks).
    c.push_back({"csv_wide_characters_with_nothing_after_them", "2\r\naaaaaaaa\r\n* end\r\n",
                 "Smith\r\n\xe6\x9d\xb1\xe4\xba\xac\xe5\x95\x86\xe4\xba\x8b\r\n", {"--all", "--csv"}, 0,
                 summary(2, 1, "", "nothing found")});
    c.push_back({"csv_wide_characters_with_digits_right_after_them", "2\r\naaaaaaaa\r\n* end\r\n",
                 "Smith\r\n\xe6\x9d\xb1\xe4\xba\xac" "1234\r\n", {"--all", "--csv"}, 1,
                 "P.PRN:2:1: warning: '\\xe6\\x9d\\xb1\\xe4\\xba\\xac1234' holds characters shown two columns wide "
                 "(CJK): --csv counts one column for each character, so where the listing is aligned as it shows, "
                 "what follows them stands one column further left for each (the first such line; fields after "
                 "them may cut their values) [multibyte]\n" +
                     summary(2, 1, "  multibyte       warning        1 line\n", "0 errors, 1 warning")});
    // The classic rows take 2100 for a leap year: from 29 February 2100 on their day numbers
    // are a day above the spreadsheets'. 28 February is the same in both; --csv is silent.
    const std::string leap = ", which spreadsheets read as a day later: the classic rows take 2100 (and 2200, 2300, "
                             "2500 ...) for a leap year, so from 29 February 2100, a day that does not exist, they "
                             "count a day more (two from March 2200); slatefix --csv --dates=serial writes the "
                             "spreadsheets' numbers [bad-date]\n";
    c.push_back({"dates_from_29_february_2100", "3\r\na MMMDDDYYYY\r\n* end\r\n",
                 "X 02/28/2100\r\nX 02/29/2100\r\nX 03/01/2100\r\n", All, 1,
                 "P.PRN:2:3: warning: date field 2 (columns 3-12) '02/29/2100': written as 73110" + leap +
                     "P.PRN:3:3: warning: date field 2 (columns 3-12) '03/01/2100': written as 73111" + leap +
                     summary(3, 1, "  bad-date        warning        2 lines in 1 block\n", "0 errors, 2 warnings")});
    c.push_back({"csv_dates_from_march_2100", "2\r\na MMMDDDYYYY\r\n* end\r\n", "X 02/28/2100\r\nX 03/01/2100\r\n",
                 {"--all", "--csv"}, 0, summary(2, 1, "", "nothing found")});
    // With --csv words where the date should be, as slatefix says them; separators alone
    // are no words.
    c.push_back({"csv_words_in_a_date_field", "3\r\naaaaaa  MMMDDDYYYY\r\n* end\r\n",
                 "ORD001  03/24/1991\r\nORD002  PENDING\r\nORD004    /  /    \r\n", {"--all", "--csv"}, 1,
                 "P.PRN:2:9: warning: date field 2 (columns 9-18) holds no digit ('PENDING') and is written as an "
                 "empty field [blank-date]\n" +
                     summary(3, 1, "  blank-date      warning        1 line  in 1 block\n", "0 errors, 1 warning")});
    // Where the part read so makes a date that does not exist, both are said.
    c.push_back({"csv_date_part_split_ending_the_run", split_ctl, "12:00  1/3/1992\r\n", {"--all", "--csv"}, 2,
                 "P.PRN:1:8: error: date field 2 (columns 8-17) '1/3/1992' is not a valid date (month 13 is not from "
                 "1 to 12): the run ends with Type mismatch (error 13) [bad-date]\n" +
                     split_line("P.PRN:1:8", 2, "8-17", "month", "8-10", "1/3", "13", '/') +
                     summary(1, 1,
                             "  bad-date        error          1 line  in 1 block\n"
                             "  date-part-split warning        1 line  in 1 block\n",
                             "1 error, 1 warning")});
    c.push_back({"date_parts_over_their_digits", "2\r\nMMMDDDYY HHHUU\r\n* end\r\n",
                 "06/15/92 08:30\r\n 6/15/92  8:30\r\n", {"--all", "--ignore=two-digit-year"}, 0,
                 summary(2, 1, "", "nothing found")});

    // An overprint: a CR alone among CR LF lines ends a line, in either dialect.
    const std::string overprint = "ITEM A   12\r\nTOTAL    99\r________\r\nITEM C   13\r\n";
    for (const char* dialect : {"", "--csv"}) {
        std::vector<std::string> options = All;
        if (*dialect != 0) options.push_back(dialect);
        const bool csv = *dialect != 0;
        c.push_back({csv ? "csv_cr_alone_overprint" : "cr_alone_overprint", "4\r\naaaaaaaa nn\r\n* end\r\n",
                     overprint, options, 1,
                     cr_alone_line("P.PRN:2", 1) +
                         summary(4, 1, "  cr-alone        warning        1 line\n", "0 errors, 1 warning")});
        c.push_back({csv ? "csv_cr_alone_twice" : "cr_alone_twice", "9\r\naaaaaaaa nn\r\n* end\r\n",
                     "A  1\r\nB  2\r__\r\nC  3\r\nD  4\r==\r\n", options, 1,
                     cr_alone_line("P.PRN:2", 2) +
                         summary(6, 1, "  cr-alone        warning        1 line\n", "0 errors, 1 warning")});
        // A file whose lines all end in a CR alone is one of that kind of line end.
        c.push_back({csv ? "csv_cr_alone_line_ends" : "cr_alone_line_ends", "9\r\naaaaaaaa nn\r\n* end\r\n",
                     "A  1\rB  2\rC  3\r", options, 0, summary(3, 1, "", "nothing found")});
    }

    // Blank lines and a form feed after the control file's last block lose nothing: no
    // report-length warning, as slatefix says nothing of them.
    c.push_back({"a_last_page_eject_after_the_last_block", "2\r\naaaaaaaa nn\r\n* end\r\n", "A  1\r\nB  2\r\n\r\n\f",
                 All, 0, summary(4, 1, "", "nothing found")});

    // With --csv an LF CR line end ends the line and, at its CR, an empty one, which counts
    // against the blocks (the last too). The classic reading keeps LF CR inside its line, as the
    // LF line ends it warns of.
    c.push_back({"csv_lf_cr_line_ends", "9\r\naaaaaaaa nn\r\n* end\r\n", "A  1\n\rB  2\n\rC  3\n\r",
                 {"--all", "--csv"}, 1,
                 "P.PRN:2: warning: 3 lines are empty, each made by the CR of an LF CR line end, the first here: the "
                 "LF ends the line before and the CR this one, so every line after it counts one more against the "
                 "blocks' counts; give the file LF line ends, e.g. sed 's/^\\r//' old > new [line-ends]\n" +
                     summary(6, 1, "  line-ends       warning        1 line\n", "0 errors, 1 warning")});

    // Columns no field takes, counted over the lines that are not blank: three blank lines of
    // four leave one line, which holds the text.
    c.push_back({"uncovered_counts_non_blank_lines", "4\r\naaaa\r\n* end\r\n", "ab    x\r\n\r\n\r\n\r\n", All, 1,
                 "P.PRN:1:7: warning: column 7 is not blank in most non-blank lines of the block (1 of 1), and no "
                 "field takes it [uncovered]\n"
                 "P.PRN:1:7: warning: column 7 holds 'x', which no field takes: it is not in the row "
                 "[outside-fields]\n" +
                     summary(4, 1,
                             "  uncovered       warning        1 line  in 1 block\n"
                             "  outside-fields  warning        1 line  in 1 block\n",
                             "0 errors, 2 warnings")});

    // A first line that names INPUT FILE but is no header line, with the report named.
    c.push_back({"near_header_line", "Input File: P.PRN\r\n* end\r\n", "abc\r\n", All, 2,
                 "C.CTL:1:1: error: 'I' at column 1 is no field letter: slatefix stops with \"Invalid field "
                 "specifier\" [template]\n"
                 "C.CTL:1:1: warning: " +
                     near_header("Input File: P.PRN") + " [header]\n" +
                     summary(1, 1,
                             "  template        error          1 line  in 1 block\n"
                             "  header          warning        1 line\n",
                             "1 error, 1 warning")});
    // A comment that speaks of the header is no attempt at one.
    c.push_back({"near_header_in_a_comment", "* INPUT FILE          P.PRN\r\n1\r\naaa\r\n* end\r\n", "abc\r\n", All, 0,
                 summary(1, 1, "", "nothing found")});

    // Counts read otherwise than written; 16777216 itself is held exactly, and 16777217, held
    // as 16777216, changes nothing for a report that never reaches it.
    c.push_back({"counts_read_otherwise", "1,000\r\naaa\r\n16777217\r\naaa\r\n16777216\r\naaa\r\n 2,5\r\naaa\r\n* end\r\n",
                 "abc\r\n", All, 1,
                 "C.CTL:1:2: warning: the count '1,000' is read as 1: a comma ends the number; write the count "
                 "without it [count-line]\n"
                 "C.CTL:7:3: warning: the count ' 2,5' is read as 2: a comma ends the number; write the count "
                 "without it [count-line]\n"
                 "C.CTL:3: warning: the report has 1 line and runs out before block 2: the run ends there, and "
                 "blocks 2-4 (control lines 3-8) are never used [report-length]\n" +
                     summary(1, 4,
                             "  count-line      warning        2 lines in 2 blocks\n"
                             "  report-length   warning        1 line\n",
                             "0 errors, 3 warnings")});
    c.push_back({"counts_held_as_the_next_whole_number", "2.99999999\r\naaa\r\n* end\r\n", "a1\r\na2\r\na3\r\n", All, 1,
                 "C.CTL:1:1: warning: the count 2.99999999 is held as 3, the nearest a block's count holds: the block "
                 "took 3 lines [count-line]\n" +
                     summary(3, 1, "  count-line      warning        1 line\n", "0 errors, 1 warning")});
    // A count whose reading ends the run: no report line is converted after it, so none is
    // said to come after the last block.
    c.push_back({"count_that_ends_the_run", "3.5E38\r\na\r\n* end\r\n", "a\r\nb\r\nc\r\n", All, 2,
                 "C.CTL:1: error: reading the line '3.5E38' as a count ends the run with Overflow (error 6) [template]\n" +
                     summary(0, 1, "  template        error          1 line\n", "1 error, 0 warnings")});
    c.push_back({"counts_read_as_written", "2.5\r\naaa\r\n0.5\r\naaa\r\n16777216\r\naaa\r\n* end\r\n",
                 "abc\r\nabc\r\nabc\r\n", All, 0, summary(3, 3, "", "nothing found")});

    // LF line ends first and CR LF ones later: the lines run on to the next CR, or to the end.
    c.push_back({"lf_and_cr_lf_line_ends", "3\r\naaaaaaaaa\r\n* end\r\n", "one\ntwo\r\nsix\r\nten\n", All, 1,
                 lf_line("P.PRN:1:4", "up to a line that ends with CR") + lf_line("P.PRN:3:4", "to the end of the file") +
                     summary(3, 1, "  line-ends       warning        2 lines in 1 block\n", "0 errors, 2 warnings")});
    c.push_back({"lf_line_ends_in_the_control_file", "1\naaa\r\n* end\r\n* x\r\n", "abc\r\n", All, 2,
                 "C.CTL:2:1: error: '*' at column 1 is no field letter: slatefix stops with \"Invalid field "
                 "specifier\" [template]\n"
                 "C.CTL:1:2: warning: lines of the control file end with LF alone, and are read as one long line, "
                 "here up to a line that ends with CR; give the file CR LF line ends first, e.g. sed "
                 "'s/\\r*$/\\r/' old > new [line-ends]\n" +
                     summary(1, 1,
                             "  template        error          1 line  in 1 block\n"
                             "  line-ends       warning        1 line\n",
                             "1 error, 1 warning")});
    return c;
}

class CheckTraps : public testing::TestWithParam<TrapCase> {};

TEST_P(CheckTraps, FoundBeforeConverting) {
    const TrapCase& c = GetParam();
    testing_support::TempDir dir;
    dir.write("C.CTL", c.control);
    dir.write("P.PRN", c.report);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"C.CTL", "P.PRN"});
    const auto r = run_check(dir, args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckTraps, testing::ValuesIn(trap_cases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Without INFILE the report must come from the header lines: a near miss is said as what it
// is, not as a file without an INPUT FILE line. With --csv a byte order mark is passed over,
// and the header line is one.
TEST(CheckTraps, NearHeaderLineWithoutTheReportNamed) {
    const std::string rest = "OUTPUT FILE         X.CSV\r\n1\r\naaa\r\n* end\r\n";
    const std::string tail = "; so it names no report: make it a header line, or name the report after the control "
                             "file (slatefix-check CONTROLFILE INFILE)\n";
    const struct {
        const char* name;
        std::string first_line;
        std::vector<std::string> options;
        std::string err;
    } cases[] = {
        {"a colon", "INPUT FILE: P.PRN", {}, "slatefix-check: 'C.CTL' " + near_header("INPUT FILE: P.PRN") + tail},
        {"a colon with --csv", "INPUT FILE: P.PRN", {"--csv"},
         "slatefix-check: 'C.CTL' " + near_header("INPUT FILE: P.PRN") + tail},
        {"a byte order mark", "\xEF\xBB\xBFINPUT FILE          P.PRN", {},
         "slatefix-check: 'C.CTL' " + near_header("\\xef\\xbb\\xbfINPUT FILE       ") +
             "; the file begins with a UTF-8 byte order mark, three characters before the key" + tail},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        dir.write("C.CTL", c.first_line + "\r\n" + rest);
        dir.write("P.PRN", "one\r\n");
        std::vector<std::string> args = c.options;
        args.push_back("C.CTL");
        const auto r = run_check(dir, args);
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.status, 2) << c.name;
    }
    testing_support::TempDir dir;
    dir.write("C.CTL", "\xEF\xBB\xBFINPUT FILE          P.PRN\r\n" + rest);
    dir.write("P.PRN", "one\r\n");
    const auto r = run_check(dir, {"--csv", "--all", "C.CTL"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, summary(1, 1, "", "nothing found"));
    EXPECT_EQ(r.status, 0);
}

// The report running out at the start of a block, the last one too: the check names the
// blocks that get no line where slatefix says so, and is silent where slatefix is.
TEST(CheckTraps, ReportRunningOutAgreesWithTheRun) {
    const struct {
        const char* name;
        std::string control;
        std::string report;
        std::string check; // the check's report-length line; empty: none
        std::string run;   // slatefix on standard error
    } cases[] = {
        {"at the start of the last block", "1\r\naaa\r\n9\r\naaa\r\n* end\r\n", "one\r\n",
         "C.CTL:3: warning: the report has 1 line and runs out before block 2: the run ends there, and block 2 "
         "(control line 3) is never used [report-length]",
         "slatefix: P.PRN ended after 1 line, before block 2 of the control file (C.CTL line 3): it got no lines\n"},
        {"at the start of the last block, a template alone", "1\r\naaa\r\naaa\r\n* end\r\n", "one\r\n",
         "C.CTL:3: warning: the report has 1 line and runs out before block 2: the run ends there, and block 2 "
         "(control line 3) is never used [report-length]",
         "slatefix: P.PRN ended after 1 line, before block 2 of the control file (C.CTL line 3): it got no lines\n"},
        {"at the start of a block before others", "1\r\naaa\r\n9\r\naaa\r\n2\r\naaa\r\n* end\r\n", "one\r\n",
         "C.CTL:3: warning: the report has 1 line and runs out before block 2: the run ends there, and blocks 2-3 "
         "(control lines 3-6) are never used [report-length]",
         "slatefix: P.PRN ended after 1 line, before block 2 of the control file (C.CTL line 3): it and the blocks "
         "after it got no lines\n"},
        {"past a block of no lines", "1\r\naaa\r\n0.5\r\naaa\r\n3\r\naaa\r\n* end\r\n", "one\r\n",
         "C.CTL:5: warning: the report has 1 line and runs out before block 3: the run ends there, and block 3 "
         "(control line 5) is never used [report-length]",
         "slatefix: P.PRN ended after 1 line, before block 3 of the control file (C.CTL line 5): it got no lines\n"},
        {"inside a block before others", "2\r\naaa\r\n3\r\naaa\r\n* end\r\n", "one\r\n",
         "C.CTL:3: warning: the report has 1 line and runs out in block 1, which takes 2 and gets 1: the run ends "
         "there, and block 2 (control line 3) is never used [report-length]",
         "slatefix: P.PRN ended after 1 line, in block 1 of the control file (C.CTL line 1): the blocks after it "
         "got no lines\n"},
        {"a report without a line", "2\r\naaa\r\n1\r\naaa\r\n* end\r\n", "",
         "C.CTL:1: warning: the report holds no line: nothing is converted, and blocks 1-2 (control lines 1-4) are "
         "never used [report-length]",
         "slatefix: P.PRN holds no line: nothing was converted\n"},
        {"inside the last block", "1\r\naaa\r\n9\r\naaa\r\n* end\r\n", "one\r\ntwo\r\n", "", ""},
        {"before a block of no lines only", "2\r\naaa\r\n0.5\r\naaa\r\n* end\r\n", "one\r\n", "", ""},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        dir.write("C.CTL", c.control);
        dir.write("P.PRN", c.report);
        const auto check = run_check(dir, {"--all", "C.CTL", "P.PRN"});
        std::string found;
        for (const std::string& line : lines_of(check.out))
            if (line.find("[report-length]") != std::string::npos) found += line;
        EXPECT_EQ(found, c.check) << c.name;
        testing_support::RunOptions o;
        o.args = {"C.CTL", "P.PRN", "OUT.CSV"};
        o.cwd = dir.path;
        const auto run = testing_support::run_program(testing_support::slatefix_path(), o);
        EXPECT_EQ(run.err, c.run) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

} // namespace

// A report read from a pipe: the Ctrl-Z that ends its data is warned of as slatefix tells it.
TEST(CheckTraps, ACtrlZInAPipe) {
    testing_support::TempDir dir;
    dir.write("C.CTL", "5\r\naaaaaa\r\n* end\r\n");
    testing_support::RunOptions o;
    o.args = {"--all", "C.CTL", "/dev/stdin"};
    o.cwd = dir.path;
    o.stdin_data = "x\r\n\x1alate\r\nmore\r\n";
    const testing_support::RunResult r = testing_support::run_program(check_path(), o);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "/dev/stdin:1: warning: a Ctrl-Z ends the data after line 1: what follows it in the pipe is "
                     "never read [ctrl-z]\n"
                     "\nsummary: 1 report line in 1 block\n"
                     "  ctrl-z          warning        1 line\n"
                     "\nC.CTL over /dev/stdin: 0 errors, 1 warning\n");
}
