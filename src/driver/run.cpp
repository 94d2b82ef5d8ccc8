#include "driver/run.h"

#include "textio/ending.h"
#include "textio/runtime.h"

namespace slatefix {

void run_conversion(Runtime&, const FileNames&) { end_program(); }

void run_program(Runtime& rt) {
    FileNames names;
    select_files(rt, names, rt.lines.pending);
    run_conversion(rt, names);
}

} // namespace slatefix
