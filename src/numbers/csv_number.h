// Number fields of the csv dialect: the number a field's text holds, read with the marks of
// report amounts (a sign behind the number, "CR", parentheses), and written in the shortest
// text that reads back as the same value. Pure and allocation-free.
#pragma once

#include <cstddef>
#include <string_view>

namespace slatefix {

// The number a field's text holds (the blanks around the text already removed): true and
// value when there is one, false when there is none (the field is then written empty).
// Every "," and the first "$" are passed over wherever they stand, as in the classic rows;
// what is left is read as
//
//   field    = blank* [ "(" blank* ] amount [ blank* ")" ] [ blank* mark ] rest
//   amount   = [ "+" | "-" ] digits [ exponent ]
//   digits   = digit+ [ "." digit* ]  |  "." digit+
//   exponent = ( "E" | "e" ) [ "+" | "-" ] digit+    taken only when whole: "5E" is 5
//   mark     = "-" | "CR" | "DB" | "DR" | "%"        letters in either case; a mark counts
//                                                   only before a blank or the end
//   rest     = anything, ignored: "1 250" is 1, "12.5.3" is 12.5
//   blank    = " "
//
// Negative: a "-" sign, the parentheses, a "-" mark or a "CR" mark (any of them; they do not
// cancel each other). "DB", "DR" and "%" leave the value as it is: "12.5%" is 12.5.
// Not number syntax: "D" exponents ("1D3" is 1), "&" prefixes ("&H10" holds no number), a
// blank between the sign and the digits ("- 5" holds none), a "(" without its ")".
// The amount is read by parse_number, so a plain amount has the same value in both dialects
// (the first 18 significant digits, the first 255 characters); a value at or beyond the
// largest double ends the run with error 6 ("Overflow"). Zero is never -0.
bool read_csv_number(std::string_view text, double& value);

// The longest text write_shortest_number gives: "-2.2250738585072014e-308".
inline constexpr std::size_t MaxShortestNumber = 24;

// The shortest text that reads back as the same finite value, without blanks: "0.07", "-150",
// "1204.55", "100000", "1e+16"; "0" for either zero. From 1e-5 up to below 1e16 the digits are
// written in plain notation (std::to_chars in its fixed form, without a precision): the
// shortest form of all would write 100000 as "1e+05", which a spreadsheet shows in exponent
// form and a database refuses for a whole-number column. Beyond that range, std::to_chars
// without a precision ("1e+16", "1.5e-07"), but for its plain form of a value from 1e16 on:
// the shortest digits followed by zeros ("97878252766120100", "12345678901234567000"), not
// the value's exact digits ("...096", "...168"). out has room for MaxShortestNumber bytes;
// returns the length written.
std::size_t write_shortest_number(char* out, double value);

// The item of a number field: read_csv_number's value in write_shortest_number's text at out
// (room for MaxShortestNumber bytes), in one step; 0 when the text holds no number (the field
// is then empty). in_part, when given, is set when the reading stops before the text's end
// (what follows is dropped: "1 250" is 1). rounded, when given, is set when the number read
// has more significant digits than its text keeps (see digits_kept); commas, when it holds
// commas that are no thousands separators (see commas_misread); tiny, when it came out nearer
// 0 than an 8-byte number holds (see below_normal; rounded is then not set); signs, when the
// text gives more than one sign ("+5-", "(-5)", "-5CR": see CsvAmount::signs). All only where
// there is one.
std::size_t write_csv_number(std::string_view text, char* out, bool* in_part = nullptr, bool* rounded = nullptr,
                             bool* commas = nullptr, bool* tiny = nullptr, bool* signs = nullptr);

} // namespace slatefix
