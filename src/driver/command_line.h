// The command tail: the program's words joined by one blank each, leading blanks skipped,
// ending at a CR or NUL, a to z in upper case; and the same tail in the case it was typed.
#pragma once

#include <string>

namespace slatefix {

struct CommandLine {
    std::string tail;          // upper case, as the file-name words are taken
    std::string tail_as_typed; // same bytes, original case
};

CommandLine command_tail(int argc, const char* const* argv);

} // namespace slatefix
