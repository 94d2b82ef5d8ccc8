// The traps one report line holds for its block's template: what a field's columns cut, what a
// number or date field's text turns into, what a text field writes unescaped, and what the
// line's bytes themselves do to the columns. Each in the dialect checked for: the classic
// rows, or --csv, whose rules for numbers, dates, quotes and columns are others.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ending.h"
#include "check/findings.h"
#include "check/line_columns.h"
#include "check/rows.h"

namespace slatefix::check {

struct LineContext {
    Findings& findings;
    std::string_view file; // the report's name as the user gave it
    std::int64_t line_no = 0;
    std::string_view line;
    const LineTemplate& tmpl;
    const LineColumns& cols; // the line's columns in the dialect (cols.line is line)
    const Dialect& dialect;
    bool ends_at_data_end = false; // the line ended at the end of the data, not at a CR
};

// The fix of a printer's overstrike, in the control-byte warning of a backspace: the command
// and what it keeps, as the README and the manual page give it.
inline constexpr std::string_view BackspaceFix =
    "LC_ALL=C sed ':a; s/[^\\x08]\\x08//; ta' old > new takes out each character with a backspace after it, "
    "again and again, and so keeps the character printed last in each column (an underline printed after the "
    "text keeps the underscores); for UTF-8 text run it in a UTF-8 locale (LC_ALL=C.UTF-8) instead";

// "number field 2 (columns 12-20)".
std::string field_name(const LineTemplate& tmpl, int field);

// The columns of a field in a line without the blanks around them, as the conversion cuts them.
std::string_view field_text(const LineColumns& cols, const FieldSpec& field);

// A line that is not blank, converted without an error: its number, date and text fields.
void check_fields(const LineContext& c, const RowBuffer& row, const EchoRow& echo, const RowItems& items);
// A line converted without an error whose text in columns that no field takes is not in its
// row, found as the run finds it (losses from convert_line).
void check_outside_fields(const LineContext& c, const LineLosses& losses);
// A line whose conversion ends the run: what ends it.
void check_run_end(const LineContext& c, const ProgramEnd& end, const FieldPlace& place);
// Any line that is not blank: field edges, multi-byte characters (with --csv: bytes that are
// no UTF-8), line feeds.
void check_line_bytes(const LineContext& c);
// With --csv: the first character of the line that a terminal shows two columns wide (CJK),
// standing before the end of its block's last field, as its column (from 1) and a message
// naming its word; column 0 for none. The columns count it as one, so a listing aligned by
// what it shows has its fields after it one column further right than the template's.
int wide_character_at(const LineContext& c, std::string& message);
// With --csv, from what the conversion found of the line's characters (losses, see
// characters_of): a line of bytes that are no UTF-8 whose byte pairs that make a UTF-8
// character move the text after them (a one-byte code page's text), warned of at the pair.
void check_code_page_pairs(const LineContext& c, const LineLosses& losses);
// The message of the line's first character shown zero columns wide that moves text after it
// (at column, from 1), told once a report as the two columns wide ones are; and that of the
// line's first character of more than one byte, for a report that also has lines that are no
// UTF-8 (lines of them, the first at report line first_line), told once at the end.
std::string zero_width_message(const LineContext& c, int column);
// The line's bytes of the word (non-blank columns) that holds column (from 1).
std::string_view word_at_column(const LineContext& c, int column);
std::string utf8_beside_code_page_message(std::string_view word, std::int64_t utf8_lines, std::int64_t no_utf8_lines,
                                          std::int64_t first_line);
// A line that lost NUL bytes with text after them (nuls of them, the first before byte nul_at
// of the line as read): the text moved left.
void check_nul_bytes(const LineContext& c, std::int64_t nul_at, std::int64_t nuls);

// The message of a line from which NUL bytes were dropped, for either file.
std::string nul_message(std::int64_t nuls, int column);
// The advice for a line holding an LF, in the classic reading: how far it reads on, and the
// sed that gives CR LF line ends whatever the file holds.
std::string lf_advice(bool to_data_end);

} // namespace slatefix::check
