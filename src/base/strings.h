// String operations with the program's exact edge rules. Strings are byte strings of at most
// MaxStringLength bytes; positions are 1-based; a blank is the space (32) only; only a to z
// change case. Operations that cut a piece out of their argument return a view into it.
#pragma once

#include <string>
#include <string_view>

namespace slatefix {

inline constexpr int MaxStringLength = 32767;

// The first position at or after start (from 1) where needle occurs, or 0; an empty needle is
// found at start. start < 1: error 5.
int find(std::string_view haystack, std::string_view needle, int start);
std::string_view trim_left(std::string_view s);  // spaces (32) only
std::string_view trim_right(std::string_view s); // spaces (32) only
inline std::string_view trim(std::string_view s) { return trim_left(trim_right(s)); }
// Empty or spaces (32) only.
constexpr bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// A byte a report line keeps that a reader of its rows may not take: below 32 but a tab (which
// has its own tellings; CR, LF and NUL end a line or are dropped), or DEL. A form feed, a
// backspace, an escape.
constexpr bool is_kept_control(unsigned char c) { return (c < 32 && c != '\t') || c == 127; }
// Nothing but blanks and control bytes (an LF, a tab): no count and no field can come from it.
constexpr bool holds_no_text(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

constexpr char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string to_upper(std::string_view s);
bool str_equal(std::string_view a, std::string_view b);
// Equal but for the case of a to z.
bool equal_ignoring_case(std::string_view a, std::string_view b);

} // namespace slatefix
