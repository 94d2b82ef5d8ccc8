#include "driver/runtime.h"

namespace slatefix {

void init_runtime(Runtime& rt, int argc, char* const* argv) {
    init_screen(rt.screen, 1);
    init_console(rt.console, 0, 1);
    rt.command = read_command_line(argc, argv);
}

} // namespace slatefix
