// Warnings on standard error about the user's files, on the built program: what each says and
// when, beside the runs that must stay silent there. The screen, the output file and the exit
// status are those the run always had.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver/start.h"
#include "support/pty.h"
#include "support/run_program.h"

namespace {

using namespace testing_support;

const std::string B = std::string(slatefix::Banner) + "\r\n";
const std::string U = std::string(slatefix::UsageLine) + "\r\n";

std::string report(const std::string& message) {
    return "\r\n" + message + " in module SLATEFIX at address XXXX:XXXX\r\n";
}

std::string lf_warning(const std::string& name) {
    return "slatefix: " + name +
           ": its lines end in LF alone (no CR in its first 512 bytes), so they read as one line; give it CR LF "
           "line ends first (sed 's/\\r*$/\\r/' old > new) or run with --csv\n";
}

// A literal with its NUL bytes.
template <std::size_t N> std::string bytes(const char (&s)[N]) { return std::string(s, N - 1); }

std::string lf_inside_warning(const std::string& name, int line) {
    return "slatefix: " + name + ": lines hold a line feed inside them (the first at line " + std::to_string(line) +
           "), so the lines ending in LF alone were read as part of the next line; give it CR LF line ends "
           "(sed 's/\\r*$/\\r/' old > new) or run with --csv, which reads LF line ends\n";
}

// place: "after line N", or "in line N, which it cuts".
std::string ctrl_z_warning(const std::string& name, const std::string& place, const std::string& bytes_after) {
    return "slatefix: " + name + ": a Ctrl-Z ends the data " + place + ": the " + bytes_after + " not read\n";
}

std::string nul_warning(const std::string& name, int lines, int first) {
    return "slatefix: " + name + ": " + std::to_string(lines) + (lines == 1 ? " line held" : " lines held") +
           " NUL bytes, which were dropped, moving the text after them left" +
           (lines == 1 ? ": line " : ", the first at line ") + std::to_string(first) + "\n";
}

std::string cr_alone_warning(const std::string& name, int lines, int first) {
    return "slatefix: " + name + ": " + std::to_string(lines) + (lines == 1 ? " line ends" : " lines end") +
           " in a CR without an LF (the next text printed over it?), so what follows " +
           (lines == 1 ? "that CR is read as a line" : "each such CR is read as a line") +
           " of its own, and the lines after it count one more" + (lines == 1 ? ": line " : ", the first at line ") +
           std::to_string(first) + "\n";
}

std::string lf_cr_warning(const std::string& name, int lines, int first) {
    return "slatefix: " + name + ": " +
           (lines == 1 ? std::string("1 empty line is the CR of an LF CR line end, read as a line")
                       : std::to_string(lines) + " empty lines are the CRs of LF CR line ends, each read as a line") +
           " of its own that counts against the blocks' counts" + (lines == 1 ? ": line " : ", the first at line ") +
           std::to_string(first) + "; give the file LF line ends (sed 's/^\\r//' old > new)\n";
}

std::string last_line_warning(const std::string& name, int line) {
    return "slatefix: " + name + " line " + std::to_string(line) +
           " is the last line, which is never read: its block was not converted; end the control "
           "file with a comment line such as '* end'\n";
}

std::string left_over_warning(const std::string& name, int line) {
    return "slatefix: the control file ended before the report: nothing from " + name + " line " +
           std::to_string(line) + " on was converted\n";
}

std::string lf_at_end_warning(const std::string& name, int line) {
    return "slatefix: " + name + ": its last line, line " + std::to_string(line) +
           ", ends in LF alone, which stays in the line (a line ends at a CR), and in a field over it; give the file "
           "CR LF line ends (sed 's/\\r*$/\\r/' old > new) or run with --csv, which reads LF line ends\n";
}

std::string outside_warning(const std::string& name, std::int64_t n, int line, const std::string& columns) {
    return "slatefix: " + name + ": " + std::to_string(n) + (n == 1 ? " line holds" : " lines hold") +
           " text in columns that no field takes, which is not in the rows" +
           (n == 1 ? ": " : ", the first at ") + "line " + std::to_string(line) + ", " + columns +
           " (slatefix-check shows every one)\n";
}

const std::string NoNames =
    "slatefix: no control file named, and standard input is not a terminal: the names are read from it\n"
    "slatefix: usage: slatefix [OPTION]... CONTROLFILE [INFILE [OUTFILE]]\n";

std::string NamesRead(const std::string& why, const std::string& which) {
    return "slatefix: " + why + " and standard input is not a terminal: " + which + " read from it\n";
}

std::string BlankArgument(int n, const std::string& role) {
    return "slatefix: argument " + std::to_string(n) + " is blank: it counts as no " + role +
           " name, and the names after it keep their places\n";
}

// Header lines naming EX.PRN and HDR.CSV: a name from the command line wins over HDR.CSV.
const std::string Header = "INPUT FILE          EX.PRN\r\nOUTPUT FILE         HDR.CSV\r\n";

std::string ran_out(int lines, int block, int control_line, const std::string& rest) {
    return "slatefix: EX.PRN ended after " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           ", in block " + std::to_string(block) + " of the control file (EX.CTL line " +
           std::to_string(control_line) + "): " + rest + "\n";
}
const std::string LaterBlocks = "the blocks after it got no lines";

struct NoticeCase {
    const char* name;
    std::string control; // EX.CTL
    std::string report;  // EX.PRN
    std::vector<std::string> args;
    std::string stdin_data;
    int status;
    std::string screen;  // standard output, locations masked
    std::string err;     // standard error, exactly
    std::string output;  // OUT.CSV afterwards; "-" for no such file
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> Three = {"EX.CTL", "EX.PRN", "OUT.CSV"};
const std::string Done = "Done creating OUT.CSV\r\n";

std::vector<NoticeCase> notice_cases() {
    std::vector<NoticeCase> c;
    // Silent, as always: a whole run, a report that runs out first, a control file asking
    // for more lines than the report has, a report ended by a Ctrl-Z.
    c.push_back({"whole_run_is_silent", "2\r\naaa\r\n* end\r\n", "one\r\ntwo\r\n", Three, "", 0, B + Done, "",
                 "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"report_running_out_is_silent", "5\r\naaa\r\n* end\r\n", "one\r\ntwo\r\n", Three, "", 0, B, "",
                 "\"one\"\r\n\"two\"\r\n"});
    // The last block got no line at all: that is said, as for the blocks after the one it ran
    // out in.
    c.push_back({"running_out_at_the_start_of_the_last_block", "1\r\naaa\r\n9\r\naaa\r\n* end\r\n",
                 "one\r\n", Three, "", 0, B,
                 "slatefix: EX.PRN ended after 1 line, before block 2 of the control file (EX.CTL line 3): it got "
                 "no lines\n",
                 "\"one\"\r\n"});
    c.push_back({"running_out_at_the_start_of_a_block_before_others",
                 "1\r\naaa\r\n9\r\naaa\r\n2\r\naaa\r\n* end\r\n", "one\r\n", Three, "", 0, B,
                 "slatefix: EX.PRN ended after 1 line, before block 2 of the control file (EX.CTL line 3): it and "
                 "the blocks after it got no lines\n",
                 "\"one\"\r\n"});
    // Losses are counted by field: three empty amounts in one line are three.
    c.push_back({"losses_counted_by_field", "2\r\nnnnnn nnnnn nnnnn\r\n* end\r\n",
                 "n/a   n/a   n/a\r\n1 250 2 250 3\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 3 number fields held no number and were written as \"\", the first at line 1, "
                 "field 1 'n/a' (slatefix-check shows every one)\n"
                 "slatefix: EX.PRN: 2 numbers were read only in part, the text after the number dropped, the first "
                 "at line 2, field 1 '1 250' (slatefix-check shows every one)\n",
                 "\"\",\"\",\"\"\r\n 1 , 2 , 3 \r\n"});
    // A byte order mark is three characters of the first line for the classic rows, which is
    // said (the report's case is below); --csv passes over it and says nothing.
    const std::string bom_notice =
        ": it begins with a UTF-8 byte order mark (bytes EF BB BF), read as three characters of its first line; "
        "save it without the mark (sed '1s/^\\xEF\\xBB\\xBF//' old > new) or run with --csv, which passes over it\n";
    c.push_back({"a_control_file_with_a_byte_order_mark", "\xEF\xBB\xBF" "1\r\naaaaaa\r\n* end\r\n", "abc\r\n", Three,
                 "", 1, B + "Invalid field specifier:    \xEF\r\nLine: \xEF\xBB\xBF" "1\r\n\r\n" + report("STOP"),
                 "slatefix: EX.CTL" + bom_notice + "slatefix: EX.CTL line 1: invalid field specifier '\\xef' at column 1\n", ""});
    // A first line that names INPUT FILE but is no header line is a control line: said.
    c.push_back({"a_header_line_that_misses", "INPUT FILE: EX.PRN\r\n1\r\naaa\r\n* end\r\n", "abc\r\n", Three, "", 1,
                 B + "Invalid field specifier:    I\r\nLine: INPUT FILE: EX.PRN\r\n\r\n" + report("STOP"),
                 "slatefix: EX.CTL line 1 holds INPUT FILE but is no header line, and is read as a control line: a "
                 "header line holds the key and blanks alone in columns 1 to 20 and the name from column 21 on\n"
                 "slatefix: EX.CTL line 1: invalid field specifier 'I' at column 1\n",
                 ""});
    // The control file read on as far as a block of no lines whose template is its last line:
    // no block after the one it ran out in wants a line, so it is the usual end.
    c.push_back({"running_out_before_a_last_block_of_no_lines", "2\r\naaa\r\n0.5\r\naaa\r\n", "xyz\r\n", Three, "", 0,
                 B, "", "\"xyz\"\r\n"});
    // Count lines read other than they look.
    c.push_back({"a_count_with_a_thousands_comma", "1,000\r\naaa\r\n* end\r\n", "one\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.CTL line 1: the count '1,000' is read as 1: a comma ends the number; write the count "
                 "without it\n",
                 "\"one\"\r\n"});
    // A count that the block holds as a neighbour changes nothing where the report ends first (a
    // large count for "the rest of the report"): not said. (Said once a block takes all of its
    // 8 388 610 lines for 8388609.5: too large a report for a test.)
    c.push_back({"a_count_past_what_a_block_holds_never_reached", "16777217\r\naaa\r\n* end\r\n", "one\r\n", Three,
                 "", 0, B, "", "\"one\"\r\n"});
    // A fraction just below a whole number is held as that number, and takes its lines.
    c.push_back({"a_count_held_as_the_next_whole_number", "2.99999999\r\naaa\r\n0.99999999\r\naaa\r\n* end\r\n",
                 "a1\r\na2\r\na3\r\na4\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.CTL line 1: the count 2.99999999 is held as 3, the nearest a block's count holds: the "
                 "block took 3 lines\n"
                 "slatefix: EX.CTL line 3: the count 0.99999999 is held as 1, the nearest a block's count holds: the "
                 "block took 1 line\n",
                 "\"a1\"\r\n\"a2\"\r\n\"a3\"\r\n\"a4\"\r\n"});
    // A Ctrl-Z that cuts the control file short ends the run in an error: the notice says why.
    c.push_back({"a_ctrl_z_cutting_the_control_file_short", "1\r\naaa\r\n\x1a\r\n2\r\naaa\r\n* e\r\n",
                 "one\r\ntwo\r\nthree\r\n", Three, "", 62, B + report("Input past end of file"),
                 "slatefix: EX.CTL: a Ctrl-Z ends the data after line 2: the 15 bytes after it are not read\n"
                 "slatefix: EX.CTL line 3: Input past end of file\n",
                 "\"one\"\r\n"});

    // The report runs out before a block after the current one gets a line: the run ends
    // there as always (status 0, no closing message), and standard error says where.
    c.push_back({"an_empty_report", "40\r\naaa\r\n* end\r\n", "", Three, "", 0, B,
                 "slatefix: EX.PRN holds no line: nothing was converted\n", ""});
    c.push_back({"a_report_of_a_ctrl_z_only", "40\r\naaa\r\n* end\r\n", "\x1a", Three, "", 0, B,
                 "slatefix: EX.PRN holds no line: nothing was converted\n", ""});
    c.push_back({"a_report_ending_before_later_blocks", "* title\r\n1\r\naaa\r\n3\r\naaa\r\n5\r\naaa\r\n* end\r\n",
                 "one\r\ntwo\r\n", Three, "", 0, B, ran_out(2, 2, 4, LaterBlocks), "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"a_later_template_without_a_count_wants_a_line", "3\r\naaa\r\n* next\r\naaa\r\n* end\r\n",
                 "one\r\n", Three, "", 0, B, ran_out(1, 1, 1, LaterBlocks), "\"one\"\r\n"});
    c.push_back({"a_later_count_and_template_as_the_last_lines", "3\r\naaa\r\n2\r\naaa\r\n", "one\r\n", Three, "",
                 0, B, ran_out(1, 1, 1, LaterBlocks), "\"one\"\r\n"});
    // Later blocks that want no line, or a last line that is never read, lose nothing.
    c.push_back({"later_blocks_of_no_lines_are_silent", "3\r\naaa\r\n0.5\r\naaa\r\n-2\r\naaa\r\n* end\r\n",
                 "one\r\n", Three, "", 0, B, "", "\"one\"\r\n"});
    c.push_back({"a_later_last_line_is_silent", "3\r\naaa\r\n* end\r\naaa\r\n", "one\r\n", Three, "", 0, B, "",
                 "\"one\"\r\n"});
    c.push_back({"the_template_as_the_last_line_is_silent", "3\r\naaa\r\n", "one\r\n", Three, "", 0, B, "",
                 "\"one\"\r\n"});
    // A later count line that cannot be read: whether blocks follow is not known, the status
    // stays the run's own.
    c.push_back({"a_later_count_that_overflows", "3\r\naaa\r\n1E40\r\naaa\r\n* end\r\n", "one\r\n", Three, "", 0,
                 B, ran_out(1, 1, 1, "the rest of the control file was not carried out"), "\"one\"\r\n"});
    // The report's data ends at a Ctrl-Z just where the control file ends: what follows it is
    // said, as where the control file wants more (slatefix-check warns of it too).
    c.push_back({"ctrl_z_after_the_last_wanted_line", "2\r\naaa\r\n* end\r\n",
                 "one\r\ntwo\r\n\x1aold\r\nrest\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: a Ctrl-Z ends the data after line 2: the 11 bytes after it are not read\n",
                 "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"blank_last_line_is_silent", "2\r\naaa\r\n   \r\n", "one\r\ntwo\r\n", Three, "", 0, B + Done, "",
                 "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"empty_last_line_is_silent", "2\r\naaa\r\n\r\n", "one\r\ntwo\r\n", Three, "", 0, B + Done, "",
                 "\"one\"\r\n\"two\"\r\n"});
    // A stray LF after the last line end (an editor's, an echo >>): a line of no text.
    c.push_back({"stray_lf_as_the_last_line_is_silent", "2\r\naaa\r\n\n", "one\r\ntwo\r\n", Three, "", 0, B + Done,
                 "", "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"tab_and_lf_as_the_last_line_are_silent", "2\r\naaa\r\n* end\r\n \t\n", "one\r\ntwo\r\n", Three,
                 "", 0, B + Done, "", "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"cr_line_ends_are_silent", "2\raaa\r* end\r", "one\rtwo\r", Three, "", 0, B + Done, "",
                 "\"one\"\r\n\"two\"\r\n"});
    // A file of CR LF line ends is no file of LF alone, though a line holds an LF: that is said
    // at the end (below), not at the start.
    c.push_back({"an_lf_after_a_cr_is_no_lf_file", "2\r\naaaaaaaa\r\n* end\r\n", "one\r\ntwo\nmore\r\n", Three, "",
                 0, B + Done, lf_inside_warning("EX.PRN", 2), "\"one\"\r\n\"two\nmore\"\r\n"});

    // Line ends of LF alone: the file reads as one line.
    c.push_back({"report_with_lf_line_ends", "2\r\naaa\r\n* end\r\n", "one\ntwo\nsix\n", Three, "", 0, B,
                 lf_warning("EX.PRN") + outside_warning("EX.PRN", 1, 1, "columns 4-12"), "\"one\"\r\n"});
    // The whole control file is its one, last, line: no block is carried out.
    c.push_back({"control_file_with_lf_line_ends", "2\naaa\n* end\n", "one\r\n", Three, "", 0, B + Done,
                 lf_warning("EX.CTL") + last_line_warning("EX.CTL", 1) + left_over_warning("EX.PRN", 1), ""});
    c.push_back({"lf_report_longer_than_a_line_may_be", "1\r\naaa\r\n* end\r\n",
                 [] {
                     std::string s;
                     for (int i = 0; i < 4000; ++i) s += "line " + std::to_string(i) + "\n";
                     return s;
                 }(),
                 Three, "", 5, B + report("Illegal function call"),
                 lf_warning("EX.PRN") +
                     "slatefix: EX.PRN line 1, longer than 32767 bytes (its line ends are LF only): "
                     "Illegal function call\n",
                 ""});

    // Some lines end in LF alone, the rest in CR LF: each of LF alone is read as part of the
    // next, the rows merge and later blocks shift. Said once a file, at the end, with the first
    // line; not for an LF at the very end, nor with --csv, which ends lines at LF too.
    c.push_back({"lf_alone_inside_a_cr_lf_report", "* title and heading\r\n2\r\naaaaaaaaaaaaaaaaaaaa\r\n* two amounts\r\n2\r\nnnnnn\r\n* end\r\n",
                 "title\nheading\r\n10\r\n20\r\n", Three, "", 0, B, lf_inside_warning("EX.PRN", 1),
                 "\"title\nheading\"\r\n\"10\"\r\n 20 \r\n"});
    c.push_back({"cr_lf_title_lf_alone_body", "1\r\naaaaaaaaaaaaaaaaaaaa\r\n99\r\naaaaaaaaaaa\r\n* end\r\n",
                 "REPORT TITLE\r\nSmith 1\nJones 2\nBrown 3\n", Three, "", 0, B,
                 lf_inside_warning("EX.PRN", 2) + outside_warning("EX.PRN", 1, 2, "columns 12-24"),
                 "\"REPORT TITLE\"\r\n\"Smith 1\nJon\"\r\n"});
    // NULs between the LF and the CR after it: the CR ends the line, the LF stays at its end.
    c.push_back({"lf_before_nuls_and_a_cr_stays_in_the_line", "3\r\naaaaaa\r\n* end\r\n",
                 bytes("ab\r\ncd\n\0\r\nef\r\n"), Three, "", 0, B + Done, lf_inside_warning("EX.PRN", 2),
                 "\"ab\"\r\n\"cd\n\"\r\n\"ef\"\r\n"});
    c.push_back({"lf_alone_inside_the_control_file", "* title\nheading\r\n1\r\naaa\r\n* end\r\n", "one\r\n", Three, "",
                 0, B + Done, lf_inside_warning("EX.CTL", 1), "\"one\"\r\n"});
    // An LF that ends the data is no LF inside a line, but it stays in the last line: outside
    // the fields here, in the row's text over it, and a row of its own after a last CR LF.
    c.push_back({"lf_at_the_end_of_the_report_is_no_lf_inside", "5\r\naaa\r\n* end\r\n", "one\r\ntwo\n", Three, "", 0, B,
                 lf_at_end_warning("EX.PRN", 2) + outside_warning("EX.PRN", 1, 2, "column 4"),
                 "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"lf_at_the_end_of_the_report_in_a_field", "5\r\naaaa\r\n* end\r\n", "one\r\ntwo\n", Three, "", 0, B,
                 lf_at_end_warning("EX.PRN", 2), "\"one\"\r\n\"two\n\"\r\n"});
    c.push_back({"lf_after_the_last_cr_lf_of_the_report", "5\r\naaaa\r\n* end\r\n", "one\r\ntwo\r\n\n", Three, "", 0, B,
                 lf_at_end_warning("EX.PRN", 3), "\"one\"\r\n\"two\"\r\n\"\n\"\r\n"});
    c.push_back({"csv_mixed_line_ends_are_silent", "5\r\naaa\r\n* end\r\n", "one\r\ntwo\nsix\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B, "", "\"one\"\r\n\"two\"\r\n\"six\"\r\n"});

    // A Ctrl-Z ends the report's data (two files joined with copy /a): what follows it is
    // said when the report runs out at it; as the file's last byte, or with only Ctrl-Z
    // padding and line ends after it, it is the usual end mark and says nothing.
    c.push_back({"ctrl_z_inside_the_report", "1000\r\naaaaaaaaaa\r\n* end\r\n",
                 "JANUARY 1\r\nJANUARY 2\r\n\x1a" "FEBRUARY 1\r\nFEBRUARY 2\r\n\x1a", Three, "", 0, B,
                 ctrl_z_warning("EX.PRN", "after line 2", "25 bytes after it are"), "\"JANUARY 1\"\r\n\"JANUARY 2\"\r\n"});
    c.push_back({"ctrl_z_inside_a_line", "3\r\naaa\r\n* end\r\n", "one\r\ntwo\x1ajunk\r\n", Three, "", 0, B,
                 ctrl_z_warning("EX.PRN", "in line 2, which it cuts", "6 bytes after it are"), "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"ctrl_z_as_the_first_byte", "1\r\naaa\r\n* end\r\n", "\x1a" "abc\r\n", Three, "", 0, B,
                 ctrl_z_warning("EX.PRN", "at the file's start", "5 bytes after it are") +
                     "slatefix: EX.PRN holds no line: nothing was converted\n",
                 ""});
    c.push_back({"ctrl_z_and_one_byte", "5\r\naaa\r\n* end\r\n", "one\r\n\x1ax", Three, "", 0, B,
                 ctrl_z_warning("EX.PRN", "after line 1", "1 byte after it is"), "\"one\"\r\n"});
    // Said before where the report ran out.
    c.push_back({"ctrl_z_before_later_blocks", "2\r\naaa\r\n1\r\naaa\r\n* end\r\n", "one\r\n\x1atwo\r\n", Three, "", 0, B,
                 ctrl_z_warning("EX.PRN", "after line 1", "5 bytes after it are") + ran_out(1, 1, 1, LaterBlocks), "\"one\"\r\n"});
    // The bytes past the buffer read are counted by the file's size, not read.
    c.push_back({"ctrl_z_before_the_file_s_rest", "5\r\naaa\r\n* end\r\n", "one\r\n\x1a" + std::string(1000, 'x'), Three,
                 "", 0, B, ctrl_z_warning("EX.PRN", "after line 1", "1000 bytes after it are"), "\"one\"\r\n"});
    c.push_back({"ctrl_z_as_the_last_byte_is_silent", "5\r\naaa\r\n* end\r\n", "one\r\ntwo\r\n\x1a", Three, "", 0, B, "",
                 "\"one\"\r\n\"two\"\r\n"});
    c.push_back({"ctrl_z_padding_is_silent", "5\r\naaa\r\n* end\r\n", "one\r\n\x1a\x1a\x1a\r\n", Three, "", 0, B, "",
                 "\"one\"\r\n"});
    // In the control file it ends the blocks: those after it are not carried out.
    c.push_back({"ctrl_z_inside_the_control_file", "1\r\naaa\r\n* end\r\n\x1a" "1\r\nnnn\r\n* end\r\n", "one\r\ntwo\r\n",
                 Three, "", 0, B + Done,
                 ctrl_z_warning("EX.CTL", "after line 3", "15 bytes after it are") + left_over_warning("EX.PRN", 2), "\"one\"\r\n"});

    // NUL bytes are dropped from a line, moving what follows them left: counted per file, the
    // first line named. NULs before a line end or at the end of the data move nothing.
    c.push_back({"nul_inside_a_report_line", "1\r\naaannn\r\n* end\r\n", bytes("A\0B123\r\n"), Three, "", 0,
                 B + Done, nul_warning("EX.PRN", 1, 1), "\"AB1\", 23 \r\n"});
    c.push_back({"nuls_in_several_lines", "4\r\naaaaa\r\n* end\r\n", bytes("A\0B\r\nok\r\n\0\0C\r\nD\0\0\0E\r\n"),
                 Three, "", 0, B + Done, nul_warning("EX.PRN", 3, 1), "\"AB\"\r\n\"ok\"\r\n\"C\"\r\n\"DE\"\r\n"});
    c.push_back({"nuls_before_a_line_end_or_at_the_end_are_silent", "3\r\naaaaa\r\n* end\r\n",
                 bytes("one\0\0\r\ntwo\r\n\0\0\0"), Three, "", 0, B + "\r\n" + Done, "",
                 "\"one\"\r\n\"two\"\r\n\r\n"});
    // Nor where they move nothing that is used: before blanks only, in a comment or the
    // control file's last line, in report lines of a block without fields. A later line that
    // loses text is the first then.
    c.push_back({"nuls_that_change_nothing_are_silent",
                 bytes("* a comm\0ent\r\n1\r\n\r\n3\r\naaaaa\r\n* e\0nd\r\n"),
                 bytes("HEAD\0ING\r\none\0   \r\ntwo\r\nsix\0x\r\n"), Three, "", 0, B + Done,
                 nul_warning("EX.PRN", 1, 4), "\r\n\"one\"\r\n\"two\"\r\n\"sixx\"\r\n"});
    c.push_back({"nul_inside_a_template", "1\r\n" + bytes("aa\0a nnn") + "\r\n* end\r\n", "abc 12\r\n", Three, "", 0,
                 B + Done, nul_warning("EX.CTL", 1, 2), "\"abc\", 12 \r\n"});
    c.push_back({"csv_nul_inside_a_report_line", "1\r\naaannn\r\n* end\r\n", bytes("A\0B123\r\n"),
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done, nul_warning("EX.PRN", 1, 1), "\"AB1\",23\r\n"});

    // A CR alone among CR LF lines (a printer's overprint) ends a line: counted per file, the
    // first named, in both dialects. A file whose lines all end in CR alone, or whose last CR
    // ends the data, is read as its lines and says nothing.
    c.push_back({"overprint_in_a_report", "5\r\naaaaa nn\r\n* end\r\n", "TOTAL 99\r____\r\nab    1\r\ncd\r__\r\n",
                 Three, "", 0, B + Done, cr_alone_warning("EX.PRN", 2, 1),
                 "\"TOTAL\", 99 \r\n\"____\"\r\n\"ab\", 1 \r\n\"cd\"\r\n\"__\"\r\n"});
    c.push_back({"overprint_in_the_control_file", "2\r\naaaa\r* under\r\n* end\r\n", "abcd\r\nefgh\r\n", Three, "", 0,
                 B + Done, cr_alone_warning("EX.CTL", 1, 2), "\"abcd\"\r\n\"efgh\"\r\n"});
    // Told by the lines read: a run that stops before the rest still tells it.
    c.push_back({"overprint_in_the_lines_a_short_run_reads", "2\r\naaaaaaaa\r\n* end\r\n",
                 "TOTAL 99\r________\r\nNEXT\r\n", Three, "", 0, B + Done,
                 left_over_warning("EX.PRN", 3) + cr_alone_warning("EX.PRN", 1, 1),
                 "\"TOTAL 99\"\r\n\"________\"\r\n"});
    c.push_back({"cr_alone_everywhere_or_at_the_end_is_silent", "3\raaa\r* end\r", "one\rtwo\rsix\r", Three, "", 0,
                 B + Done, "", "\"one\"\r\n\"two\"\r\n\"six\"\r\n"});
    c.push_back({"csv_overprint", "3\r\naaaa\r\n* end\r\n", "ab\rcd\r\nef\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"},
                 "", 0, B + Done, cr_alone_warning("EX.PRN", 1, 1), "\"ab\"\r\n\"cd\"\r\n\"ef\"\r\n"});
    // Where the CR or the lone LF is the last byte of a 512-byte buffer, the next one tells.
    c.push_back({"csv_overprint_at_a_buffer_end", "3\r\na\r\n* end\r\n", std::string(511, ' ') + "\rb\r\nc\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done, cr_alone_warning("EX.PRN", 1, 1),
                 "\"b\"\r\n\"c\"\r\n"});
    c.push_back({"csv_lone_lf_at_a_buffer_end_is_silent", "3\r\na\r\n* end\r\n", std::string(511, ' ') + "\nb\nc\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done, "", "\"b\"\r\n\"c\"\r\n"});
    // An LF CR is no overprint, but its CR ends an empty line that the block counts count:
    // said apart, also where its LF ends one buffer and its CR begins the next, or its CR ends
    // a buffer.
    c.push_back({"csv_lf_cr_across_a_buffer_end", "9\r\na\r\n* end\r\n",
                 "a\r\nb\r\n" + std::string(505, ' ') + "\n\rc\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B,
                 lf_cr_warning("EX.PRN", 1, 4), "\"a\"\r\n\"b\"\r\n\"c\"\r\n"});
    c.push_back({"csv_lf_cr_at_a_buffer_end", "9\r\na\r\n* end\r\n",
                 "a\r\nb\r\n" + std::string(504, ' ') + "\n\rc\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B,
                 lf_cr_warning("EX.PRN", 1, 4), "\"a\"\r\n\"b\"\r\n\"c\"\r\n"});
    // --csv: the CRs it makes of lone LFs are none.
    c.push_back({"csv_lf_lines_and_lf_cr_line_ends", "9\r\naaaa\r\n* end\r\n", "ab\ncd\nef\n\rgh\n\rij\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B, lf_cr_warning("EX.PRN", 2, 4),
                 "\"ab\"\r\n\"cd\"\r\n\"ef\"\r\n\"gh\"\r\n\"ij\"\r\n"});

