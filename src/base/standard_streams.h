// The three standard streams made sure at start: a program started with one of them closed
// would otherwise get its first file under that number, and its messages would go into it.
#pragma once

#include <string_view>

namespace slatefix {

// Opens /dev/null as standard input, output or error wherever one of them is closed.
void open_closed_standard_streams();

// Standard output for --help and --version: the text as it is, no screen rules; a failed
// write ends the run with the device error, naming standard output.
void write_stdout(std::string_view text);

} // namespace slatefix
