// The ending steps, run once by main for whatever ended the run: the report (or "*Break*"),
// every file closed, the key pause where both ends are the console, the terminal restored.
#pragma once

#include "base/ending.h"

namespace slatefix {

struct Runtime;

// Returns the exit status.
int finish(Runtime& rt, const ProgramEnd& end);

} // namespace slatefix
