/*
 * Sets a run's screen, console and command line, leaving its other members alone.
 */
#include "driver/runtime.h"

#include "base/standard_streams.h"

namespace slatefix {

void init_runtime(Runtime& rt, int argc, char* const* argv) {
    // Comes first, as a file opened later would take a closed descriptor 0 or 1.
    open_closed_standard_streams();
    init_screen(rt.screen, 1);
    init_console(rt.console, 0, 1);
    rt.command = read_command_line(argc, argv);
}

} // namespace slatefix
