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
        if (buffer.size() >= limit()) flush();
    }
    // s in a style when colour is on; plain otherwise.
    void styled(std::string_view style, std::string_view s);
    void line(std::string_view s) {
        buffer += s;
        buffer += '\n';
        if (buffer.size() >= limit()) flush();
    }
    void flush();

    // What follows is held back for a text to go before it, known only later (a block's head
    // names the lines the block got, known once they are read). Should the output have to go
    // first (more than HeldBytes held, a read that fails), the text given here goes before it.
    void hold(std::string head);
    // The text before what was held, and the output goes on as before.
    void release(std::string_view head);
    bool holding() const { return holding_; }

private:
    static constexpr std::size_t FlushBytes = 1 << 16, HeldBytes = 1 << 22;
    std::size_t limit() const { return holding_ ? HeldBytes : FlushBytes; }
    bool holding_ = false;
    std::size_t held_at_ = 0;
    std::string held_head_;
};

// The escape sequence that starts a style, and the one that ends every style.
std::string sgr_start(std::string_view style);
inline constexpr std::string_view SgrReset = "\x1b[0m";

// With colour on: a signal that ends the run (Ctrl-C) first ends every style, so that the
// terminal is not left coloured by a write it cut short; so does a stop (Ctrl-Z), and once
// the run goes on the style of the text being written is taken up again.
void reset_color_at_signals();

// Whether --color=auto gives colour: standard output is a terminal, NO_COLOR is not set (or
// set to the empty string) and TERM is not "dumb".
bool auto_color();

} // namespace slatefix::check