    // A run that ends in an error says them too, before the error.
    c.push_back({"line_changes_said_when_an_error_ends_the_run", "2\r\naaaaaaa nnnnn\r\n* end\r\n",
                 bytes("one\ntwo\r\nsi\0x     12.5%\r\n"), Three, "", 13, B + report("Type mismatch"),
                 lf_inside_warning("EX.PRN", 1) + nul_warning("EX.PRN", 1, 2) +
                     "slatefix: EX.PRN line 2, field 2 (columns 9-13) '12.5%': Type mismatch\n",
                 "\"one\ntwo\"\r\n"});

    // The control file's last line would have made a block.
    c.push_back({"last_line_a_template", "* two\r\n1\r\naaa\r\naaa\r\n", "one\r\n", Three, "", 0, B + Done,
                 last_line_warning("EX.CTL", 4), "\"one\"\r\n"});
    c.push_back({"last_line_a_count", "1\r\naaa\r\n3\r\n", "one\r\n", Three, "", 0, B + Done,
                 last_line_warning("EX.CTL", 3), "\"one\"\r\n"});
    c.push_back({"last_line_without_a_line_end", "1\r\naaa\r\naaa", "one\r\n", Three, "", 0, B + Done,
                 last_line_warning("EX.CTL", 3), "\"one\"\r\n"});
    // A count line and its template as the last two lines: error 62, as always.
    c.push_back({"count_and_template_as_last_lines", "1\r\naaa\r\n", "one\r\n", Three, "", 62,
                 B + report("Input past end of file"), "slatefix: EX.CTL line 3: Input past end of file\n",
                 "\"one\"\r\n"});

