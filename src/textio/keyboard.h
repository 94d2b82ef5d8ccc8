// The keyboard: prompt_line with its one-line editor on a terminal, or characters taken one at
// a time from a redirected standard input, and the key pause of the ending steps.
#pragma once

#include <string>
#include <string_view>
#include <termios.h>

namespace slatefix {

struct Runtime;

struct Console {
    int in_fd = 0;
    bool stdin_is_terminal = false;
    bool stdout_is_terminal = false;
    // Where the echo of typed keys goes when standard output is not the terminal: the
    // terminal of standard input, never the redirected output.
    int echo_fd = -1;
    bool raw = false;          // the terminal is in raw mode now
    bool saved_valid = false;  // saved holds the mode to restore
    termios saved{};
    bool after_cr = false;     // the last line ended with CR: an LF right after it belongs to it
};

inline constexpr int MaxTypedLine = 255;

void init_console(Console& console, int in_fd, int out_fd);
// Shows the prompt and returns one typed text value ("Redo from start" until it is one).
// Ctrl-C (or Ctrl-\) while it waits: the break end. Standard input used up: error 62.
std::string prompt_line(Runtime& rt, std::string_view prompt);
// "Hit any key to return to system", a short pause, type-ahead discarded, one key.
void key_pause(Runtime& rt);
// Puts the terminal back in the mode it had; safe to call more than once.
void restore_console(Console& console);

// One typed line read as one text value: false when more than one value stands in it (a
// comma, or text after a closing quote).
bool read_text_value(std::string_view line, std::string& value);

} // namespace slatefix
