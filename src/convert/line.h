// One input line to one output row, and to what the screen shows of it (the progress echo of
// every tenth line of a block, an empty screen line for a blank line), in the classic rows or
// in the csv dialect. Nothing is written to any file here: the bytes go into buffers the
// caller owns and sends on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/strings.h"
#include "control/template.h"
#include "convert/dialect.h"

namespace slatefix {

// The longest row a line can give: the line's bytes in text fields, twice over where the csv
// dialect doubles quotes (a line of quotes in one text field), at most 24 more bytes a field
// (quotes, or a number or date item in place of its text), the commas and the line end, and
// room for the 32 bytes a number item is written with.
inline constexpr std::size_t MaxRowBytes = 2 * MaxStringLength + MaxFields * (24 + 1) + 2 + 32;

// The row, its line end (CR LF) included. Size 0 in the csv dialect: the line gives no row.
struct RowBuffer {
    std::array<char, MaxRowBytes> bytes;
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};

// What goes to the screen for a line: when shown, its items (none for a blank line), each
// written on its own so that the screen's fit check sees it whole, then a line end.
struct EchoRow {
    bool shown = false;
    int count = 0;
    std::array<std::uint32_t, 2 * MaxFields> ends{}; // where each item ends in bytes
    std::array<char, MaxRowBytes> bytes;
    std::size_t size = 0;
    std::string_view item(int i) const {
        const std::uint32_t from = i == 0 ? 0 : ends[static_cast<std::size_t>(i - 1)];
        return {bytes.data() + from, ends[static_cast<std::size_t>(i)] - from};
    }
};

// The field being converted, for an error report: a few stores per field keep it up to date.
struct FieldPlace {
    int field = 0; // 1-based; 0 when no field is being converted
    int first_column = 0;
    int last_column = 0;
    std::string_view text; // the field's text, a view into the line
};

// What a line's row does not hold of the line, though the line had it: a number field's text
// that holds no number (written as "", or empty with --csv), a number read only in part (the
// rest of its text dropped: "1 250" is 1, "150.00-" is 150 in the classic rows), and text in
// columns that no field takes. Found on the way, in the branches that lose it; the run says
// it on standard error. Each kind's first field on the line is kept, as a view into the line.
struct LineLosses {
    // not_utf8 (--csv only): a text field holds a byte that is part of no UTF-8 character,
    // written as it is into a file that readers take for UTF-8.
    // The kinds of a field are the first FieldKinds bits, so that a kind's bit number is the
    // index of its field and text.
    // digits_lost: a number with more significant digits than its item keeps, written rounded.
    // no_digit (classic rows): a number field of a sign or point without a digit, written as 0.
    // commas_dropped: commas that are no thousands separators, dropped all the same.
    // date_letters (classic rows): a date part of letters and no digit ("JUN"), read as 0.
    // date_split: a date part whose digits stand apart ("1/0" of a month's columns over
    // "1/02/1992"), read as one number (10).
    // below_normal: a number nearer 0 than an 8-byte number holds ("1E-400"), written as 0 or
    // with fewer digits (and then not digits_lost too).
    // no_time (--csv only): a date and time field whose date has digits and whose time parts
    // hold none, written as midnight ("1992-06-15 00:00"), a time the report does not give.
    // date_text (--csv only): a date field of text and no digit ("PENDING"), written empty.
    // tab_joined (classic rows): a tab between a number's digits, which the reading passes
    // over: "1<tab>250" is 1250.
    // second_sign (classic rows): a second sign before the digits ("--5"), which ends the
    // number there: written as 0 (and then neither no_digit nor number_in_part).
    // date_am_pm: a date part's digits with an AM or PM beside them ("07:30PM"), not read: the
    // hour is taken as it stands. date_letters_beside: other letters beside a date part's
    // digits ("1O/15/1992"), passed over (see letters_beside_digits).
    // date_part_cut (classic rows): a date part wider than 255 columns whose digits go on after
    // the 255 its number is read from (see part_read_in_part).
    // exponent_alone (classic rows): a number that ends in an exponent letter with no digit
    // after it ("36D", a size), read without the letter: 36.
    // date_zero_part (classic rows): a date's month or day of 0 or blank columns beside other
    // parts that are not 0 ("00/15/1992"), taken as 1 (see zero_month_or_day).
    // many_signs (--csv only): a number of more than one sign ("+5-", "(5)CR"), which do not
    // cancel: negative where one of them says so.
    // control_bytes: a text field that keeps a control byte (a form feed, a backspace, an
    // escape: see is_kept_control), and page_eject: a line of blanks and form feeds alone whose
    // text field keeps them (a page eject read as a row). Not set by convert_line: the run asks
    // tell_control_bytes for the lines the reading found such a byte in.
    // The kinds of a line (--csv only, from its characters, see characters_of), after the
    // text no field takes: code_page_mix, bytes that are no UTF-8 beside characters of more
    // than one byte that move the text after them (a one-byte code page's letters that happen
    // to pair up: "\xdb\xb0" of a CP437 bar is one column); no_utf8_line, a byte that is no
    // UTF-8 anywhere in the line; utf8_multibyte, a line of UTF-8 that holds characters of
    // more than one byte anywhere, whether or not they move text; zero_width, a character shown zero columns wide (a
    // combining mark, U+200B, U+FEFF; not a variation selector or U+200D, which join the
    // character before them) in a line of UTF-8 that moves text after it one column
    // further right than it shows.
    enum Kind : unsigned {
        no_number = 1, number_in_part = 2, not_utf8 = 4, digits_lost = 8, no_digit = 16, commas_dropped = 32,
        date_letters = 64, date_split = 128, below_normal = 256, no_time = 512, date_text = 1024,
        tab_joined = 2048, second_sign = 4096, date_am_pm = 8192, date_letters_beside = 16384,
        date_part_cut = 32768, exponent_alone = 65536, date_zero_part = 131072, many_signs = 262144,
        control_bytes = 1u << 19, page_eject = 1u << 20, outside_fields = 1u << 21, code_page_mix = 1u << 22,
        no_utf8_line = 1u << 23, utf8_multibyte = 1u << 24, zero_width = 1u << 25
    };
    static constexpr int FieldKinds = 21;
    unsigned kinds = 0;
    int field[FieldKinds] = {};      // 1-based: the first field of each kind of a field
    std::string_view text[FieldKinds]; // their texts
    int fields[FieldKinds] = {};     // the fields of each kind in the line (set with its bit)
    int outside_first = 0;        // 1-based columns of the first text that no field takes
    int outside_last = 0;
    int multibyte_column = 0;     // 1-based: the first character of more than one byte (that moves
                                  // text, for code_page_mix)
    int zero_width_column = 0;    // and of zero columns
};

// Converts line by tmpl into row; echoed: the line is a tenth line of its block, and its echo
// items go into echo. losses, when given, is set to what the row does not hold of the line
// (a template without fields, the way to pass over page headers, loses nothing). An error (a number or date that ends the run) leaves row and the echo
// items of the fields before it as they were, and place naming the field.
//
// dialect.csv false: the classic rows. true: standard CSV (RFC 4180):
// - columns count UTF-8 characters (convert/columns.h); the bytes are written unchanged;
// - text between double quotes, each quote inside doubled;
// - numbers as read_csv_number reads them, written by write_shortest_number; none: empty;
// - dates as write_csv_date writes them in dialect.dates; a date that does not exist ends
//   the run with error 13 ("Type mismatch"), the reason "not a valid date";
// - every field of the template in every row (empty where the line ends early), and no row
//   at all (row.size 0, nothing shown) for a blank line or a template without fields;
// - the echo shows the items as the row has them.
void convert_line(std::string_view line, const LineTemplate& tmpl, bool echoed, RowBuffer& row,
                  EchoRow& echo, FieldPlace& place, const Dialect& dialect = {},
                  LineLosses* losses = nullptr);

// The texts of a date field's parts in the order year ... second, cut at the line's end (empty
// for a part the field has not).
std::array<std::string_view, 6> part_texts(std::string_view line, const FieldSpec& field);

// The LineLosses kinds of letters beside the digits of a date field's parts (date_am_pm,
// date_letters_beside), from the texts of its parts in the order year ... second (empty for a
// part it has not): see letters_beside_digits. alone_too (--csv, where the date is written):
// also its parts of letters alone, which read as parts without digits (date_am_pm for an AM or
// PM, date_letters for other words): see letters_alone. Asked off the quick path only.
unsigned letters_beside_kinds(const std::array<std::string_view, 6>& parts, bool alone_too = false);

namespace detail {

// The row item of a classic number field by the general steps, from its text without the
// blanks around it: the row's quick path is held against it. Written at out, which has room
// for the text and 32 bytes more; returns its length.
// lost, when given, gets the LineLosses kinds of a number field where the text loses so.
std::size_t number_item_general(std::string_view text, char* out, unsigned* lost = nullptr);

} // namespace detail

} // namespace slatefix
