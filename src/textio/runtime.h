// The state a run has: open files, the screen, the console, the command line and where the run
// is in the user's files. main makes one and hands it to whatever needs it.
#pragma once

#include "textio/command_line.h"
#include "textio/files.h"
#include "textio/keyboard.h"
#include "textio/screen.h"
#include "textio/where.h"

namespace slatefix {

struct Runtime {
    FileTable files;
    Screen screen;
    Console console;
    CommandLine command;
    Where where;
};

// Standard input and output as console and screen, the command tail from argv.
void init_runtime(Runtime& rt, int argc, const char* const* argv);

} // namespace slatefix
