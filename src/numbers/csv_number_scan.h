// The reading of a csv number's text by the grammar documented above read_csv_number in
// numbers/csv_number.h, before its value is worked out: what the amount is and how much of the
// text it takes. read_csv_number's general path and the tools that tell the user what part of
// a text is lost share it.
#pragma once

#include <cstddef>
#include <string_view>

namespace slatefix {

// The amount's characters for parse_number (sign, digits, point, "E" and exponent), which
// reads at most the first 255 of them: the rest are passed over without being kept.
struct CsvAmount {
    char bytes[264];
    std::size_t size = 0;
    bool negative = false; // the parentheses, a "-" mark or a "CR" mark (a "-" sign is in bytes)
    void put(char c) {
        if (size < sizeof bytes) bytes[size++] = c;
    }
    std::string_view text() const { return {bytes, size}; }
};

// Reads text into amount; returns the number of leading characters of text the reading takes
// part in: the blanks, "(" and ")" around the amount, its sign, digits, point and exponent, a
// mark after it ("-", "CR", "DB", "DR", "%"), and the "," and "$" it passes over among and
// right after them. What follows is the rest the reading ignores. 0 when the text holds no
// number.
std::size_t scan_csv_number(std::string_view text, CsvAmount& amount);

// The same length, for a text whose amount is not wanted.
inline std::size_t csv_number_length(std::string_view text) {
    CsvAmount amount;
    return scan_csv_number(text, amount);
}

} // namespace slatefix
