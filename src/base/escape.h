// User data quoted in a message: the bytes a terminal takes as the start of its own commands
// (below 32, 127, and 128 to 159) are shown as \xNN, so that a report's fields or a file's
// name cannot set the window title, clear the screen or ring the bell.
#pragma once

#include <string>
#include <string_view>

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

// text with every control byte escaped; other bytes, the backslash among them, and whole UTF-8
// characters as they are.
std::string escaped(std::string_view text);

} // namespace slatefix