    // The report has lines that no block took.
    c.push_back({"report_lines_left_over", "2\r\naaa\r\n* end\r\n", "one\r\ntwo\r\nsix\r\nten\r\n", Three, "", 0,
                 B + Done, left_over_warning("EX.PRN", 3), "\"one\"\r\n\"two\"\r\n"});
    // Blank lines and a form feed after the last block (a listing's last page eject) lose
    // nothing; text after them is told from the first line left over.
    c.push_back({"blank_lines_and_a_form_feed_left_over_are_silent", "1\r\naaa\r\n* end\r\n", "one\r\n\r\n  \r\n\f",
                 Three, "", 0, B + Done, "", "\"one\"\r\n"});
    c.push_back({"text_after_blank_lines_left_over", "1\r\naaa\r\n* end\r\n", "one\r\n\r\n\fTOTAL\r\n", Three, "", 0,
                 B + Done, left_over_warning("EX.PRN", 2), "\"one\"\r\n"});
    c.push_back({"both_the_last_line_and_lines_left_over", "1\r\naaa\r\naaa\r\n", "one\r\ntwo\r\n", Three, "", 0,
                 B + Done, last_line_warning("EX.CTL", 3) + left_over_warning("EX.PRN", 2), "\"one\"\r\n"});
    c.push_back({"header_names_as_written", "INPUT FILE          EX.PRN\r\nOUTPUT FILE         OUT.CSV\r\n1\r\naaa\r\n* end\r\n",
                 "one\r\ntwo\r\n", {"ex.ctl"}, "", 0, B + Done, left_over_warning("EX.PRN", 2), "\"one\"\r\n"});

