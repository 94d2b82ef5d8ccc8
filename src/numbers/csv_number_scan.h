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
    static constexpr std::size_t Read = 255; // the characters parse_number reads
    char bytes[264];
    std::size_t size = 0;
    bool negative = false; // the parentheses, a "-" mark or a "CR" mark (a "-" sign is in bytes)
    // The signs the text gives: a "+" or "-" before the digits, the parentheses, a "-", "CR",
    // "DB" or "DR" mark. More than one do not cancel: "+5-" and "(-5)" are -5.
    int signs = 0;
    const char* dropped = nullptr; // in the text: the first character of the amount past Read
    // c, which stands at `at` in the text.
    void put(char c, const char* at) {
        if (size == Read && dropped == nullptr) dropped = at;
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

// The leading characters of text whose part in the number counts: scan_csv_number's length
// (taken), or up to the amount's first character past the 255 read, where the rest of a long
// amount is dropped ("1" and 255 zeros is 1E254).
inline std::size_t csv_number_kept(std::string_view text, const CsvAmount& amount, std::size_t taken) {
    return amount.dropped != nullptr ? static_cast<std::size_t>(amount.dropped - text.data()) : taken;
}

// The same kept length, for a text whose amount is not wanted.
inline std::size_t csv_number_length(std::string_view text) {
    CsvAmount amount;
    return csv_number_kept(text, amount, scan_csv_number(text, amount));
}

} // namespace slatefix
