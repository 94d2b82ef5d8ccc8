// The state a run has: open files, the screen, the console, the command line and where the run
// is in the user's files. main makes one and hands it to whatever needs it.
#pragma once

#include <string>

#include "textio/command_line.h"
#include "textio/files.h"
#include "textio/keyboard.h"
#include "textio/screen.h"
#include "textio/where.h"

namespace slatefix {

// The lines a run holds at a time. They live here, not on the driver's stack, so that an error
// report can still quote them after the run has unwound.
struct Lines {
    std::string pending;  // the control line read last and not yet interpreted
    std::string tmpl;     // a template line that followed a count line
    std::string input;    // the input line being converted
};

struct Runtime {
    FileTable files;
    Screen screen;
    Console console;
    CommandLine command;
    Where where;
    Lines lines;
};

// Standard input and output as console and screen, the command tail from argv.
void init_runtime(Runtime& rt, int argc, const char* const* argv);

} // namespace slatefix
