// User data quoted in a message: the bytes a terminal takes as the start of its own commands
// (below 32, 127, and 128 to 159) are shown as \xNN, so that a report's fields or a file's
// name cannot set the window title, clear the screen or ring the bell.
#pragma once

#include <string>
#include <string_view>

namespace slatefix {

constexpr bool is_control_byte(unsigned char c) { return c < 32 || (c >= 127 && c < 160); }

// The four characters that stand for a control byte: a backslash, x and two lower-case hex
// digits, as in \x1b.
void escape_byte(unsigned char c, char out[4]);

// text with every control byte escaped; other bytes, the backslash among them, and whole UTF-8
// characters as they are.
std::string escaped(std::string_view text);

} // namespace slatefix
