// The kinds of trouble slatefix-check finds, each with the short name shown in brackets after
// a warning and taken by --ignore.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace slatefix::check {

enum class Kind {
    template_line, // an invalid field letter, a tab, more than 50 fields
    count_line, // a count read otherwise than it is written: 1,000 as 1, 16777217 as 16777216
    header, // the INPUT FILE / OUTPUT FILE lines
    closing_line, // the control file's last line is never read
    adjacent_fields, // two fields with no blank between them
    field_cut, // a field's edge cuts through a value
    uncovered, // text in most lines of a block that no field takes
    ragged_rows, // --csv: a block's rows have another number of fields than the first rows
    outside_fields, // a line's text that no field takes, which its row has not
    not_a_number, // a number field whose text gives "" (--csv: an empty field)
    number_cut, // a number field whose text goes on after the number read
    run_ends, // a number whose reading ends the run
    d_exponent, // a number written with a D exponent (never with --csv)
    two_digit_year, // a year taken as 19xx (--csv: 00-68 as 20xx, 69-99 as 19xx)
    bad_date, // a month or day that ends the run or rolls over (--csv: a date that does not exist)
    date_part_split, // a part's columns hold digits on both sides of another character ('1:0' is 10)
    blank_date, // a date field without digits, written as 0 (--csv: an empty field; said of words)
    blank_time, // --csv: a date with time letters whose time columns hold no digit, written as midnight
    date_form, // --csv: a date field whose letters give a form readers take for text ("1992-06", "... 07")
    quote_in_text, // a double quote in a text field, written unescaped (--csv: doubled, no warning)
    control_byte, // a tab, form feed, backspace ... in a text field, written as it is
    multibyte, // UTF-8 characters: columns count bytes (--csv: a byte that is no UTF-8)
    code_page, // --csv: a one-byte code page's bytes that pair up into UTF-8 characters, moving fields
    byte_order_mark, // a file that begins with EF BB BF, three bytes of its first line (not with --csv)
    utf16, // a file that begins with a UTF-16 byte order mark (FF FE, FE FF), read as bytes
    nul_byte, // NUL bytes dropped from a line, moving the text after them left
    line_ends, // LF-only line ends (--csv: they end lines, no warning)
    cr_alone, // a CR without an LF ending a line among CR LF lines: an overprint, split in two
    ctrl_z, // a Ctrl-Z before the end of the data
    line_too_long, // a line over 32767 bytes
    report_length, // the report and the control file do not end together
};

inline constexpr int KindCount = static_cast<int>(Kind::report_length) + 1;

inline constexpr std::array<std::string_view, KindCount> KindNames = {
    "template",     "count-line",     "header",        "closing-line",    "adjacent-fields", "field-cut",
    "uncovered",    "ragged-rows",    "outside-fields", "not-a-number",  "number-cut",      "run-ends",
    "d-exponent",   "two-digit-year", "bad-date",      "date-part-split", "blank-date",      "blank-time",
    "date-form",
    "quote-in-text", "control-byte",  "multibyte",     "code-page",       "byte-order-mark", "utf-16",          "nul-byte",
    "line-ends",
    "cr-alone",     "ctrl-z",         "line-too-long", "report-length",
};

constexpr std::string_view name_of(Kind k) { return KindNames[static_cast<std::size_t>(k)]; }
constexpr int index_of(Kind k) { return static_cast<int>(k); }

std::optional<Kind> kind_named(std::string_view name);

enum class Severity { warning, error };

} // namespace slatefix::check
