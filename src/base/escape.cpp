/*
 * Turns control bytes into printable text, collecting in one string the pieces that
 * for_each_shown_piece hands over.
 */
#include "base/escape.h"

namespace slatefix {

void escape_byte(unsigned char c, char out[4]) {
    static constexpr char digits[] = "0123456789abcdef";
    out[0] = '\\';
    out[1] = 'x';
    // High half first: 0x1b gives 1, then b.
    out[2] = digits[c >> 4];
    out[3] = digits[c & 0xF];
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for_each_shown_piece(text, [&out](std::string_view piece) { out.append(piece); });
    return out;
}

} // namespace slatefix
