// The extent of a number in a text, step for step along the reading in number_parse.cpp.
#include "numbers/number_scan.h"

#include <algorithm>

#include "base/strings.h"

namespace slatefix {

namespace {

// Has to accept the same four characters as its namesake in number_parse.cpp, or the measured
// length drifts from what is read.
bool is_skipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_suffix(char c) { return c == '#' || c == '!' || c == '%' || c == '&'; }

// The "&H", "&O" and "&" forms, p just after the "&": no character is skipped in them.
const char* prefixed_end(const char* p, const char* end) {
    bool hex = false;
    if (p < end && (*p == 'H' || *p == 'h')) {
        hex = true;
        ++p;
    } else if (p < end && (*p == 'O' || *p == 'o')) {
        ++p;
    }
    // The 255 characters are counted from after the base letter and include the sign; a suffix
    // beyond the cut is not taken.
    if (end - p > 255) end = p + 255;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    // Stops at the first character outside the base: "&O18" ends before the 8 and measures 3.
    for (; p < end; ++p) {
        const char c = *p;
        const bool digit = hex ? is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')
                               : c >= '0' && c <= '7';
        if (!digit) break;
    }
    if (p < end && is_suffix(*p)) ++p;
    return p;
}

} // namespace

// Walks the text as parse_number_general does but works out no value and raises no error: "40000%"
// measures 6, where the reading ends in a type mismatch.
std::size_t number_length(std::string_view text) {
    const char* const begin = text.data();
    const char* p = begin;
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
    if (p < end && *p == '&') return static_cast<std::size_t>(prefixed_end(p + 1, end) - begin);
    while (p < end && is_skipped(*p)) ++p;
    const char* const first = p;
    // The limit runs from the first character not skipped, so leading blanks are free while blanks
    // inside the number use it up.
    if (end - p > 255) end = p + 255;
    auto skip = [&] {
        while (p < end && is_skipped(*p)) ++p;
    };

    bool any = false; // a sign, digit or point was taken
    if (p < end && (*p == '+' || *p == '-')) {
        ++p;
        any = true;
    }
    bool point = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (is_digit(c)) {
            any = true;
        } else if (c == '.') {
            // A second point ends the number: "1.2.3" measures 3.
            if (point) break;
            point = true;
            any = true;
        } else if (!is_skipped(c)) {
            break;
        }
    }
    if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
        // The letter counts even with no digit before it: "E5" measures 2, though it reads as 0.
        any = true;
        ++p;
        skip();
        if (p < end && (*p == '+' || *p == '-')) ++p;
        // Blanks are passed over before each digit and after the last one, so "1E 5 x" measures 5.
        for (;;) {
            skip();
            if (p == end || !is_digit(*p)) break;
            ++p;
        }
    }
    skip();
    if (p < end && is_suffix(*p)) {
        any = true;
        ++p;
    }
    // Nothing but skipped characters: no number, and the skipped ones are all there is.
    if (!any) return static_cast<std::size_t>(first - begin);
    // Counting from begin takes in the blanks on both sides: " 12 x" gives 4.
    return static_cast<std::size_t>(p - begin);
}

std::size_t bare_exponent_at(std::string_view number) {
    const auto first = number.find_first_not_of(" \t\n\r");
    // In a prefixed form D and E can be hex digits, so no letter there is an exponent.
    if (first == std::string_view::npos || number[first] == '&') return std::string_view::npos;
    // Relies on number being cut by number_length; in free text the first such letter could belong
    // to a word.
    const auto letter = number.find_first_of("EeDd");
    if (letter == std::string_view::npos) return std::string_view::npos;
    const auto digit = [](char c) { return is_digit(c); };
    const std::string_view before = number.substr(0, letter), after = number.substr(letter + 1);
    // "36D" gives 2; "1E5" gives npos for the digit after the letter, "E+" for want of one before
    // it.
    if (std::none_of(before.begin(), before.end(), digit) || std::any_of(after.begin(), after.end(), digit))
        return std::string_view::npos;
    return letter;
}

} // namespace slatefix
