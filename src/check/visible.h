// The user's bytes made safe to show: printable ASCII as it is, everything else (control
// characters, bytes above 126) as an escape such as \t or \x1a, and the backslash doubled, so
// that what is shown can be read back byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace slatefix::check {

// The columns a byte takes when shown: 1 for printable ASCII, 2 for \t \n \r \\, 4 for \xNN.
int shown_width(unsigned char c);
void append_shown(std::string& out, std::string_view bytes);
std::string shown(std::string_view bytes);
// A quote for a message: shown, cut after max bytes with "..." added.
std::string quoted(std::string_view bytes, std::size_t max = 40);
// The bytes an escaped text stands for (the reverse of append_shown).
std::string unshown(std::string_view text);

} // namespace slatefix::check
