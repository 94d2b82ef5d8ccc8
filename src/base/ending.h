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
// source file, and one for the function, the statement's column and the error (site_of).
// Stable for a given call site, and across versions while that statement's own line and
// function stay as they are.
struct Site {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

// What an error is about, for the message on standard error: the place the run was at in the
// user's files, or a file's own read or write (a full disk, a read the system refused), or
// one of the standard streams.
enum class Stream : std::uint8_t { place, file, standard_input, standard_output };

struct ProgramEnd {
    EndKind kind = EndKind::normal;
    int error_number = 0;       // raise_error only
    Site site{};                // stop_program and raise_error
    int signal_number = 0;      // the break end only
    std::string_view reason{};  // stop_program: what was wrong; an error: more about it (standard error only)
    Stream stream = Stream::place; // an error, or a break that gave up a wait: what failed
    int file_number = 0;        // Stream::file: the file whose read or write failed
};

// More about an error than its number, for standard error: what failed and a short static
// text. Written with designated initialisers: {.stream = Stream::file, .file_number = 3}.
struct ErrorDetail {
    Stream stream = Stream::place;
    int file_number = 0;
    std::string_view reason{};
};

// The module the report names: the program has one.
inline constexpr std::string_view MainModule = "SLATEFIX";

// The place of a statement that ends the run with code (an error's number, 0 for a stop).
Site site_of(const std::source_location& loc, int code);

[[noreturn]] void end_program();
// reason: a short static text naming what was wrong, shown on standard error only.
[[noreturn]] void stop_program(std::string_view reason = {},
                               std::source_location loc = std::source_location::current());
[[noreturn]] void raise_error(Error error, std::source_location loc = std::source_location::current());
[[noreturn]] void raise_error(Error error, const ErrorDetail& detail,
                              std::source_location loc = std::source_location::current());
// signal_number: SIGINT for Ctrl-C (and SIGQUIT for Ctrl-\) at a prompt; the signal caught
// during a run otherwise.
[[noreturn]] void break_end(int signal_number);
// The break end of a wait given up on a file (its number) or a stream that would not take
// the ending's last bytes.
[[noreturn]] void break_end(int signal_number, Stream stream, int file_number);
[[noreturn]] void usage_end();

// The exit status: 0 normal end, 1 stop, the error number, 128 + the signal for a break,
// 2 for a command line that was not understood.
int exit_status(const ProgramEnd& end);

} // namespace slatefix
