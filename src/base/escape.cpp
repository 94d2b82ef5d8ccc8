#include "base/escape.h"

#include "base/utf8.h"

namespace slatefix {

void escape_byte(unsigned char c, char out[4]) {
    static constexpr char digits[] = "0123456789abcdef";
    out[0] = '\\';
    out[1] = 'x';
    out[2] = digits[c >> 4];
    out[3] = digits[c & 0xF];
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // A UTF-8 character stays whole, although its later bytes may be those of C1 controls
        // (the euro sign is E2 82 AC): a name of today's file systems reads as typed. A C1
        // control is no character to show, in either form.
        if (is_c1_character(text, i)) {
            char e[8];
            escape_byte(b, e);
            escape_byte(static_cast<unsigned char>(text[i + 1]), e + 4);
            out.append(e, 8);
            i += 2;
            continue;
        }
        if (const std::size_t size = b >= 0xC2 ? utf8_length(text, i) : 1; size > 1) {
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
