// UTF-8 sequences, told byte by byte: the columns of the csv dialect, the prompt's characters
// on a UTF-8 terminal, and names kept whole in messages all take the same well-formed ones.
#pragma once

#include <cstddef>
#include <string_view>

namespace slatefix {

// The bytes of a UTF-8 sequence that starts with lead (2 to 4); 0 for a byte that starts none
// (ASCII, a continuation byte, or a byte never a lead).
constexpr std::size_t utf8_lead_size(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether b may stand at offset at (1 to 3) of a sequence that starts with lead: the second
// byte's narrower ranges keep out overlong forms, surrogates and codes past U+10FFFF.
constexpr bool utf8_continues(unsigned char lead, std::size_t at, unsigned char b) {
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (at == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    return b >= low && b <= high;
}

// The length of the UTF-8 sequence that starts at line[at] (at < line.size()): 2 to 4 for a
// well-formed sequence (the shortest form of a code point up to U+10FFFF, no surrogate), else 1.
inline std::size_t utf8_length(std::string_view line, std::size_t at) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const std::size_t size = utf8_lead_size(lead);
    if (size == 0 || size > line.size() - at) return 1;
    for (std::size_t k = 1; k < size; ++k)
        if (!utf8_continues(lead, k, static_cast<unsigned char>(line[at + k]))) return 1;
    return size;
}

// The bytes of the UTF-16 byte order mark a file's start begins with ("FF FE", "FE FF"), or
// "" for none: such a file is read as bytes, a NUL beside each character of its text.
constexpr std::string_view utf16_mark_of(std::string_view start) {
    if (start.size() < 2) return {};
    if (start[0] == '\xFF' && start[1] == '\xFE') return "FF FE";
    if (start[0] == '\xFE' && start[1] == '\xFF') return "FE FF";
    return {};
}

// What slatefix and slatefix-check say of such a file (after its name).
inline constexpr std::string_view Utf16Advice =
    " byte order mark), which is read as bytes, a NUL beside each character, and gives no rows that mean "
    "anything; convert it to UTF-8 first (iconv -f UTF-16 -t UTF-8 old > new)";

} // namespace slatefix
