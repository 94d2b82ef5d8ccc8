// One check: the options, standard output, the findings and their totals, the open files, and
// the line, row and echo being worked on (one of each, reused for every line).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "check/coverage.h"
#include "check/findings.h"
#include "check/line_columns.h"
#include "check/options.h"
#include "check/out.h"
#include "check/rows.h"
#include "files/files.h"

namespace slatefix::check {

inline constexpr int ReportFile = 1;
inline constexpr int ControlFile = 2;

// A file read line by line as slatefix reads it, the lines counted.
struct LineSource {
    int number = 0;
    std::string name; // as shown in findings
    std::int64_t lines = 0; // lines read so far
    // What the reading took out of the line read last, which the line no longer shows: the
    // NUL bytes slatefix drops where text follows them (nul_at: the byte of the line where the
    // first stood, -1 for none), and whether the line ended at the end of the data rather than
    // at a CR.
    std::int64_t nul_at = -1;
    std::int64_t nuls = 0;
    bool ended_at_data_end = false;
    std::int64_t length = 0; // the last line's whole length, where it is over the longest string
    bool utf16 = false; // the file begins with a UTF-16 byte order mark: its NULs are told by that
    // While a line is read: the buffers it used up, looked at before each is refilled.
    FileChannel* channel = nullptr;
    bool reading = false;
    int start = 0; // where the line begins in the buffer
    std::int64_t seen = 0; // its bytes before the buffer, NULs left out
};

struct Session {
    explicit Session(const CheckOptions& options);
    ~Session(); // closes the files, whichever way the check ends
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const CheckOptions& options;
    Dialect dialect;
    Out out;
    Totals totals{};
    Findings block_findings;
    Findings file_findings; // the control file and the report as wholes, written at the end
    FileTable files;
    LineSource report{ReportFile, {}, 0};
    LineSource control{ControlFile, {}, 0};
    std::string line; // the report line worked on
    LineColumns cols; // its columns in the dialect
    RowBuffer row;
    EchoRow echo;
    FieldPlace place;
    LineLosses losses; // of the line, as the run tallies them
    Coverage coverage;
    bool preview = true; // the blocks are shown, not only their findings
    int block = 0; // the number of the block being run
    // --csv: the block of the first rows made, the control line it begins on and its fields,
    // for the blocks whose rows have another number of fields; block_rows: the block being
    // run has made a row.
    int first_rows_block = 0;
    std::int64_t first_rows_line = 0;
    int first_rows_fields = 0;
    bool block_rows = false;
    // --csv: the first report line with a character shown two columns wide, its column and
    // the finding's message, told once at the end.
    // The report line whose conversion ended slatefix's run (0: none yet): the preview shows
    // no row for the lines after it, which the run never reaches.
    std::int64_t run_ended_at = 0;
    std::int64_t wide_line = 0;
    int wide_column = 0;
    std::string wide_message;
    // --csv, likewise: the first line of characters shown zero columns wide; the lines that
    // are no UTF-8 and the lines of UTF-8 whose characters of more than one byte move text,
    // the first of each (and the message for the second), told at the end when both are met.
    std::int64_t zero_width_line = 0;
    int zero_width_column = 0;
    std::string zero_width_message;
    std::int64_t no_utf8_lines = 0, no_utf8_first = 0;
    std::int64_t utf8_lines = 0, utf8_first = 0;
    int utf8_column = 0;
    std::string utf8_word;
};

// A block to check: what the control file gave for it.
struct Block {
    int number = 0;
    std::string control_file;
    std::int64_t count_line = 0; // 0: no count line
    std::int64_t template_line = 0;
    float count = 1;
    std::string template_text;
    bool refused = false; // the template was refused: its lines are taken, not converted
    LineTemplate tmpl;
};

// The number of report lines a block takes, as the run counts them: 1, 2, ... while not
// above the count; -1 for a count beyond any file.
std::int64_t lines_wanted(float count);

// Runs a block over the next report lines: the preview (when on), every line's findings, the
// block's own. False when the report ran out before the block had its lines.
bool run_block(Session& s, const Block& block);

// Opens a file to be read as slatefix reads it in the dialect: with --csv an LF alone ends a
// line too. Errors end the run as open_input does.
void open_for_check(Session& s, const std::string& name, int number);

// Reads the next line of a source; true for a line over the longest string.
bool next_line(Session& s, LineSource& source, std::string& line);

// The findings of a template line itself: a refusal, fields that touch.
void check_template(Session& s, const Block& block, const std::optional<TemplateRefusal>& refusal);

// What a file holds as a whole, as findings of the file: a UTF-8 byte order mark at its start
// (asked before its first line is read), lines that a CR alone ends among others, a Ctrl-Z
// before the end of its data (asked once its lines are read).
void look_at_start(Session& s, LineSource& source);
void look_at_cr_alone(Session& s, const LineSource& source);
void look_at_lf_cr(Session& s, const LineSource& source);
void look_at_data_mark(Session& s, const LineSource& source);
// With --csv: the report's first line of characters shown two columns wide, and of those shown
// zero columns wide, once each; a report of lines that are no UTF-8 and of lines of UTF-8.
void look_at_characters(Session& s);

// The end of a check: the file findings, the summary, the exit status.
int finish_check(Session& s, std::int64_t blocks);

// A read of the control file or the report failed (end): what is drawn and found so far is
// written out, and the file and line named on standard error as slatefix names them. False
// for any other end, which the caller passes on.
bool told_read_failure(Session& s, const ProgramEnd& end);

int run_check(const CheckOptions& options);
int run_suggest(const CheckOptions& options);

} // namespace slatefix::check
