// Where parse_number stops reading: the length of the number at the start of a text, by the
// grammar documented above parse_number in numbers/numbers.h. For tools that tell the user
// what part of a text is lost; the conversion itself never needs it.
#pragma once

#include <cstddef>
#include <string_view>

namespace slatefix {

// The number of leading characters of text that parse_number takes part in reading: the
// skipped characters before and inside the number, its sign, digits, point, exponent and a
// type suffix ("#", "!", "%", "&") right after it. When text begins with no number at all,
// the length of its leading skipped characters. Characters beyond the 255 that take part in a
// number are left out.
std::size_t number_length(std::string_view text);

// Where a number, as number_length measures it ("36D", "1.5E+"), has its exponent letter
// with no digit after it: the reading takes the letter for an exponent of 0 and the report's
// letter is lost (a size or code such as 36D). npos when it has no such letter, or no digit
// before it.
std::size_t bare_exponent_at(std::string_view number);

} // namespace slatefix
