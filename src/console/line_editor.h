// The one-line editor of a prompt on a terminal already in raw mode: echo, cursor keys,
// insert and overwrite, the bell; Ctrl-C or Ctrl-\\ ends the run through the break end.
#pragma once

#include <string>

namespace slatefix {

struct Console;
struct Screen;

// The line typed up to Enter, at most MaxTypedLine characters.
std::string edit_line(Screen& screen, Console& console);

} // namespace slatefix
