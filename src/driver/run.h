// The main loop: control lines one block at a time, each block's input lines converted.
#pragma once

#include <string>

#include "driver/start.h"

namespace slatefix {

struct Runtime;

struct TemplateRefusal;

// Shows why the template line was refused, and the line, then stops the run.
[[noreturn]] void refuse_template(Runtime& rt, std::string_view line, const TemplateRefusal& refusal);

// Starts from the control line select_files left in rt.lines.pending. Never returns: ends the
// program through end_program or an error.
[[noreturn]] void run_conversion(Runtime& rt, const FileNames& names);

// The whole run: select_files, then run_conversion.
[[noreturn]] void run_program(Runtime& rt);

} // namespace slatefix