    // No names on the command line and no terminal to ask on.
    c.push_back({"no_names_and_nothing_on_standard_input", "1\r\naaa\r\n* end\r\n", "", {}, "", 62,
                 B + U + "Enter control file name: " + report("Input past end of file"), NoNames + "slatefix: standard input: Input past end of file\n", "-"});
    c.push_back({"no_names_and_the_answers_on_standard_input", "1\r\naaa\r\n* end\r\n", "one\r\n", {},
                 "EX.CTL\nEX.PRN\nOUT.CSV\n", 0,
                 B + U + "Enter control file name: Enter input file name: Enter output file name: \r\n" + Done, NoNames,
                 "\"one\"\r\n"});
    // The control file read from standard input has header lines: they name the other two
    // files, and the answers after it there are left unread, which is said.
    c.push_back({"no_names_and_a_control_file_with_header_lines", Header + "1\r\naaa\r\n* end\r\n", "one\r\n", {},
                 "EX.CTL\nEX.PRN\nMINE.CSV\n", 0, B + U + "Enter control file name: Done creating HDR.CSV\r\n",
                 NoNames + "slatefix: 'EX.CTL' names the input and output files on its header lines: no more names "
                           "are read from standard input\n",
                 "-"});
    // Nothing after the control file's name (an LF or a CR LF ends it): nothing is left unread.
    c.push_back({"no_names_and_header_lines_and_nothing_after_the_name", Header + "1\r\naaa\r\n* end\r\n", "one\r\n", {},
                 "EX.CTL\n", 0, B + U + "Enter control file name: Done creating HDR.CSV\r\n", NoNames, "-"});
    c.push_back({"no_names_and_header_lines_and_nothing_after_the_name_and_crlf", Header + "1\r\naaa\r\n* end\r\n",
                 "one\r\n", {}, "EX.CTL\r\n", 0, B + U + "Enter control file name: Done creating HDR.CSV\r\n", NoNames,
                 "-"});
    c.push_back({"a_blank_control_name_and_header_lines", Header + "1\r\naaa\r\n* end\r\n", "one\r\n",
                 {"", "", "OUT.CSV"}, "EX.CTL\nEX.PRN\n", 0, B + "Enter control file name: " + Done,
                 BlankArgument(1, "control file") + BlankArgument(2, "input file") +
                     NamesRead("no control file named", "the names still missing are") +
                     "slatefix: 'EX.CTL' names the input file on its INPUT FILE line: no more names are read from "
                     "standard input\n",
                 "\"one\"\r\n"});
    c.push_back({"blank_names_count_as_none", "1\r\naaa\r\n* end\r\n", "", {" ", ""}, "", 62,
                 B + U + "Enter control file name: " + report("Input past end of file"), NoNames + "slatefix: standard input: Input past end of file\n", "-"});
    // One name, a control file without header lines: the two names still come from standard
    // input (a script may pipe them in), but a loop reading its list from there would lose
    // lines to them, so it is said which and why, once.
    c.push_back({"one_name_and_no_terminal_says_which_names_are_read", "1\r\naaa\r\n* end\r\n", "one\r\n",
                 {"EX.CTL"}, "EX.PRN\nOUT.CSV\n", 0,
                 B + "Enter input file name: Enter output file name: Done creating OUT.CSV\r\n",
                 NamesRead("'EX.CTL' names no input file (no INPUT FILE line)", "the input and output file names are"),
                 "\"one\"\r\n"});
    c.push_back({"one_name_with_header_lines_reads_nothing_from_standard_input", Header + "1\r\naaa\r\n* end\r\n",
                 "one\r\n", {"EX.CTL"}, "MORE.CTL\n", 0, B + "Done creating HDR.CSV\r\n", "", "-"});

    // A blank argument before a name is a name left out in its place: the names after it keep
    // theirs, and the one left out comes from a header line or a prompt, as with no name there.
    c.push_back({"a_blank_input_name_comes_from_the_header_line", Header + "1\r\naaa\r\n* end\r\n", "one\r\n",
                 {"EX.CTL", "", "OUT.CSV"}, "", 0, B + Done, BlankArgument(2, "input file"), "\"one\"\r\n"});
    c.push_back({"a_blank_input_name_is_asked_for", "1\r\naaa\r\n* end\r\n", "one\r\n", {"EX.CTL", "  ", "OUT.CSV"},
                 "EX.PRN\n", 0, B + "Enter input file name: " + Done,
                 BlankArgument(2, "input file") +
                     NamesRead("'EX.CTL' names no input file (no INPUT FILE line)", "the input file name is"),
                 "\"one\"\r\n"});
    c.push_back({"a_blank_control_name_is_asked_for", "1\r\naaa\r\n* end\r\n", "one\r\n", {"", "EX.PRN", "OUT.CSV"},
                 "EX.CTL\n", 0, B + "Enter control file name: " + Done,
                 BlankArgument(1, "control file") + NamesRead("no control file named", "the names still missing are"),
                 "\"one\"\r\n"});
    c.push_back({"blank_names_after_an_option_are_counted_as_typed", Header + "1\r\naaa\r\n* end\r\n", "one\r\n",
                 {"--csv", "EX.CTL", "", "OUT.CSV"}, "", 0, B + Done, BlankArgument(3, "input file"),
                 "\"one\"\r\n"});
    c.push_back({"blank_control_and_input_names", "1\r\naaa\r\n* end\r\n", "one\r\n", {"", "", "OUT.CSV"},
                 "EX.CTL\nEX.PRN\n", 0, B + "Enter control file name: Enter input file name: " + Done,
                 BlankArgument(1, "control file") + BlankArgument(2, "input file") +
                     NamesRead("no control file named", "the names still missing are"),
                 "\"one\"\r\n"});
    c.push_back({"a_blank_output_name_before_a_fourth_is_no_output_name", Header + "1\r\naaa\r\n* end\r\n", "one\r\n",
                 {"EX.CTL", "EX.PRN", "", "MORE"}, "", 0, B + "Done creating HDR.CSV\r\n",
                 BlankArgument(3, "output file") +
                     "slatefix: more than three names: 'MORE' and any after it are ignored\n",
                 "-"});

