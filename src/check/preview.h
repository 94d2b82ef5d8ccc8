// The preview of a block: where it stands, its template and a legend of its fields, then its
// first report lines, each with its fields marked under it (or coloured, on a terminal) and the
// row slatefix writes for it, every byte shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/line_columns.h"
#include "check/out.h"
#include "check/rows.h"

namespace slatefix::check {

struct BlockHead {
    int number = 0;
    std::string_view control_file;
    std::int64_t count_line = 0; // 0: no count line
    std::int64_t template_line = 0;
    float count = 1;
    std::int64_t first_report_line = 1;
    std::int64_t wanted = 1; // report lines the block takes; -1: all that are left
    bool report_ended = false; // the report has no line left for the block
    std::int64_t got = -1; // the lines it got, once they are read (-1: not yet known)
};

// The width of the labels before " | ": enough for the largest line number shown.
int gutter_for(std::int64_t last_line_shown);

// After the names at the top of a preview: the dialect checked for, when not the classic
// rows (" (--csv)", " (--csv --dates=serial)").
std::string dialect_note(const Dialect& dialect);

// The head of a block, its line ends (and its style) included: where the block stands, and the
// report lines it takes (once they are read, those it got where the report ends first).
std::string block_head(const BlockHead& head, bool color);
void write_legend(Out& out, const LineTemplate& tmpl, const Dialect& dialect);
// The template line over the columns; tmpl null for a template that was refused.
void write_template(Out& out, int gutter, std::string_view text, const LineTemplate* tmpl);
// A report line: its bytes shown, the fields coloured, or marked on a line under it, each
// field over its columns as the dialect counts them (cols).
// whole: the line's whole length where cols holds only its first part (a line over the longest
// string), else 0.
void write_report_line(Out& out, int gutter, std::int64_t line_no, const LineColumns& cols, const LineTemplate* tmpl,
                       std::int64_t whole = 0);
// The row, every byte shown, its line end included.
void write_row(Out& out, int gutter, std::string_view row, const LineTemplate& tmpl, const RowItems& items);
// Instead of a row: why there is none, where the run ends.
void write_no_row(Out& out, int gutter, std::string_view why);
// Instead of a row: why the line gives none (with --csv, a blank line), the run going on.
void write_skipped_row(Out& out, int gutter, std::string_view why);
// "... 37 more lines, to line 41".
void write_more_lines(Out& out, int gutter, std::int64_t more, std::int64_t last_line);

// The marker line of a template, one byte a column: "[1........] [2...]".
std::string markers_of(const LineTemplate& tmpl);

} // namespace slatefix::check
