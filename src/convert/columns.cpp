#include "convert/columns.h"

#include <cstdint>

#include "base/bytes.h"

namespace slatefix {

bool has_non_ascii(std::string_view line) {
    const char* p = line.data();
    const char* const end = p + line.size();
    std::uint64_t any = 0;
    if (end - p < 8) {
        for (; p < end; ++p) any |= static_cast<unsigned char>(*p);
        return (any & 0x80) != 0;
    }
    for (; end - p > 8; p += 8) any |= bytes::load8(p);
    any |= bytes::load8(end - 8); // the last word, overlapping the one before
    return (any & (0x80 * bytes::Ones)) != 0;
}

std::size_t utf8_length(std::string_view line, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data()) + at;
    const std::size_t left = line.size() - at;
    const unsigned b0 = p[0];
    if (b0 < 0xC2 || b0 > 0xF4) return 1; // ASCII, a continuation byte, or never a lead
    auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    if (b0 <= 0xDF) return cont(1) ? 2 : 1;
    if (b0 <= 0xEF) {
        // No overlong form (E0 needs A0 on) and no surrogate (ED stops before A0).
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 1;
    }
    // No overlong form (F0 needs 90 on) and nothing beyond U+10FFFF (F4 stops before 90).
    const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 1;
}

bool is_utf8(std::string_view text) {
    for (std::size_t b = 0; b < text.size();) {
        const std::size_t n = utf8_length(text, b);
        if (n == 1 && static_cast<unsigned char>(text[b]) >= 0x80) return false;
        b += n;
    }
    return true;
}

} // namespace slatefix
