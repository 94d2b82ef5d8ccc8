// The keyboard: prompt_line with its one-line editor on a terminal, or characters taken one at
// a time from a redirected standard input, and the key pause of the ending steps.
#pragma once

#include <string>
#include <string_view>

namespace slatefix {

struct Console;
struct Screen;

inline constexpr int MaxTypedLine = 255;

// Shows the prompt and returns one typed text value ("Redo from start" until it is one).
// Ctrl-C (or Ctrl-\) while it waits: the break end. Standard input used up: error 62.
std::string prompt_line(Screen& screen, Console& console, std::string_view prompt);
// "Hit any key to return to system", a short pause, type-ahead discarded, one key.
void key_pause(Screen& screen, Console& console);

// One typed line read as one text value: false when more than one value stands in it (a
// comma, or text after a closing quote).
bool read_text_value(std::string_view line, std::string& value);

} // namespace slatefix
