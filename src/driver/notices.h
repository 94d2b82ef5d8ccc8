// Warnings on standard error about the user's files: things that do not stop a run but leave
// its output other than the user most likely meant. The output file, the screen and the exit
// status stay as they are. On a terminal the screen is flushed before each, so that the two
// streams reach it in the order they were written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slatefix {

struct Runtime;
struct LineCount;
struct LineTemplate;

// One warning: "slatefix: " and the message on standard error, the screen flushed first on a
// terminal.
void notice(Runtime& rt, std::string_view message);

// Before the first line of an input file is read: a file whose first buffer holds LFs and no
// CR reads as one line. Not said with --csv, which reads such files by their lines.
void note_line_ends(Runtime& rt, int number);

// No control file on the command line and standard input is no terminal: the names will be
// read from it, which is seldom what was meant.
void note_names_from_standard_input(Runtime& rt);
// The names read from a standard input that is no terminal stop at the control file's: its
// header lines give the rest, and the lines after it there are not read: said where standard
// input holds more.
void note_names_from_header(Runtime& rt, bool output_too);

// Once the output file is open: a pipe or FIFO that is standard output too (/dev/stdout named
// with the output piped on) gets the screen's lines mixed with the rows. (Standard output in
// the output file itself is refused when it is opened.)
void note_output_shared(Runtime& rt);

// At the normal end, before the files are closed: a last control line that would have made a
// block (it is never read), a Ctrl-Z that ended the control file with more after it, and report
// lines that no block took.
void note_control_end(Runtime& rt, std::string_view last_line);

// A count line as it is read, before its block: a number that a comma ends with digits after
// it ("1,000" is 1).
void note_count_line(Runtime& rt, std::string_view line, const LineCount& count);

// A block that took every line of its count, where the count (on control line count_line) is
// one the block's 4-byte float holds as a neighbour that takes another number of lines
// (16777217 is 16777216, 8388609.5 is 8388610). A large count for "the rest of the report"
// that the report never reaches is not said: it changed nothing.
void note_count_held(Runtime& rt, std::string_view line, const LineCount& count, std::int64_t count_line);

// A template as it is read (control line line_number): a second run of a date part's letter in
// a field, which is not read.
void note_template(Runtime& rt, std::string_view line, const LineTemplate& tmpl, std::int64_t line_number);

// A Ctrl-Z that ended file number's data, with more of the file after it, where the reading has
// come to it: at an error end (the usual cause of "Input past end of file" in a control file
// that goes on), and for a control file read on when the report ran out.
void note_data_mark_reached(Runtime& rt, int number);

// The report ran out before the control file did: a Ctrl-Z that ended its data with more of
// the file after it.
void note_report_end(Runtime& rt);

// At the end of a run, for the control file and the report: what the old reading rules changed
// in their lines. An LF inside a line (a line of LF alone read as part of the next; not with
// --csv, whose lines LF ends too), and NUL bytes dropped, the text after them moved left.
void note_line_changes(Runtime& rt);

// After an end that kept the output's whole rows only: an output file that holds what it held
// before because the run ended before its first row, or whose old content was cut off before
// the run's first row was whole, so that it holds neither.
void note_output_lost(Runtime& rt);
// A write to the output file that failed (a full disk) with whole rows still in its buffer:
// how many rows the file holds, and how many were lost with the buffer.
void note_rows_lost(Runtime& rt);

// What standard error says in place of a name when a file had none: "no output file named ...".
// A static text: the ending steps say it without allocating.
std::string_view unnamed_file(int number);

} // namespace slatefix
