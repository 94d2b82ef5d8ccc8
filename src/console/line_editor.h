// The one-line editor of a prompt on a terminal already in raw mode: echo, cursor keys,
// insert and overwrite, the bell; Ctrl-C or Ctrl-\\ ends the run through the break end.
#pragma once

#include <string>
#include <string_view>

namespace slatefix {

struct Console;
struct Screen;

// The line typed up to Enter, at most MaxTypedLine characters. prompt: the text shown before
// it, shown again with the line after a stop (Ctrl-Z) and continue, also one since
// continues_seen (the count of continues taken before the prompt was shown).
std::string edit_line(Screen& screen, Console& console, std::string_view prompt, int continues_seen);

} // namespace slatefix
