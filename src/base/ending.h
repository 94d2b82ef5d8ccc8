// Every way the program ends: the normal end, the stop after the program's own messages,
// a numbered run-time error, and the break end (Ctrl-C at a prompt, or a signal during a run).
// Each is one thrown ProgramEnd; main catches it once and runs the ending steps.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "base/errors.h"

namespace slatefix {

// usage: the command line was not understood (said on standard error); nothing was done.
enum class EndKind { normal, stop, error, brk, usage };

// Where the failing statement stands, shown as "SSSS:OOOO" in the report: a code for the
// source file and the line in it. Stable for a given call site.
struct Site {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

struct ProgramEnd {
    EndKind kind = EndKind::normal;
    int error_number = 0;       // raise_error only
    Site site{};                // stop_program and raise_error
    int signal_number = 0;      // the break end only
    std::string_view reason{};  // stop_program: what was wrong, for standard error
};

// The module the report names: the program has one.
inline constexpr std::string_view MainModule = "SLATEFIX";

Site site_of(const std::source_location& loc);

[[noreturn]] void end_program();
// reason: a short static text naming what was wrong, shown on standard error only.
[[noreturn]] void stop_program(std::string_view reason = {},
                               std::source_location loc = std::source_location::current());
[[noreturn]] void raise_error(Error error, std::source_location loc = std::source_location::current());
// signal_number: SIGINT for Ctrl-C (and SIGQUIT for Ctrl-\) at a prompt; the signal caught
// during a run otherwise.
[[noreturn]] void break_end(int signal_number);
[[noreturn]] void usage_end();

// The exit status: 0 normal end, 1 stop, the error number, 128 + the signal for a break,
// 2 for a command line that was not understood.
int exit_status(const ProgramEnd& end);

} // namespace slatefix
