// Placeholder until start-up lands.
#include "driver/start.h"

#include "textio/items.h"
#include "textio/runtime.h"

namespace slatefix {

std::string get_arg(float, const std::string&) { return {}; }

void select_files(Runtime& rt, FileNames&, std::string&) {
    write_item(rt, ScreenChannel, "SLATEFIX - report to comma-delimited file converter", Separator::line_end);
}

} // namespace slatefix
