// Reading the keyboard byte by byte: a wait that still notices a signal, and the terminal's
// raw mode (no echo, no line editing, no signals from keys).
#pragma once

namespace slatefix {

struct Console;

enum class ReadResult { byte, end_of_data, signal, failed };

// One byte from fd; a signal that arrives while it waits ends the wait.
ReadResult read_byte(int fd, char& c);
// A byte that arrives within ms; false when none does.
bool read_byte_within(int fd, char& c, int ms);
// The terminal of console.in_fd in raw mode, its old mode saved for restore_console.
bool enter_raw(Console& c);

} // namespace slatefix
