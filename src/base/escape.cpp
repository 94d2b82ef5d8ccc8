#include "base/escape.h"

namespace slatefix {

void escape_byte(unsigned char c, char out[4]) {
    static constexpr char digits[] = "0123456789abcdef";
    out[0] = '\\';
    out[1] = 'x';
    out[2] = digits[c >> 4];
    out[3] = digits[c & 0xF];
}

std::size_t utf8_character(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t size = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (size == 0 || i + size > text.size()) return 0;
    for (std::size_t k = 1; k < size; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        unsigned char low = 0x80, high = 0xBF;
        if (k == 1) {
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (b < low || b > high) return 0;
    }
    return size;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // A UTF-8 character stays whole, although its later bytes may be those of C1 controls
        // (the euro sign is E2 82 AC): a name of today's file systems reads as typed.
        if (const std::size_t size = b >= 0xC2 ? utf8_character(text, i) : 0; size != 0) {
            out.append(text.substr(i, size));
            i += size;
            continue;
        }
        ++i;
        if (!is_control_byte(b)) {
            out += static_cast<char>(b);
            continue;
        }
        char e[4];
        escape_byte(b, e);
        out.append(e, 4);
    }
    return out;
}

} // namespace slatefix