    // A file without a name.
    c.push_back({"two_names_no_output_named", "1\r\naaa\r\n* end\r\n", "one\r\n", {"EX.CTL", "EX.PRN"}, "", 52,
                 B + report("Bad file name or number"),
                 "slatefix: no output file named (give it as the third name or on an OUTPUT FILE header line; an "
                 "empty answer at a prompt names none): Bad file name or number\n",
                 "-"});
    c.push_back({"empty_input_header_name", "INPUT FILE\r\nOUTPUT FILE         OUT.CSV\r\n1\r\naaa\r\n* end\r\n",
                 "one\r\n", {"EX.CTL"}, "", 52, B + report("Bad file name or number"),
                 "slatefix: no input file named: Bad file name or number\n", "-"});
    c.push_back({"empty_control_file_answer", "", "", {}, "\n", 52,
                 B + U + "Enter control file name: " + report("Bad file name or number"),
                 NoNames + "slatefix: no control file named: Bad file name or number\n", "-"});
    // What the rows do not hold of the report: numbers without a number or read in part, text
    // no field takes (before, between and after the fields). The rows are as they always were.
    const std::string Seen = " (slatefix-check shows every one)\n";
    c.push_back({"a_number_field_without_a_number", "3\r\naaaa nnnnn\r\n* end\r\n", "one    12\r\ntwo   n/a\r\nsix  (3.5)\r\n",
                 Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 2 number fields held no number and were written as \"\", the first at line 2, field 2 'n/a'" + Seen,
                 "\"one\", 12 \r\n\"two\",\"\"\r\n\"six\",\"\"\r\n"});
    c.push_back({"numbers_read_in_part", "4\r\naaaa nnnnnnnnn\r\n* end\r\n",
                 "one  1 250\r\ntwo  150.00-\r\nsix  5CR\r\nten  12%\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 3 numbers were read only in part, the text after the number dropped, the first at line 1, "
                 "field 2 '1 250'" + Seen,
                 "\"one\", 1 \r\n\"two\", 150 \r\n\"six\", 5 \r\n\"ten\", 12 \r\n"});
    // Commas and "$" alone after the blank are dropped by the cleaning anyway: nothing lost,
    // on either path of the reading (the quick one takes up to 15 digits).
    c.push_back({"marks_after_a_numbers_blank_lose_nothing", "4\r\nnnnnnnnnnnnnnnnnnnnnn\r\n* end\r\n",
                 "1 ,\r\n12.50 $\r\n1234567890123456 ,,\r\n1 ,5\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 number was read only in part, the text after the number dropped: line 4, field 1 "
                 "'1 ,5'" + Seen,
                 " 1 \r\n 12.5 \r\n 1234567890123456 \r\n 1 \r\n"});
    c.push_back({"text_outside_the_fields", "4\r\n aaa   nnn     nn\r\n* end\r\n",
                 " one    12\r\n two 1  12\r\nXtwo    12 note\r\n six    12 x\r\n", Three, "", 0, B + Done,
                 outside_warning("EX.PRN", 3, 2, "column 6"),
                 "\"one\", 12 \r\n\"two\", 12 \r\n\"two\", 12 \r\n\"six\", 12 \r\n"});
    c.push_back({"a_long_text_is_quoted_in_part", "1\r\n" + std::string(70, 'n') + "\r\n* end\r\n",
                 "12 " + std::string(67, 'x') + "\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 number was read only in part, the text after the number dropped: line 1, field 1 '12 " +
                     std::string(57, 'x') + "...'" + Seen,
                 " 12 \r\n"});
    // Said also when the report runs out first; a template without fields (the way to pass
    // over headers) loses nothing; nor does a blank field.
    c.push_back({"said_when_the_report_runs_out", "* the title\r\n2\r\n\r\n5\r\naaaa nnnnn\r\n* end\r\n",
                 "TITLE 1993\r\n\r\none   n/a\r\ntwo\r\n", Three, "", 0, B + "\r\n",
                 "slatefix: EX.PRN: 1 number field held no number and was written as \"\": line 3, field 2 'n/a'" + Seen,
                 "\r\n\r\n\"one\",\"\"\r\n\"two\"\r\n"});
    // With --csv the marks of amounts are read, and a field without a number is empty.
    c.push_back({"csv_reads_the_marks", "4\r\naaaa nnnnnnnnn\r\n* end\r\n",
                 "one  150.00-\r\ntwo  (37.90)\r\nsix  5CR\r\nten  n/a\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0,
                 B + Done, "slatefix: EX.PRN: 1 number field held no number and was written empty: line 4, field 2 'n/a'" + Seen,
                 "\"one\",-150\r\n\"two\",-37.9\r\n\"six\",-5\r\n\"ten\",\r\n"});
    // With --csv, text that is no UTF-8 (Latin-1 here) is said, once, with its bytes shown; UTF-8
    // text is not, nor are the classic rows, which keep the report's code page as they always have.
    c.push_back({"csv_text_that_is_no_utf8", "3\r\naaaaaa nn\r\n* end\r\n",
                 "M\xfcller 12\r\nM\xc3\xbcller 12\r\nSch\xf6n  7\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0,
                 B + Done,
                 // Latin-1 and UTF-8 in one report: said, with the counts of both.
                 "slatefix: EX.PRN: 2 lines are no UTF-8 (the first line 1) and 1 line holds UTF-8 characters of "
                 "more than one byte (line 2), and a report is one or the other: if it is in a one-byte code page, "
                 "those characters are pairs of its letters, which --csv counts one column each, moving the text "
                 "after them left: convert it to UTF-8 first (iconv -f CP850 -t UTF-8 old > new, with the report's "
                 "code page); if it is UTF-8, the lines that are no UTF-8 are the ones to mend\n"
                 "slatefix: EX.PRN: 2 lines hold text that is no UTF-8 (a one-byte code page such as Latin-1?), "
                 "written as it is: readers that take the file for UTF-8 refuse or misread it, the first at line 1, "
                 "field 1 'M\\xfcller'" + Seen,
                 "\"M\xfcller\",12\r\n\"M\xc3\xbcller\",12\r\n\"Sch\xf6n\",7\r\n"});
    // A variation selector after a symbol (its emoji form) and the zero width joiner of an emoji
    // join the character before them into one shown as one: the row is whole, nothing is said.
    c.push_back({"csv_emoji_selectors_and_joiners_are_silent", "2\r\naaaaaaaaaa nnnnn\r\n* end\r\n",
                 "Warn \xe2\x9a\xa0\xef\xb8\x8f    12345\r\n\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x92\xbb" "Dev     23456\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done, "",
                 "\"Warn \xe2\x9a\xa0\xef\xb8\x8f\",12345\r\n\"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x92\xbb" "Dev\",23456\r\n"});
    // UTF-8 characters last on their lines (nothing after them to move) make a report of both
    // kinds all the same.
    c.push_back({"csv_both_kinds_with_utf8_last_on_its_lines", "4\r\nnnnnn aaaaaaaaaa\r\n* end\r\n",
                 "12345 Jos\xc3\xa9\r\n23456 M\xfcller\r\n34567 Ren\xc3\xa9\r\n45678 Plain\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 line is no UTF-8 (line 2) and 2 lines hold UTF-8 characters of more than one "
                 "byte (the first line 1), and a report is one or the other: if it is in a one-byte code page, those "
                 "characters are pairs of its letters, which --csv counts one column each, moving the text after "
                 "them left: convert it to UTF-8 first (iconv -f CP850 -t UTF-8 old > new, with the report's code "
                 "page); if it is UTF-8, the lines that are no UTF-8 are the ones to mend\n"
                 "slatefix: EX.PRN: 1 line holds text that is no UTF-8 (a one-byte code page such as Latin-1?), "
                 "written as it is: readers that take the file for UTF-8 refuse or misread it: line 2, field 2 "
                 "'M\\xfcller'" + Seen,
                 "12345,\"Jos\xc3\xa9\"\r\n23456,\"M\xfcller\"\r\n34567,\"Ren\xc3\xa9\"\r\n45678,\"Plain\"\r\n"});
    c.push_back({"csv_utf8_text_is_silent", "2\r\naaaaaa nn\r\n* end\r\n", "M\xc3\xbcller 12\r\n\xe2\x82\xac 100  7\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done, "",
                 "\"M\xc3\xbcller\",12\r\n\"\xe2\x82\xac 100\",7\r\n"});
    c.push_back({"classic_rows_keep_their_code_page", "1\r\naaaaaa nn\r\n* end\r\n", "M\xfcller 12\r\n", Three, "",
                 0, B + Done, "", "\"M\xfcller\", 12 \r\n"});
    // A run that ends in an error says what the rows it kept lost, too, before the error.
    c.push_back({"losses_said_when_an_error_ends_the_run", "3\r\naaaa nnnnn\r\n* end\r\n",
                 "one   n/a\r\ntwo  12.5%\r\nsix     1\r\n", Three, "", 13, B + report("Type mismatch"),
                 "slatefix: EX.PRN: 1 number field held no number and was written as \"\": line 1, field 2 'n/a'" + Seen +
                     "slatefix: EX.PRN line 2, field 2 (columns 6-10) '12.5%': Type mismatch\n",
                 "\"one\",\"\"\r\n"});
    // Values the rows hold other than the report shows them: a sign or point alone written as 0;
    // commas that are no thousands separators dropped (both the quick and the general path:
    // "$-1" takes the general one); a date part of letters read as 0. The rows as ever.
    c.push_back({"signs_alone_commas_and_month_names", "7\r\naaaa nnnnnnnnnn MMMDDYY\r\n* end\r\n",
                 "one       12,34 JUN1592\r\n"
                 "two    1.234,56  061592\r\n"
                 "six           -  061592\r\n"
                 "ten    1,234.56  061592\r\n"
                 "abc    1234,567  061592\r\n"
                 "def       $-1,2  061592\r\n"
                 "ghi           .  061592\r\n",
                 Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 2 number fields held no digit (a sign, point, comma or \"$\" alone, or before an exponent: "
                 "\"-E5\"), written as 0, "
                 "the first at "
                 "line 3, field 2 '-'" + Seen +
                 "slatefix: EX.PRN: 4 numbers hold commas that are no thousands separators (\"12,34\", \"1.234,56\"), "
                 "dropped all the same, the first at line 1, field 2 '12,34'" + Seen +
                 "slatefix: EX.PRN: 1 date field has a part of letters without a digit (a month name?), read as 0: line 1, "
                 "field 3 'JUN1592'" + Seen,
                 "\"one\", 1234 , 33618 \r\n\"two\", 1.23456 , 33770 \r\n\"six\", 0 , 33770 \r\n"
                 "\"ten\", 1234.56 , 33770 \r\n\"abc\", 1234567 , 33770 \r\n\"def\",-12 , 33770 \r\n"
                 "\"ghi\", 0 , 33770 \r\n"});
    // An exponent without a digit before it holds none of the number's either: 0 in the classic
    // rows, no number with --csv.
    c.push_back({"exponent_without_digits_before_it", "3\r\nnnnnnn\r\n* end\r\n", "-E5\r\n.D2\r\n+e3\r\n", Three, "", 0,
                 B + Done,
                 "slatefix: EX.PRN: 3 number fields held no digit (a sign, point, comma or \"$\" alone, or before an "
                 "exponent: \"-E5\"), written as 0, the first at line 1, field 1 '-E5'" + Seen,
                 " 0 \r\n 0 \r\n 0 \r\n"});
    // A second sign before the digits ends the number: that is told, not a want of digits nor
    // the rest dropped.
    c.push_back({"second_sign_before_the_digits", "3\r\nnnnnnn\r\n* end\r\n", "--5\r\n+-5\r\n-\r\n", Three, "", 0,
                 B + Done,
                 "slatefix: EX.PRN: 1 number field held no digit (a sign, point, comma or \"$\" alone, or before an "
                 "exponent: \"-E5\"), written as 0: line 3, field 1 '-'" + Seen +
                 "slatefix: EX.PRN: 2 number fields held a second sign before the digits (\"--5\", \"+-5\"), which ends "
                 "the number there, written as 0, the first at line 1, field 1 '--5'" + Seen,
                 " 0 \r\n 0 \r\n 0 \r\n"});
    c.push_back({"csv_exponent_without_digits_before_it", "2\r\nnnnnnn\r\n* end\r\n", "-E5\r\n.D2\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 2 number fields held no number and were written empty, the first at line 1, field 1 "
                 "'-E5'" + Seen,
                 "\"\"\r\n\"\"\r\n"});
    // With --csv as in the classic rows only the first 255 characters of a number are read: the
    // rest is said to be dropped, and a digit past them makes no number too near 0.
    c.push_back({"csv_number_past_its_255th_character", "2\r\n" + std::string(256, 'n') + "\r\n* end\r\n",
                 "1" + std::string(255, '0') + "\r\n" + std::string(255, '0') + "7\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 2 numbers were read only in part, the text after the number dropped, the first at "
                 "line 1, field 1 '1" + std::string(59, '0') + "...'" + Seen,
                 "1e+254\r\n0\r\n"});
    // A date part whose digits stand apart is read as one number: dates that do not line up
    // with the template's letters. Aligned dates, and separators before or after a part's
    // digits, are silent.
    const std::string split =
        " a part whose digits stand apart, read as one number ('1/0' as 10: dates that do not line up with the "
        "template's letters?)";
    c.push_back({"date_parts_apart", "3\r\nHHHUU MMMDDDYYYY\r\n* end\r\n",
                 "1:05  1/02/1992\r\n12:00 12/01/1992\r\n 9:30 06/15/1992\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 2 date fields have" + split + ", the first at line 1, field 1 '1:05'" + Seen,
                 " .4201388888888889 , 362623 \r\n .5 , 33939 \r\n .3958333333333333 , 33770 \r\n"});
    c.push_back({"csv_date_parts_apart", "2\r\nMMMDDDYYYY\r\n* end\r\n", "1/02/1992\r\n06/15/1992\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 date field has" + split + ": line 1, field 1 '1/02/1992'" + Seen,
                 "0992-10-21\r\n1992-06-15\r\n"});
    // A second run of a date part's letter is not read: said once, where the template is read,
    // in both dialects; the rows as ever (07:00:45, the minutes lost).
    const std::string SecondRun = "slatefix: EX.CTL line 2: date field 1 (columns 1-14): columns 11-12 are a second "
                                  "run of the month's letter M, which is not read: only the first run of a letter in "
                                  "a field is (minutes are U)\n";
    c.push_back({"second_run_of_a_date_letter", "2\r\nYYYYMMDDHHMMSS\r\n* end\r\n",
                 "19920615073045\r\n19920616073045\r\n", Three, "", 0, B + Done, SecondRun,
                 " 33770.2921875 \r\n 33771.2921875 \r\n"});
    c.push_back({"csv_second_run_of_a_date_letter", "2\r\nYYYYMMDDHHMMSS\r\n* end\r\n",
                 "19920615073045\r\n19920616073045\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 SecondRun, "1992-06-15 07:00:45\r\n1992-06-16 07:00:45\r\n"});
    // Letters beside a date part's digits are passed over, in both dialects: an AM or PM and
    // other letters each counted and the first named; a day's ordinal suffix is silent.
    const std::string AmPm = " an AM or PM beside a time's digits: an AM or PM is not read: the hour is taken as it "
                             "stands ('07:30PM' is 07:30)";
    const std::string Beside = " letters beside the digits of a part, which are passed over ('1O' of a month is 1: a "
                               "letter O for a zero?)";
    const std::string Letters = "4\r\nMMMDDDYYYYYHHHUUUU\r\n* end\r\n";
    const std::string LettersReport =
        "06/15/1992 07:30PM\r\n1O/15/1992 10:30\r\n06/1st1992 08:00pm\r\n06/15/1992 09:00\r\n";
    const std::string LettersSaid = "slatefix: EX.PRN: 2 date fields have" + AmPm +
                                    ", the first at line 1, field 1 '06/15/1992 07:30PM'" + Seen +
                                    "slatefix: EX.PRN: 1 date field has" + Beside + ": line 2, field 1 '1O/15/1992 10:30'" +
                                    Seen;
    c.push_back({"letters_beside_date_digits", Letters, LettersReport, Three, "", 0, B + Done, LettersSaid,
                 " 33770.3125 \r\n 33618.4375 \r\n 33756.33333333334 \r\n 33770.375 \r\n"});
    c.push_back({"csv_letters_beside_date_digits", Letters, LettersReport, {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"},
                 "", 0, B + Done, LettersSaid,
                 "1992-06-15 07:30\r\n1992-01-15 10:30\r\n1992-06-01 08:00\r\n1992-06-15 09:00\r\n"});
    // With --csv an AM or PM in a part of its own (the seconds' columns) reads as no digit: told
    // as an AM or PM all the same; the classic rows tell it as a part of letters.
    c.push_back({"csv_am_pm_in_a_part_of_its_own", "2\r\nMMMDDDYYYYYHHHUUUSS\r\n* end\r\n",
                 "06/15/1992 07:30 PM\r\n06/15/1992 07:30 00\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0,
                 B + Done, "slatefix: EX.PRN: 1 date field has" + AmPm + ": line 1, field 1 '06/15/1992 07:30 PM'" + Seen,
                 "1992-06-15 07:30:00\r\n1992-06-15 07:30:00\r\n"});
    // A date part reads its number from 255 columns from its first digit, as a number field
    // does: digits after them are dropped, and said (the classic rows; --csv reads them all).
    c.push_back({"wide_date_part_read_in_part", "1\r\n" + std::string(300, 'D') + "\r\n* end\r\n",
                 std::string(253, '0') + "123\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 date field has a part read only in part: its number is read from at most 255 "
                 "columns from its first digit, the digits after them dropped: line 1, field 1 '" +
                     std::string(60, '0') + "...'" + Seen,
                 " 12 \r\n"});
    // A month or day of 0 or blank beside other parts is taken as 1 (without a year, as month 0,
    // January, and day 0, the day before the first): said, counted by field; a date of zeros
    // and blanks alone is a zero date and is not. With --csv it is no date: the run ends.
    const std::string Zero = " a month or day of 0 or of blank columns, taken as 1 ('00/15/1992' is 15 January 1992; "
                             "where the year is 0 or the field has none, day 0 is the day before the first of the "
                             "month)";
    c.push_back({"zero_month_or_day_taken_as_1", "6\r\nMMMDDDYYYY MMMDDD\r\n* end\r\n",
                 "06/15/1992 06/15\r\n00/15/1992 06/15\r\n  /15/1992 06/00\r\n00/00/0000 00/00\r\n"
                 "          \r\n06/  /1992 06/15\r\n",
                 Three, "", 0, B + "\r\n" + Done,
                 "slatefix: EX.PRN: 4 date fields have" + Zero + ", the first at line 2, field 1 '00/15/1992'" + Seen,
                 " 33770 , 167 \r\n 33618 , 167 \r\n 33618 , 152 \r\n 0 , 0 \r\n\r\n 33756 , 167 \r\n"});
    c.push_back({"csv_zero_month_ends_the_run", "2\r\nMMMDDDYYYY\r\n* end\r\n", "06/15/1992\r\n00/15/1992\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 13, B + report("Type mismatch"),
                 "slatefix: EX.PRN line 2, field 1 (columns 1-10) '00/15/1992', not a valid date (a month not from 1 "
                 "to 12): Type mismatch\n",
                 "1992-06-15\r\n"});
    // With --csv signs that say different things, or the same twice, do not cancel: said,
    // counted by field; one sign in any of its places is not.
    c.push_back({"csv_more_than_one_sign", "6\r\nnnnnnnn\r\n* end\r\n",
                 "    5-\r\n   +5-\r\n  (-5)\r\n   (5)\r\n 5 CR\r\n(5)CR\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"},
                 "", 0, B + Done,
                 "slatefix: EX.PRN: 3 number fields held more than one sign (\"+5-\", \"(-5)\", \"(5)CR\"), which do not "
                 "cancel: read as negative where one of them is a \"-\", parentheses or \"CR\", the first at line 2, "
                 "field 1 '+5-'" + Seen,
                 "-5\r\n-5\r\n-5\r\n-5\r\n-5\r\n-5\r\n"});
    // Numbers nearer 0 than an 8-byte number holds lose their digits; --csv's shortest text
    // keeps 1e-320, which the classic rows' 16 digits do not.
    const std::string tiny = " nearer 0 than an 8-byte number holds (about 2.2E-308), written as 0 or with other digits";
    c.push_back({"numbers_below_the_normal_range", "3\r\nnnnnnnnnnnn\r\n* end\r\n", "1E-400\r\n1E-320\r\n1E-300\r\n",
                 Three, "", 0, B + Done, "slatefix: EX.PRN: 2 numbers are" + tiny + ", the first at line 1, field 1 '1E-400'" + Seen,
                 " 0 \r\n 9.99988867182683D-321 \r\n 1D-300 \r\n"});
    c.push_back({"csv_numbers_below_the_normal_range", "3\r\nnnnnnnnnnnn\r\n* end\r\n", "1E-400\r\n1E-320\r\n1E-300\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 number is" + tiny + ": line 1, field 1 '1E-400'" + Seen, "0\r\n1e-320\r\n1e-300\r\n"});
    // A tab between a number's digits joins them in the classic rows (a blank cuts the
    // number); one at the end is passed over, one at the start leaves no number.
    c.push_back({"tab_between_digits", "3\r\naaa nnnnnnnnn\r\n* end\r\n", "one 1\t250\r\ntwo 12\t\r\nsix \t7\r\n", Three, "", 0,
                 B + Done,
                 "slatefix: EX.PRN: 1 number field held no number and was written as \"\": line 3, field 2 '\\x097'" +
                     Seen +
                     "slatefix: EX.PRN: 1 number holds a tab between digits, which the reading passes over, "
                     "joining them ('1\\x09250' is 1250): line 1, field 2 '1\\x09250'" + Seen,
                 "\"one\", 1250 \r\n\"two\", 12 \r\n\"six\",\"\"\r\n"});
    // Control bytes in text fields reach the rows as they are, which is said; a tab is not (the
    // check tells of it), nor a control byte in a number field, which its own notice tells of.
    const std::string controls =
        " control bytes (a form feed, backspace, escape ...), kept in the rows as they are, which spreadsheets "
        "show as boxes or not at all and which may break a reader";
    c.push_back({"control_bytes_in_text_fields", "5\r\naaaaaa nn\r\n* end\r\n",
                 "Ren\x1b   12\r\nA\bA    7\r\nSa\tJu  5\r\nx\x7fz    3\r\n\x0e      4\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 4 text fields hold" + controls + ", the first at line 1, field 1 'Ren\\x1b'" + Seen,
                 "\"Ren\x1b\", 12 \r\n\"A\bA\", 7 \r\n\"Sa\tJu\", 5 \r\n\"x\x7fz\", 3 \r\n\"\x0e\", 4 \r\n"});
    // With --csv the columns of a line of UTF-8 are its characters: the field is found by them.
    c.push_back({"csv_control_bytes_in_text_fields", "2\r\naaaaaaa nn aaa\r\n* end\r\n",
                 "M\xc3\xbcller\x1b 12\r\nplain   5  x\fy\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 2 text fields hold" + controls + ", the first at line 1, field 1 'M\xc3\xbcller\\x1b'" +
                     Seen,
                 "\"M\xc3\xbcller\x1b\",12,\"\"\r\n\"plain\",5,\"x\fy\"\r\n"});
    // The quote of a text that is no UTF-8 shows its bytes above 127 as \xNN (Latin-1 bold here);
    // one of UTF-8 keeps its letters and shows those a terminal shows as nothing as \xNN too.
    c.push_back({"control_bytes_in_latin1_text_are_quoted_escaped", "1\r\naaaaaaaa nn\r\n* end\r\n",
                 "Jos\xe9\b\xe9   12\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 text field holds" + controls + ": line 1, field 1 'Jos\\xe9\\x08\\xe9'" + Seen,
                 "\"Jos\xe9\b\xe9\", 12 \r\n"});
    c.push_back({"control_bytes_in_utf8_text_are_quoted_as_letters", "1\r\naaaaaaaaaaaaaa nn\r\n* end\r\n",
                 "Jos\xc3\xa9\b\xc3\xa9\xe2\x80\x8bX   12\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 text field holds" + controls +
                     ": line 1, field 1 'Jos\xc3\xa9\\x08\xc3\xa9\\xe2\\x80\\x8bX'" + Seen,
                 "\"Jos\xc3\xa9\b\xc3\xa9\xe2\x80\x8bX\", 12 \r\n"});
    c.push_back({"no_control_byte_in_a_text_field_is_silent", "1\r\naaaa nnnn\r\n* end\r\n", "ab   \x1b" "12\r\n", Three, "", 0,
                 B + Done,
                 "slatefix: EX.PRN: 1 number field held no number and was written as \"\": line 1, field 2 '\\x1b12'" + Seen,
                 "\"ab\",\"\"\r\n"});
    // A page eject within a block's count is a line of form feeds read as a row: its own words,
    // once for the line, whatever the kinds of its fields and wherever its form feeds stand.
    const std::string eject = " line of form feeds alone (a page eject within a block's count) was read as a row: take "
                              "the form feeds out (tr -d '\\f' < old > new: the line stays, blank, one of the block's "
                              "lines, and gives an empty row) or, to leave the report as it is, let a block of its own "
                              "with an empty template line take such a line (an empty row too)";
    const std::string csv_ejects = " lines of form feeds alone (page ejects within a block's count) were read as rows: "
                                   "take the form feeds out (tr -d '\\f' < old > new: the line stays, blank, one of "
                                   "the block's lines, and gives no row) or, to leave the report as it is, let a block "
                                   "of its own with an empty template line take such a line (no row either)";
    c.push_back({"a_page_eject_read_as_a_row", "4\r\naaaaaaaaa nnn\r\n* end\r\n",
                 "Smith     100\r\nJones     200\r\n\f\r\nBrown     300\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 1" + eject + ": line 3" + Seen,
                 "\"Smith\", 100 \r\n\"Jones\", 200 \r\n\"\f\"\r\n\"Brown\", 300 \r\n"});
    c.push_back({"csv_page_ejects_read_as_rows", "4\r\naaaa aaaa\r\n* end\r\n", "ab   cd\r\n  \f  \f\r\n\f\r\nef\fg hi\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 text field holds" + controls + ": line 4, field 1 'ef\\x0cg'" + Seen +
                     "slatefix: EX.PRN: 2" + csv_ejects + ", the first at line 2" + Seen,
                 "\"ab\",\"cd\"\r\n\"\f\",\"\f\"\r\n\"\f\",\"\"\r\n\"ef\fg\",\"hi\"\r\n"});
    // A block of dates and numbers: no text field keeps the form feed, the line is a row all the same.
    c.push_back({"a_page_eject_in_a_block_of_dates_and_numbers", "3\r\nMMMDDDYY nnnnn\r\n* end\r\n",
                 "01/02/92 12345\r\n\f\r\n03/04/92 23456\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 1" + eject + ": line 2" + Seen, " 33605 , 12345 \r\n 0 \r\n 33667 , 23456 \r\n"});
    c.push_back({"csv_page_ejects_in_a_block_of_dates_and_numbers", "4\r\nMMMDDDYY nnnnn\r\n* end\r\n",
                 "01/02/92 12345\r\n\f\r\n    \f\r\n03/04/92 23456\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"},
                 "", 0, B + Done, "slatefix: EX.PRN: 2" + csv_ejects + ", the first at line 2" + Seen,
                 "1992-01-02,12345\r\n,\r\n,\r\n1992-03-04,23456\r\n"});
    // A size or code such as 36D ends in a letter the reading takes for an exponent of no
    // digit: dropped, and said. "34.00DB" is a number read in part; a "#" type mark is not said.
    c.push_back({"exponent_letter_without_digits", "4\r\naaa nnnnnnnnn\r\n* end\r\n",
                 "one 36D\r\ntwo 1.5e\r\nsix 34.00DB\r\nten 50#\r\n", Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 number was read only in part, the text after the number dropped: line 3, field 2 "
                 "'34.00DB'" + Seen +
                     "slatefix: EX.PRN: 2 numbers end in a letter D or E with no digit after it, which the reading takes "
                     "as an exponent and drops (a size or code such as '36D' is 36; a text field keeps it), the first at "
                     "line 1, field 2 '36D'" + Seen,
                 "\"one\", 36 \r\n\"two\", 1.5 \r\n\"six\", 34 \r\n\"ten\", 50 \r\n"});
    // With --csv words where the date should be are an empty field, and said; a blank date,
    // a zero one and separators alone are the empty field the user expects.
    c.push_back({"csv_words_in_a_date_field", "5\r\naaaaaa  MMMDDDYY\r\n* end\r\n",
                 "ORD001  03/24/91\r\nORD002  PENDING\r\nORD003  N/A\r\nORD004    /  /  \r\nORD005  00/00/00\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 2 date fields held words and no digit where the date should be (\"PENDING\", "
                 "\"N/A\"), written empty, the first at line 2, field 2 'PENDING'" + Seen,
                 "\"ORD001\",1991-03-24\r\n\"ORD002\",\r\n\"ORD003\",\r\n\"ORD004\",\r\n\"ORD005\",\r\n"});
    c.push_back({"csv_commas_no_thousands_separators", "2\r\naaaa nnnnnnnnnn\r\n* end\r\n",
                 "one    1.234,56\r\ntwo    1,234.56\r\n", {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 number holds commas that are no thousands separators (\"12,34\", \"1.234,56\"), "
                 "dropped all the same: line 1, field 2 '1.234,56'" + Seen,
                 "\"one\",1.23456\r\n\"two\",1234.56\r\n"});
    // With --csv a UTF-8 byte order mark at the start of the report is no column; the classic
    // rows keep it as the bytes it is (and say the text it pushes out of its field).
    // A report in UTF-16 is read as bytes, in both dialects as ever: said, with the way to
    // convert it.
    const std::string utf16 = std::string("\xff\xfe" "a\0b\0\r\0\n\0", 10);
    const std::string utf16_said = "slatefix: EX.PRN: it is UTF-16 text (it begins with the FF FE byte order mark), which is "
                                   "read as bytes, a NUL beside each character, and gives no rows that mean anything; "
                                   "convert it to UTF-8 first (iconv -f UTF-16 -t UTF-8 old > new)\n"
                                   "slatefix: EX.PRN: 1 line held NUL bytes, which were dropped, moving the text after them "
                                   "left: line 1\n";
    c.push_back({"a_report_in_utf16", "1\r\naaaaaa\r\n* end\r\n", utf16, Three, "", 0, B + Done, utf16_said,
                 "\"\xff\xfe" "ab\"\r\n"});
    c.push_back({"csv_report_in_utf16", "1\r\naaaaaa\r\n* end\r\n", utf16, {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "",
                 0, B + Done,
                 utf16_said + "slatefix: EX.PRN: 1 line holds text that is no UTF-8 (a one-byte code page such as Latin-1?), "
                              "written as it is: readers that take the file for UTF-8 refuse or misread it: line 1, field 1 "
                              "'\\xff\\xfeab'" + Seen,
                 "\"\xff\xfe" "ab\"\r\n"});
    // A report of NUL bytes alone (made to its size, never written) reads as one empty line.
    c.push_back({"a_report_of_nul_bytes_only", "1E9\r\naaaaaaaaaa\r\n* end\r\n", std::string(5000, '\0'), Three, "", 0,
                 B + "\r\n",
                 "slatefix: EX.PRN: it holds nothing but NUL bytes (5000), read as one empty line (a file made to its "
                 "size and never written?)\n",
                 "\r\n"});
    c.push_back({"csv_byte_order_mark_passed_over", "2\r\naaaaa nn\r\n* end\r\n", "\xEF\xBB\xBFSmith 12\r\nJones 34\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done, "", "\"Smith\",12\r\n\"Jones\",34\r\n"});
    c.push_back({"classic_rows_keep_a_byte_order_mark", "2\r\naaaaa nn\r\n* end\r\n", "\xEF\xBB\xBFSmith 12\r\nJones 34\r\n",
                 Three, "", 0, B + Done,
                 "slatefix: EX.PRN: it begins with a UTF-8 byte order mark (bytes EF BB BF), read as three characters of "
                 "its first line; save it without the mark (sed '1s/^\\xEF\\xBB\\xBF//' old > new) or run with --csv, "
                 "which passes over it\n"
                 "slatefix: EX.PRN: 1 number field held no number and was written as \"\": line 1, field 2 'th'" + Seen +
                     "slatefix: EX.PRN: 1 line holds text in columns that no field takes, which is not in the rows: "
                     "line 1, column 6" + Seen,
                 "\"\xEF\xBB\xBFSm\",\"\"\r\n\"Jones\", 34 \r\n"});
    c.push_back({"csv_report_of_a_byte_order_mark_only", "2\r\naaaaa nn\r\n* end\r\n", "\xEF\xBB\xBF",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B, "slatefix: EX.PRN holds no line: nothing was converted\n",
                 ""});
    // With --csv a column is a character: text outside the fields that ends in one of two
    // bytes ends in its column.
    c.push_back({"csv_outside_text_ending_in_a_multibyte_character", "1\r\na  aaa\r\n* end\r\n", "xZ\xc3\xa9" "abc\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 line holds text in columns that no field takes, which is not in the rows: line 1, "
                 "columns 2-3" + Seen,
                 "\"x\",\"abc\"\r\n"});
    // A number of more significant digits than the rows keep is written rounded: said, in
    // both dialects; 15 digits, and zeros at the end, are kept. Sixteen digits that no 8-byte
    // number holds are rounded too.
    c.push_back({"digits_past_the_sixteenth_rounded", "5\r\nnnnnnnnnnnnnnnnnnnnnnn\r\n* end\r\n",
                 "12345678901234567890\r\n123456789012345\r\n100000000000000000000\r\n0.12345678901234567\r\n"
                 "9999999999999999\r\n",
                 Three, "", 0, B + Done,
                 "slatefix: EX.PRN: 3 numbers have more significant digits than the rows keep (16) or an 8-byte number "
                 "holds (15 to 17) and were written rounded, the first at line 1, field 1 '12345678901234567890'" + Seen,
                 " 1.234567890123457D+19 \r\n 123456789012345 \r\n 1D+20 \r\n .1234567890123457 \r\n 1D+16 \r\n"});
    c.push_back({"csv_digits_past_an_8_byte_number_rounded", "3\r\nnnnnnnnnnnnnnnnnnnnnnn\r\n* end\r\n",
                 "$9,007,199,254,740,993\r\n9007199254740992\r\n0.1234567890123456789\r\n",
                 {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 2 numbers have more significant digits than an 8-byte number holds (15 to 17) and "
                 "were written rounded, the first at line 1, field 1 '$9,007,199,254,740,993'" + Seen,
                 "9007199254740992\r\n9007199254740992\r\n0.12345678901234568\r\n"});
    // With --csv a date whose time columns hold no digit is written as midnight: said, in both
    // date forms; a time of some digits ("07:  ") is the time given, and one of zeros midnight.
    const std::vector<std::string> Csv = {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"};
    const std::string NoTime = " time columns, written as midnight (00:00), a time the report does not give";
    c.push_back({"csv_date_without_its_time", "4\r\naaaa MMMDDDYYYHHHUU\r\n* end\r\n",
                 "one  06/15/92 07:  \r\ntwo  06/15/92 00:00\r\nsix  06/15/92\r\nten  06/16/92   :\r\n", Csv, "", 0,
                 B + Done,
                 "slatefix: EX.PRN: 2 date fields have a date and no digit in their" + NoTime +
                     ", the first at line 3, field 2 '06/15/92'" + Seen,
                 "\"one\",1992-06-15 07:00\r\n\"two\",1992-06-15 00:00\r\n\"six\",1992-06-15 00:00\r\n"
                 "\"ten\",1992-06-16 00:00\r\n"});
    c.push_back({"csv_serial_date_without_its_time", "1\r\nYYYYMMDDHHUU\r\n* end\r\n", "19920615\r\n",
                 {"--csv", "--dates=serial", "EX.CTL", "EX.PRN", "OUT.CSV"}, "", 0, B + Done,
                 "slatefix: EX.PRN: 1 date field has a date and no digit in its" + NoTime + ": line 1, field 1 '19920615'" +
                     Seen,
                 "33770\r\n"});
    // The time in a field of its own is empty where blank; the classic rows say nothing of it.
    c.push_back({"csv_blank_time_of_its_own_is_empty", "1\r\naaaa MMMDDDYY HHHUU\r\n* end\r\n", "one  06/15/92\r\n",
                 Csv, "", 0, B + Done, "", "\"one\",1992-06-15,\r\n"});
    c.push_back({"classic_date_without_its_time", "1\r\naaaa MMMDDDYYYHHHUU\r\n* end\r\n", "one  06/15/92\r\n", Three,
                 "", 0, B + Done, "", "\"one\", 33770 \r\n"});
    // With --csv each block's rows have its template's fields: rows of other numbers of fields
    // than the first rows are said once, at the end, the first such block named. Blank lines
    // and templates without fields write no rows and count for nothing; the classic rows say
    // nothing.
    const std::string Ragged = "slatefix: OUT.CSV: the rows do not all have the same number of fields, which readers "
                               "that take one number for the whole file stop at or pad: the first rows, of ";
    const std::string Fix = "; lines that should give no row, such as headers, take an empty template line, which "
                            "writes none\n";
    const std::string TitleAndDetails = "* title\r\naaaaaaaaaaaaaaa\r\n* details\r\n2\r\naaaa nnn nnn\r\n* end\r\n";
    const std::string TitleReport = "ACME HARDWARE\r\none    1   2\r\ntwo    3   4\r\n";
    c.push_back({"csv_rows_of_different_numbers_of_fields", TitleAndDetails, TitleReport, Csv, "", 0, B + Done,
                 Ragged + "block 1 (EX.CTL line 2), have 1 field, those of block 2 (EX.CTL line 4) 3" + Fix,
                 "\"ACME HARDWARE\"\r\n\"one\",1,2\r\n\"two\",3,4\r\n"});
    c.push_back({"classic_rows_of_different_numbers_of_fields", TitleAndDetails, TitleReport, Three, "", 0, B + Done,
                 "", "\"ACME HARDWARE\"\r\n\"one\", 1 , 2 \r\n\"two\", 3 , 4 \r\n"});
    c.push_back({"csv_headers_without_fields_give_one_shape",
                 "* title\r\n\r\n3\r\naaaa nnn nnn\r\n* blank lines\r\n2\r\naaaa\r\n0.5\r\naaa\r\n1\r\naaaa nnn nnn\r\n* end\r\n",
                 "ACME HARDWARE\r\none    1   2\r\n\r\ntwo    3   4\r\n\r\n   \r\nsix    5   6\r\n", Csv, "", 0, B + Done,
                 "", "\"one\",1,2\r\n\"two\",3,4\r\n\"six\",5,6\r\n"});
    c.push_back({"csv_rows_of_three_shapes",
                 "aaaaaaaaaaaaaaa\r\n2\r\naaaa nnn nnn\r\naaaa nnn\r\n1\r\naaaaaaaaaaaaaaa\r\naaaa\r\n* end\r\n",
                 TitleReport + "six    5\r\nTOTAL\r\nten\r\n", Csv, "", 0, B + Done,
                 Ragged + "block 1 (EX.CTL line 1), have 1 field, those of block 2 (EX.CTL line 2) 3, and the rows of "
                          "1 more block differ from the first too" + Fix,
                 "\"ACME HARDWARE\"\r\n\"one\",1,2\r\n\"two\",3,4\r\n\"six\",5\r\n\"TOTAL\"\r\n\"ten\"\r\n"});
    // Said too when the report runs out in the block, and when an error ends the run, of the
    // rows kept, before the error.
    c.push_back({"csv_rows_of_different_numbers_of_fields_when_the_report_runs_out",
                 "aaaaaaaaaaaaaaa\r\n5\r\naaaa nnn nnn\r\n* end\r\n", TitleReport, Csv, "", 0, B,
                 Ragged + "block 1 (EX.CTL line 1), have 1 field, those of block 2 (EX.CTL line 2) 3" + Fix,
                 "\"ACME HARDWARE\"\r\n\"one\",1,2\r\n\"two\",3,4\r\n"});
    c.push_back({"csv_rows_of_different_numbers_of_fields_when_an_error_ends_the_run",
                 "aaaaaaaaaaaaaaa\r\n2\r\naaaa nnn MMMDDDYY\r\n* end\r\n",
                 "ACME HARDWARE\r\none    1 06/15/92\r\ntwo    3 02/30/92\r\n", Csv, "", 13, B + report("Type mismatch"),
                 Ragged + "block 1 (EX.CTL line 1), have 1 field, those of block 2 (EX.CTL line 2) 3" + Fix +
                     "slatefix: EX.PRN line 3, field 3 (columns 10-17) '02/30/92', not a valid date (a day its month does not have): Type mismatch\n",
                 "\"ACME HARDWARE\"\r\n\"one\",1,1992-06-15\r\n"});
    // Unchanged: a name that is there but names no file.
    c.push_back({"a_missing_file_is_named", "1\r\naaa\r\n* end\r\n", "one\r\n", {"EX.CTL", "NONE.PRN", "OUT.CSV"},
                 "", 53, B + report("File not found"), "slatefix: NONE.PRN: File not found\n", "-"});
    return c;
}

class Notices : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(Notices, OnStandardErrorOnly) {
    const NoticeCase& c = GetParam();
    TempDir dir;
    dir.write("EX.CTL", c.control);
    dir.write("EX.PRN", c.report);
    RunOptions o;
    o.args = c.args;
    o.cwd = dir.path;
    o.stdin_data = c.stdin_data;
    const RunResult r = run_program(slatefix_path(), o);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(mask_addresses(r.out), c.screen);
    EXPECT_EQ(r.err, c.err);
    if (c.output == "-") {
        EXPECT_FALSE(dir.exists("OUT.CSV"));
    } else {
        ASSERT_TRUE(dir.exists("OUT.CSV"));
        EXPECT_EQ(dir.read("OUT.CSV"), c.output);
    }
    EXPECT_EQ(dir.read("EX.PRN"), c.report);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Notices, ::testing::ValuesIn(notice_cases()),
                         [](const auto& p) { return std::string(p.param.name); });

// --csv reads LF line ends by their lines: no word about them then.
TEST(Notices, NoLineEndWarningWithCsv) {
    TempDir dir;
    dir.write("EX.CTL", "5\r\naaa\r\n* end\r\n");
    dir.write("EX.PRN", "one\ntwo\n");
    RunOptions o;
    o.args = {"--csv", "EX.CTL", "EX.PRN", "OUT.CSV"};
    o.cwd = dir.path;
    const RunResult r = run_program(slatefix_path(), o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// A report read from a pipe: what is left over is said when it is buffered already or waits in
// the pipe; the end of a run never waits on the pipe, so a writer that has not ended is said
// to be one.
TEST(Notices, LeftOverLinesOfAPipe) {
    TempDir dir;
    dir.write("EX.CTL", "1\r\naaa\r\n* end\r\n");
    RunOptions o;
    o.args = {"EX.CTL", "/dev/stdin", "OUT.CSV"};
    o.cwd = dir.path;
    o.stdin_data = "one\r\ntwo\r\n";
    const RunResult r = run_program(slatefix_path(), o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, left_over_warning("/dev/stdin", 2));
    EXPECT_EQ(dir.read("OUT.CSV"), "\"one\"\r\n");

    // Its writer gone after the lines the blocks take: nothing to say.
    o.stdin_data = "one\r\n";
    EXPECT_EQ(run_program(slatefix_path(), o).err, "");

    // A FIFO whose writer (the test) stays: the lines it may still bring are not converted.
    const std::string fifo = dir.file("FIFO");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int keep = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(keep, 0);
    ASSERT_EQ(::write(keep, "one\r\n", 5), 5);
    o.args = {"EX.CTL", "FIFO", "OUT.CSV"};
    o.stdin_data.clear();
    const RunResult open_end = run_program(slatefix_path(), o);
    ::close(keep);
    EXPECT_EQ(open_end.status, 0);
    EXPECT_EQ(open_end.err, "slatefix: the control file ended with FIFO still open to more data (its writer had not "
                            "ended): any lines after line 1 were not converted\n");
}

// The control file's name read from a file on standard input, whose header lines name the other
// two: said where the file goes on after the name, not where the name ends it; nothing of it
// is read past the name (the shell's next command takes the rest).
TEST(Notices, HeaderLinesAndTheRestOfAFileOnStandardInput) {
    const std::string said = "slatefix: 'EX.CTL' names the input and output files on its header lines: no more names "
                             "are read from standard input\n";
    const std::pair<std::string, std::string> cases[] = {
        {"EX.CTL\n", ""}, {"EX.CTL\r\n", ""}, {"EX.CTL\r", ""}, {"EX.CTL\nMINE.CSV\n", said}, {"EX.CTL\r\nX\n", said}};
    for (const auto& [names, expected] : cases) {
        TempDir dir;
        dir.write("EX.CTL", Header + "1\r\naaa\r\n* end\r\n");
        dir.write("EX.PRN", "one\r\n");
        dir.write("NAMES", names);
        RunOptions o;
        o.cwd = dir.path;
        // The shell's standard input is the file too: cat shows what the run left of it.
        o.args = {"-c", "exec < NAMES; \"$0\"; echo \"status $?\"; cat", slatefix_path()};
        const RunResult r = run_program("/bin/sh", o);
        EXPECT_EQ(r.err, NoNames + expected) << names;
        const std::string rest = names.substr(names.find_first_of("\r\n") + 1);
        EXPECT_TRUE(r.out.ends_with("status 0\n" + rest)) << names << "\n" << r.out;
        EXPECT_EQ(dir.read("HDR.CSV"), "\"one\"\r\n");
    }
}

// On a terminal the prompts are what the user expects: nothing is said of them, with no name
// given or with one (a control file without header lines).
TEST(Notices, PromptsOnATerminalSayNothing) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> answers; // each prompt and its answer
    };
    const Case cases[] = {
        {{}, {{"Enter control file name: ", "EX.CTL"}, {"Enter input file name: ", "EX.PRN"}, {"Enter output file name: ", "OUT.CSV"}}},
        {{"EX.CTL"}, {{"Enter input file name: ", "EX.PRN"}, {"Enter output file name: ", "OUT.CSV"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        TempDir dir;
        dir.write("EX.CTL", "1\r\naaa\r\n* end\r\n");
        dir.write("EX.PRN", "one\r\n");
        PtySession s;
        PtyOptions o;
        o.cwd = dir.path;
        o.args = c.args;
        start_in_pty(s, slatefix_path(), o);
        for (const auto& [prompt, answer] : c.answers) {
            ASSERT_TRUE(wait_for_output(s, prompt));
            send_keys(s, answer + "\r");
        }
        ASSERT_TRUE(wait_for_exit(s));
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.output.find("slatefix: "), std::string::npos) << s.output;
        EXPECT_EQ(dir.read("OUT.CSV"), "\"one\"\r\n");
    }
}

} // namespace

namespace {

// Both header lines name R.PRN and the command line names the report: R.PRN, which the run
// does not read, is overwritten with the other report's rows, as it always was, and said.
// Not said where R.PRN did not exist before, or another output file is named.
TEST(Notices, OutputFileThatIsTheHeaderLinesInputFile) {
    struct Case {
        std::vector<std::string> args;
        bool r_exists;
        std::string err;
    };
    const std::string said = "slatefix: R.PRN, the output file, is the file the control file's INPUT FILE line names, "
                             "which this run does not read (its report is X.PRN): it is overwritten with this "
                             "report's rows\n";
    const std::vector<Case> cases = {
        {{"C.CTL", "X.PRN"}, true, said},
        {{"C.CTL", "X.PRN", "R.PRN"}, true, said},
        {{"C.CTL", "X.PRN"}, false, ""},
        {{"C.CTL", "X.PRN", "O.CSV"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() * 2 + (c.r_exists ? 1 : 0));
        TempDir dir;
        dir.write("C.CTL", "INPUT FILE          R.PRN\r\nOUTPUT FILE         R.PRN\r\n2\r\naaa\r\n* end\r\n");
        dir.write("X.PRN", "xxx\r\nyyy\r\n");
        if (c.r_exists) dir.write("R.PRN", "one\r\ntwo\r\n");
        RunOptions o;
        o.args = c.args;
        o.cwd = dir.path;
        const RunResult r = run_program(slatefix_path(), o);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        const std::string out = c.args.size() == 3 ? c.args[2] : "R.PRN";
        EXPECT_EQ(r.out, std::string(slatefix::Banner) + "\r\nDone creating " + out + "\r\n");
        EXPECT_EQ(dir.read(out), "\"xxx\"\r\n\"yyy\"\r\n");
    }
}

} // namespace
