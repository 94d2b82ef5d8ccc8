// User data quoted in a message: the bytes a terminal takes as the start of its own commands
// (below 32, 127, and 128 to 159) are shown as \xNN, so that a report's fields or a file's
// name cannot set the window title, clear the screen or ring the bell.
#pragma once

#include <string>
#include <string_view>

#include "base/utf8.h"

namespace slatefix {

constexpr bool is_control_byte(unsigned char c) { return c < 32 || (c >= 127 && c < 160); }

// Whether text[i] starts a C1 control written as a UTF-8 character (U+0080 to U+009F, C2 80
// to C2 9F): a terminal of today obeys it as the byte itself, so both its bytes are escaped.
constexpr bool is_c1_character(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
}

// The four characters that stand for a control byte: a backslash, x and two lower-case hex
// digits, as in \x1b.
void escape_byte(unsigned char c, char out[4]);

// text as a message shows it, handed to put piece by piece: each control byte as its four
// characters, a C1 control written as a UTF-8 character as the eight of its two bytes, a
// whole UTF-8 character (although its later bytes may be those of C1 controls: the euro sign
// is E2 82 AC, so a name of today's file systems reads as typed) and any other byte as it is.
template <class Put> void for_each_shown_piece(std::string_view text, Put&& put) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (is_c1_character(text, i)) {
            char e[8];
            escape_byte(b, e);
            escape_byte(static_cast<unsigned char>(text[i + 1]), e + 4);
            put(std::string_view(e, 8));
            i += 2;
            continue;
        }
        const std::size_t size = b >= 0xC2 ? utf8_length(text, i) : 1;
        if (size > 1 || !is_control_byte(b)) {
            put(text.substr(i, size));
            i += size;
            continue;
        }
        char e[4];
        escape_byte(b, e);
        put(std::string_view(e, 4));
        ++i;
    }
}

// text with every control byte escaped; other bytes, the backslash among them, and whole UTF-8
// characters as they are.
std::string escaped(std::string_view text);

} // namespace slatefix
