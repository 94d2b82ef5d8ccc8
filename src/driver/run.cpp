#include "driver/run.h"

#include "textio/ending.h"
#include "textio/runtime.h"

namespace slatefix {

void run_conversion(Runtime&, const FileNames&, std::string&) { end_program(); }

void run_program(Runtime& rt) {
    FileNames names;
    std::string pending_line;
    select_files(rt, names, pending_line);
    run_conversion(rt, names, pending_line);
}

} // namespace slatefix
