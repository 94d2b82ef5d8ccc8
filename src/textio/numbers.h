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
// the number item one more.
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

// The 8-byte value of the number at the start of text; 0 when there is none.
double parse_number(std::string_view text);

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
