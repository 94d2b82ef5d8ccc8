// String operations with the program's exact edge rules. Strings are byte strings of at most
// MaxStringLength bytes; positions are 1-based. Operations that only cut a piece out of their
// argument return a view into it: copy it when it must outlive the argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slatefix {

inline constexpr int MaxStringLength = 32767;

int str_length(std::string_view s);
// start < 1 or length < 0: error 5.
std::string_view substr(std::string_view s, int start, int length);
// start < 1: error 5. 0 when not found; an empty needle is found at start.
int find(std::string_view haystack, std::string_view needle, int start);
std::string_view trim_left(std::string_view s);  // spaces (32) only
std::string_view trim_right(std::string_view s); // spaces (32) only
std::string to_upper(std::string_view s);        // a to z only
void to_upper_in_place(std::string& s);
// n copies of s's first character; s empty or n < 0: error 5.
std::string repeat_char(int n, std::string_view s);
// 0 to 255; anything else: error 5.
std::string char_from_code(int code);
// Overwrites at most length characters of target from start; start < 1, past the end, or
// length < 0: error 5 with target unchanged.
void replace_at(std::string& target, int start, int length, std::string_view source);
bool str_equal(std::string_view a, std::string_view b);
// Equal but for the case of a to z.
bool equal_ignoring_case(std::string_view a, std::string_view b);
// Longer than MaxStringLength: error 5.
std::string concat(std::string_view a, std::string_view b);

// True when s holds nothing but spaces (the empty string included).
bool is_blank(std::string_view s);
inline bool is_space(char c) { return c == ' '; }

} // namespace slatefix
