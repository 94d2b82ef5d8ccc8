// Number text: reading a number out of a string and writing an 8-byte value as text, and the
// conversions between the program's number kinds. Pure and allocation-free; failures end the
// run through raise_error ("Overflow" 6, "Type mismatch" 13).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace slatefix {

// Intermediate results keep a 64-bit significand and are rounded only when stored; the output
// bytes depend on it. Refuse to build where long double is not that format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "slatefix needs long double with a 64-bit significand (x87 extended precision)");

// The text of a number, in a small fixed buffer: the number text is 2 to 23 characters,
// the number item one more; the writers may store up to 32 bytes (whole words) on the way.
struct NumberText {
    std::array<char, 32> bytes{};
    std::uint8_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};

// The sign position (" " or "-") followed by the plain or exponent ("D") form; " 0" for zero.
NumberText format_number(double value);
// The number item: format_number's text followed by one blank.
NumberText number_item(double value);
// number_item's text written at out, which has room for 32 bytes; returns its length.
std::size_t write_number_item(char* out, double value);

// write_number_item's text of a whole number below 2^53 (" 33770 "), written from it directly.
std::size_t write_whole_item(char* out, std::uint64_t value);

// The 8-byte value of the number at the start of text; 0 when there is none. Reading stops
// at the first character that cannot go on with the number; the rest is ignored.
//
//   number   = skip* ( prefixed | decimal )
//   decimal  = [ "+" | "-" ] digits [ exponent ] [ suffix ]
//   digits   = digit* [ "." digit* ]         at most one point; a second one ends the number
//   exponent = ( "E" | "e" | "D" | "d" ) [ "+" | "-" ] digit*     no digit: exponent 0
//   suffix   = "#" | "!" | "%" | "&"
//   prefixed = "&" ( "H" | "h" ) [ "+" | "-" ] hexdigit*
//            | "&" [ "O" | "o" ] [ "+" | "-" ] octdigit*      then an optional suffix
//   skip     = " " | tab | LF | CR          passed over anywhere in a decimal: "4 5 6" is 456
//
// In a decimal, only the first 18 significant digits count (the rest still scale the value),
// the exponent is capped at 32767, and only the first 255 characters from the number's first
// character take part. No digit at all gives 0, never -0. A value at or beyond the largest
// double: error 6. A "%" (or "&") suffix after a number that is not a whole number without
// point or exponent within -32768..32767 (or the 32-bit range): error 13.
// A prefixed form builds an unsigned 32-bit pattern, negated for "-": read as 16 bits two's
// complement when it fits 16 bits and no "&" follows, else as 32 bits. No character is
// skipped in it; "%" then takes -32768..65535 and "&" the 32-bit range, else error 13.
double parse_number(std::string_view text);

// Whether the value parse_number reads from a plain decimal, digits / 10^decimals (digits
// from 1 to below 10^15, decimals from 1 to 15), has for its format_number text those digits
// as they stand: no leading zeros before the point, none at the end after it (nor the point
// when only zeros follow it). True for most amounts; false where the value read lies too far
// from the decimal for its 16 digits to be those (format_number then writes others) and
// where that is not cheap to tell.
bool decimal_prints_as_read(std::uint64_t digits, int decimals);

// Nearest whole number, ties to even; out of range: error 6.
std::int16_t to_int16(long double x);
std::int32_t to_int32(long double x);
// Greatest whole number not above x, in x's own precision.
float floor_value(float x);
double floor_value(double x);
long double floor_value(long double x);
// a - b * trunc(a / b); the sign of a.
std::int32_t remainder32(std::int32_t a, std::int32_t b);
// Stored into a 4-byte float: nearest, ties to even; beyond the 4-byte range: error 6.
float to_single(long double x);

} // namespace slatefix
