// A template proposed from the report itself: columns blank in every line of a range part the
// fields; a field whose texts all read as clean numbers is a number, one whose texts all
// follow a common date or time layout a date with the part letters that read it; any other,
// text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/line_columns.h"
#include "check/rows.h"
#include "control/template.h"

namespace slatefix::check {

// A stretch of columns, from 0, [from, to), as the dialect counts them.
struct Columns {
    int from = 0;
    int to = 0;
};

// What the texts of one stretch of columns have been found to be so far.
struct ColumnGuess {
    Columns columns;
    bool any = false; // a line held text here
    bool numbers = true; // every text read as a clean number
    bool marked = false; // some of them only with the marks --csv reads ("150.00-", "(37.90)")
    bool leading_zeros = false; // some text is digits with a leading zero ("001000"): kept as text
    // Some text is digits with a letter among them ("44E1", "12D3"), which reads as a number
    // with an exponent (440, 12000): a code, kept as text; example: the first such text.
    bool exponent_codes = false;
    std::string exponent_example;
    // Some text is digits with a letter D or E or a mark "#" after them ("36D", "50#"), which the
    // classic reading drops (36, 50): a code, kept as text; the first such text.
    std::string end_mark_example;
    bool scientific = false; // a value such as 1.5E3: the column holds numbers in exponent form
    bool long_digits = false; // some text is 16 digits or more (an ID), which a number may round
    bool signs = true; // every text is a sign of an amount: "CR", "DR", "DB" or "-"
    bool credit = false; // and some are "CR" or "-", which make an amount negative
    bool minus = true; // every text is "-"
    std::string dollar_blank; // the first amount with a blank after its "$" ("$   12.50"), which is "" here
    bool am_pm = true; // every text is "AM" or "PM"
    bool group_digits = true; // every text is 1 to 3 digits ("1" of "1 250.00")
    bool group_tail = true; // every text is 3 digits, a point and decimals ("250.00")
    bool next_too = true; // every line with text here has text in the next stretch too
    std::uint32_t layouts = ~0u; // the date layouts every text followed
    bool alone = false; // a line held text here and none in the stretch before
    LineTemplate number_field; // one number field over the columns, for the conversion
};

// The stretches of columns that are not blank in every line, from a table of columns in use.
std::vector<Columns> columns_in_use(const std::vector<bool>& used);

ColumnGuess guess_for(Columns c);
// One report line's text in the columns (the line, in its columns, is not blank). A clean
// number is one the dialect reads to its last character: in the classic rows after the
// cleaning, with --csv with the marks of report amounts too ("150.00-", "(37.90)"). True when
// the line holds text in the columns.
bool guess_line(ColumnGuess& g, const LineColumns& cols, const Dialect& dialect);
// The letters of one finished guess: a date layout's, else n or a over its columns.
std::string letters_of(const ColumnGuess& g);
// The template line of the finished guesses, in column order: their letters, blanks between.
// Texts one blank apart are taken as words of one text (but a number kept as text for its
// leading zeros stands alone), and a date followed one blank apart by a time as one date and
// time field where no line holds the time without the date.
// A time with "AM" or "PM" one blank after it is one text field (a time field would read the
// hours as they stand); with csv, a number with "CR", "DR", "DB" or "-" one blank after it is
// one number field over both, as that dialect reads the sign there.
std::string template_of(const std::vector<ColumnGuess>& guesses, bool csv = false);
// The comment lines of the fragment for what stretches side by side hold: those signs where the
// dialect does not read them, a sign one blank before an amount, a time with AM or PM, and
// amounts whose thousands may be grouped with a blank ("1 250.00").
std::string pair_remarks(const std::vector<ColumnGuess>& guesses, bool csv);

} // namespace slatefix::check
