// The three standard streams made sure at start: a program started with one of them closed
// would otherwise get its first file under that number, and its messages would go into it.
#pragma once

namespace slatefix {

// Opens /dev/null as standard input, output or error wherever one of them is closed.
void open_closed_standard_streams();

} // namespace slatefix
