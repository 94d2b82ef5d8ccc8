#include "base/escape.h"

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
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (!is_control_byte(b)) {
            out += c;
            continue;
        }
        char e[4];
        escape_byte(b, e);
        out.append(e, 4);
    }
    return out;
}

} // namespace slatefix
