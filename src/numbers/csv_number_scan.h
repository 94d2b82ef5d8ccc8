// Where read_csv_number stops reading: the length of what it takes of a field's text, by the
// grammar documented above read_csv_number in numbers/csv_number.h. For tools that tell the
// user what part of a text is lost; the conversion itself never needs it.
#pragma once

#include <cstddef>
#include <string_view>

namespace slatefix {

// The number of leading characters of text that read_csv_number takes part in reading: the
// blanks, "(" and ")" around the amount, its sign, digits, point and exponent, a mark after
// it ("-", "CR", "DB", "DR", "%"), and the "," and "$" it passes over among and right after
// them. What follows is the rest the reading ignores. 0 when the text holds no number.
std::size_t csv_number_length(std::string_view text);

} // namespace slatefix
