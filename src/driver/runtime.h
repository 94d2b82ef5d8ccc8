// The state a run has: open files, the screen, the console, the command line, where the run
// is in the user's files, and the lines and row it works on. main makes one and hands it to
// whatever needs it.
#pragma once

#include <string>

#include "console/screen.h"
#include "console/terminal.h"
#include "convert/line.h"
#include "driver/command_line.h"
#include "driver/losses.h"
#include "driver/row_fields.h"
#include "driver/where.h"
#include "files/files.h"

namespace slatefix {

// The lines a run holds at a time. They live here, not on the driver's stack, so that an error
// report can still quote them after the run has unwound.
struct Lines {
    std::string pending;  // the control line read last and not yet interpreted
    std::string tmpl;     // a template line that followed a count line
    LineBuffer input;     // the input line being converted
};

struct Runtime {
    FileTable files;
    Screen screen;
    Console console;
    CommandLine command;
    Where where;
    Lines lines;
    RowBuffer row;  // the row of the input line being converted
    EchoRow echo;   // and what the screen shows of it
    LineLosses line_losses; // and what the row does not hold of it
    LossTally losses;       // over the run
    RowFields row_fields;   // --csv: the numbers of fields of the blocks' rows
};

// Standard input and output as console and screen, the options and names from argv.
void init_runtime(Runtime& rt, int argc, char* const* argv);

} // namespace slatefix
