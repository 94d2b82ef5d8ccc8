// Standard output of slatefix-check: gathered in a buffer and written in large pieces, with
// the colour (SGR sequences) used only when it is on.
#pragma once

#include <string>
#include <string_view>

namespace slatefix::check {

// SGR parameters of the styles in use.
namespace sgr {
inline constexpr std::string_view bold = "1";
inline constexpr std::string_view dim = "2";
inline constexpr std::string_view warning = "1;35";
inline constexpr std::string_view error = "1;31";
inline constexpr std::string_view note = "1;36";
} // namespace sgr

struct Out {
    bool color = false;
    std::string buffer;

    void text(std::string_view s) {
        buffer += s;
        if (buffer.size() >= 1 << 16) flush();
    }
    // s in a style when colour is on; plain otherwise.
    void styled(std::string_view style, std::string_view s);
    void line(std::string_view s) {
        buffer += s;
        buffer += '\n';
        if (buffer.size() >= 1 << 16) flush();
    }
    void flush();
};

// The escape sequence that starts a style, and the one that ends every style.
std::string sgr_start(std::string_view style);
inline constexpr std::string_view SgrReset = "\x1b[0m";

// With colour on: a signal that ends the run (Ctrl-C) first ends every style, so that the
// terminal is not left coloured by a write it cut short.
void reset_color_at_signals();

// Whether --color=auto gives colour: standard output is a terminal and NO_COLOR is not set
// (or set to the empty string).
bool auto_color();

} // namespace slatefix::check
